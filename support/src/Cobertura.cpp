/*
 * Builds the coverage line a report prints under its heading and stores it in the RCobertura
 * parameter. TextoCobertura composes the period, the selection text, an optional fine-and-interest
 * base date and the issue time. InformarCobertura reads pDataInicial, pDataFinal, pTipoData and,
 * when asked, pDataBase from the report's parameters and passes them to it.
 */
#include "support/Cobertura.h"

#include "host/UiCoreLib.h"
#include "support/Texts.h"

namespace support {

namespace rtl = host::rtl;

namespace {

// A zero date, which ParamData gives for an empty or unreadable parameter, prints as the blank
// mask instead of a date.
std::string TextoData(rtl::TDateTime data) { return data.IsZero() ? std::string("__/__/____") : FormatarData(data); }

rtl::TDateTime ParamData(host::printframe::TnrwReport& report, std::string_view name) {
  return rtl::StrToDateDef(rtl::Trim(report.GetParams().GetValues(name)), rtl::TDateTime{});
}

}  // namespace

std::string TextoCobertura(rtl::TDateTime dataInicial, rtl::TDateTime dataFinal, std::string_view selecao,
                           const rtl::TDateTime* dataBase) {
  std::string texto = "Período: " + TextoData(dataInicial) + " a " + TextoData(dataFinal);
  if (!selecao.empty()) texto.append(", ").append(selecao);
  if (dataBase != nullptr) texto += "   Multa e juros até: " + TextoData(*dataBase);
  texto += "   Emitido em: " + rtl::FormatDateTime("dd/mm/yyyy hh:nn", host::uicore::Now());
  return texto;
}

void InformarCobertura(host::printframe::TnrwReport& report, SelecaoData selecao, bool multaJuros) {
  // A missing or non-numeric pTipoData counts as 1, so the PorTipo1 text is chosen; "2" picks
  // Outro.
  const bool tipo1 = rtl::StrToIntDef(rtl::Trim(report.GetParams().GetValues("pTipoData")), 1) == 1;
  const rtl::TDateTime dataBase = multaJuros ? ParamData(report, "pDataBase") : rtl::TDateTime{};
  report.GetParams().SetValues(
      "RCobertura", TextoCobertura(ParamData(report, "pDataInicial"), ParamData(report, "pDataFinal"),
                                   tipo1 ? selecao.PorTipo1 : selecao.Outro, multaJuros ? &dataBase : nullptr));
}

}  // namespace support
