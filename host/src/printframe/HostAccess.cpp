// The host's own members of the report classes, read from what the framework keeps behind each.
#include "host/HostAccess.h"

#include "printframe/State.h"

namespace host {

using printframe::TnDMPowerParam;
using printframe::TnpqSeparador;
using uicore::TnClientDataSet;

// Every accessor here reaches the framework-side State behind the object through State::Of and
// reads or writes it directly, with no further checks.
bool HostAccess::Written(const TnpqParamItem& item) noexcept { return TnpqParamItem::State::Of(item).Written(); }
// Replaces the text without going through the item's Write or Assign, so unlike the item's own
// setters it records no write in the owner's sequence.
void HostAccess::SetInput(TnpqParamItem& item, std::string text) {
  TnpqParamItem::State::Of(item).text = std::move(text);
}

// Items in creation order, by reference, so the vector also shows items that Param adds later.
const std::vector<HostAccess::TnpqParamItem*>& HostAccess::Items(const TnpqPowerParam& params) noexcept {
  return TnpqPowerParam::State::Of(params).order;
}
std::vector<TnpqSeparador>& HostAccess::Separadores(TnpqPowerParam& params) noexcept {
  return TnpqPowerParam::State::Of(params).separadores;
}
void HostAccess::ConfigureScreen(TnpqPowerParam& params,
                                 const std::vector<std::pair<std::string, std::string>>& fields) {
  TnpqPowerParam::State::Of(params).ConfigureScreen(fields);
}
std::string HostAccess::LookupFilter(TnpqPowerParam& params, std::string_view name, std::string filter) {
  return TnpqPowerParam::State::Of(params).LookupFilter(name, std::move(filter));
}
std::string HostAccess::SeparatorSql(TnpqPowerParam& params, const std::string& consultFields,
                                     const std::string& tabela, const std::string& filtro, int recNoSeparador,
                                     std::string sql) {
  return TnpqPowerParam::State::Of(params).SeparatorSql(consultFields, tabela, filtro, recNoSeparador, std::move(sql));
}

// Context and Definition are references into the report's State and stay valid only while the
// report lives.
RunContext& HostAccess::Context(TnrwReport& report) noexcept { return TnrwReport::State::Of(report).context; }
const ReportDefinition& HostAccess::Definition(const TnrwReport& report) noexcept {
  return TnrwReport::State::Of(report).definition;
}
// A non-owning pointer, null while no data set has been set.
TnClientDataSet* HostAccess::MainDataSet(TnrwReport& report) noexcept {
  return TnrwReport::State::Of(report).mainDataSet.get();
}
// The report's State takes ownership; the data set it held before is destroyed by the assignment.
void HostAccess::SetMainDataSet(TnrwReport& report, std::unique_ptr<TnClientDataSet> ds) {
  TnrwReport::State::Of(report).mainDataSet = std::move(ds);
}
TnDMPowerParam& HostAccess::DMPower(TnrwReport& report) { return TnrwReport::State::Of(report).DMPower(); }
int HostAccess::PageIndex(const TnrwReport& report) noexcept { return TnrwReport::State::Of(report).pageIndex; }
void HostAccess::PrintHostBlock(TnrwReport& report, RecordEvent& event, int lines) {
  TnrwReport::State::Of(report).PrintHostBlock(event, lines);
}

}  // namespace host
