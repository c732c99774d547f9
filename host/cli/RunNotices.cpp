/*
 * Builds the runner's notices after a run. PrintWatch rides the tee of sinks and sets its flag on
 * any section or layout. AvisoPeriodoInvertido reads the two period dates as the run would take
 * them and words a warning when they run backwards.
 */
#include "RunNotices.h"

#include "host/Events.h"
#include "host/Rtl.h"

namespace nrwhost {

namespace {

bool Prints(std::string_view type) { return type == host::events::kSection || type == host::events::kLayout; }

// The parameter's text as the run takes it: the last value given, else the definition's default.
std::string Parameter(const host::ReportDefinition& definition,
                      const std::vector<std::pair<std::string, std::string>>& parameters, std::string_view name) {
  // Scanned from the end so the last occurrence wins, e.g. a -p value over the same name from
  // --params, which Run appends first.
  for (auto it = parameters.rbegin(); it != parameters.rend(); ++it) {
    if (host::rtl::SameText(it->first, name)) return it->second;
  }
  for (const auto& [key, value] : definition.parameters) {
    if (host::rtl::SameText(key, name)) return value;
  }
  return {};
}

}  // namespace

void PrintWatch::Event(const host::Json& event) {
  if (Prints(event.value(host::fields::kType, ""))) printed_ = true;
}

void PrintWatch::Record(const host::RecordEvent& event) {
  if (Prints(event.Type())) printed_ = true;
}

std::string AvisoPeriodoInvertido(const host::ReportDefinition& definition,
                                  const std::vector<std::pair<std::string, std::string>>& parameters) {
  namespace rtl = host::rtl;
  const auto data = [&](std::string_view name) {
    // A blank or unparsable date gives the zero TDateTime, which the check below treats as no
    // date, so no warning follows.
    return rtl::StrToDateDef(rtl::Trim(Parameter(definition, parameters, name)), rtl::TDateTime{});
  };
  const rtl::TDateTime inicial = data("pDataInicial");
  const rtl::TDateTime final = data("pDataFinal");
  // 31/03/2024 to 01/03/2024 warns; equal dates, such as 01/03/2024 to 01/03/2024, do not.
  if (inicial.IsZero() || final.IsZero() || !(final < inicial)) return {};
  return "Aviso: a data inicial (" + rtl::FormatDateTime("dd/mm/yyyy", inicial) + ") é posterior à data final (" +
         rtl::FormatDateTime("dd/mm/yyyy", final) + "); nenhum registro do período pode ser listado.";
}

}  // namespace nrwhost
