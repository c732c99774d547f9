// What a list's page header says it covers: the period and the date that selects its lines, the base date of the
// fine and interest when the run computes them, and when the list was printed, as one line that the report
// definition's page header prints through the variable RCobertura.
#pragma once

#include <string>
#include <string_view>

#include "host/PrintFrameLib.h"
#include "host/Rtl.h"

namespace support {

// The date a list selects its lines on: for pTipoData 1 and for any other value (both the same for a list whose
// period has one meaning).
struct SelecaoData {
  std::string_view PorTipo1;
  std::string_view Outro;
};

inline constexpr std::string_view kPorFimPeriodo = "pelo fim do período de apuração";
inline constexpr std::string_view kPorVencimento = "pelo vencimento";
inline constexpr std::string_view kPorPagamento = "pela data de pagamento";
inline constexpr std::string_view kPorLancamento = "pela data de lançamento contábil";

// "Período: dd/mm/yyyy a dd/mm/yyyy, <selection>", then "   Multa e juros até: dd/mm/yyyy" when `dataBase` is
// given, then "   Emitido em: dd/mm/yyyy hh:nn" of the host clock. An empty date prints as "__/__/____".
std::string TextoCobertura(host::rtl::TDateTime dataInicial, host::rtl::TDateTime dataFinal, std::string_view selecao,
                           const host::rtl::TDateTime* dataBase);

// Writes RCobertura from the run's pDataInicial, pDataFinal and pTipoData (1 for an empty or non-numeric text) and,
// with `multaJuros`, pDataBase.
void InformarCobertura(host::printframe::TnrwReport& report, SelecaoData selecao, bool multaJuros);

}  // namespace support
