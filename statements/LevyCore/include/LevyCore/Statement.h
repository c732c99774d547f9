// The statements' side of a run's queries: the period parameters and their checks and the text of a kind statement
// (the kind query itself is a support::ReusableQuery, opened once and re-run for every later establishment, group or
// party).
#pragma once

#include <string>
#include <string_view>

#include "host/DataCoreLib.h"
#include "host/PrintFrameLib.h"
#include "host/Rtl.h"

namespace levycore {

using host::printframe::TnpqPowerParam;
using host::rtl::TDateTime;
using host::rtl::Variant;
using host::uicore::TnClientDataSet;

inline constexpr std::string_view kMsgFiltroData = "Selecione um filtro para a data.";
inline constexpr std::string_view kMsgDataFinalMenor = "A data final não pode ser menor que a inicial.";

// The period of the debit statements, on the end of the debit's period or on its due date.
inline constexpr std::string_view kSqlPorDataFinal = " and D.DATAFINAL between :DataInicial and :DataFinal ";
inline constexpr std::string_view kSqlPorVencimento = " and D.DATAVENCIMENTO between :DataInicial and :DataFinal ";

// Report parameters are read as text and converted; an empty or invalid text takes the default.
int ParamInteiro(TnpqPowerParam& params, std::string_view name, int fallback);
TDateTime ParamData(TnpqPowerParam& params, std::string_view name);     // the zero date by default
std::string ParamTexto(TnpqPowerParam& params, std::string_view name);  // trimmed

// The period of a statement. pTipoData (1 for an empty or non-numeric text) picks the date the debits are selected
// on: 1 the end of the debit's period, any other value the due or payment date; 0 is rejected. pDataInicial and
// pDataFinal bound the period, inclusive; a final date before the initial one is rejected (so an empty final date
// with an initial one is too).
struct Periodo {
  int TipoData = 1;
  TDateTime DataInicial;
  TDateTime DataFinal;
  bool PorDataFinal() const noexcept { return TipoData == 1; }
};

// Reads and checks the period, raising the fixed messages above in that order.
Periodo LerPeriodo(TnpqPowerParam& params);

// The text of a kind statement, completed in the order a report gives: its base text, the date condition, the
// report's filters and its order clause. Parameter texts reach the statement only through the host's builders.
class StatementBuilder {
public:
  explicit StatementBuilder(std::string_view base) : text_(base) {}

  StatementBuilder& Add(std::string_view text) {
    text_ += text;
    return *this;
  }
  // `onPeriodEnd` when the period selects on the debit's period end, `otherwise` else.
  StatementBuilder& AddDateCondition(const Periodo& periodo, std::string_view onPeriodEnd, std::string_view otherwise) {
    return Add(periodo.PorDataFinal() ? onPeriodEnd : otherwise);
  }
  // The tax groups of a (trimmed) inclusion text, continuing the where clause; nothing for an empty text.
  StatementBuilder& AddGroupCondition(std::string_view column, std::string_view groups);
  // Whole-number codes of a (trimmed) inclusion text on the column, continuing the where clause and followed by
  // `after`; nothing for an empty text.
  StatementBuilder& AddCodeFilter(std::string_view column, std::string_view inclusion, int mode,
                                  std::string_view after = {});

  const std::string& Text() const noexcept { return text_; }

private:
  std::string text_;
};

}  // namespace levycore
