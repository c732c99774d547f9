/*
 * Reads the statement parameters, validates the period and builds SQL filter text from group and
 * code selections. The Param helpers fall back to a default when a value is missing or does not
 * parse. StatementBuilder appends conditions to text_ and returns itself so that calls can be
 * chained.
 */
#include "LevyCore/Statement.h"

#include "host/LedgerCoreLib.h"
#include "host/UiCoreLib.h"

namespace levycore {

using namespace host;

int ParamInteiro(TnpqPowerParam& params, std::string_view name, int fallback) {
  // An empty or non-numeric value yields the fallback.
  return rtl::StrToIntDef(params.GetValues(name), fallback);
}

TDateTime ParamData(TnpqPowerParam& params, std::string_view name) {
  // An empty or invalid date yields the zero TDateTime.
  return rtl::StrToDateDef(params.GetValues(name), TDateTime{});
}

std::string ParamTexto(TnpqPowerParam& params, std::string_view name) { return rtl::Trim(params.GetValues(name)); }

Periodo LerPeriodo(TnpqPowerParam& params) {
  Periodo periodo;
  periodo.TipoData = ParamInteiro(params, "pTipoData", 1);
  // The period type defaults to 1 when missing; an explicit 0 is rejected.
  if (periodo.TipoData == 0) throw rtl::Exception(std::string(kMsgFiltroData));
  periodo.DataInicial = ParamData(params, "pDataInicial");
  periodo.DataFinal = ParamData(params, "pDataFinal");
  // Equal start and end dates are accepted; only an end date before the start date is an error.
  if (periodo.DataFinal < periodo.DataInicial) throw rtl::Exception(std::string(kMsgDataFinalMenor));
  return periodo;
}

StatementBuilder& StatementBuilder::AddGroupCondition(std::string_view column, std::string_view groups) {
  const std::string text = rtl::Trim(groups);
  // A blank group list adds nothing, which leaves every group selected.
  if (!text.empty()) text_ += ledgercore::MontarLikeInclusion(column, text, true);
  return *this;
}

StatementBuilder& StatementBuilder::AddCodeFilter(std::string_view column, std::string_view inclusion, int mode,
                                                  std::string_view after) {
  const std::string text = rtl::Trim(inclusion);
  if (text.empty()) return *this;
  text_ += uicore::FilterInterval(column, text, static_cast<int>(uicore::TnpqTypeInclusionExV::Inteiro), true, mode);
  // The trailing text is appended only together with a filter, so an empty inclusion leaves text_
  // untouched.
  text_ += after;
  return *this;
}

}  // namespace levycore
