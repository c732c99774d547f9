// The host's own members of the report classes the plug-ins see: how the engine, the runner and the tests reach a
// report's record, definition and main dataset, and the parameters' inputs and screen. The classes keep these
// members private and befriend this struct, which only host-internal code can name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/PrintFrameLib.h"
#include "host/Session.h"

namespace host {

struct HostAccess {
  using TnpqParamItem = printframe::TnpqParamItem;
  using TnpqPowerParam = printframe::TnpqPowerParam;
  using TnrwReport = printframe::TnrwReport;

  // A parameter: whether the run wrote it, and a value the screen gives it (an input, not written by the run).
  static bool Written(const TnpqParamItem& item) noexcept { return item.Written(); }
  static void SetInput(TnpqParamItem& item, std::string text) { item.SetInput(std::move(text)); }

  // The parameters in the order they were made, the screen's separators, its controls and its separator listing.
  static const std::vector<TnpqParamItem*>& Items(const TnpqPowerParam& params) noexcept { return params.Items(); }
  static std::vector<printframe::TnpqSeparador>& Separadores(TnpqPowerParam& params) noexcept {
    return params.Separadores();
  }
  static void ConfigureScreen(TnpqPowerParam& params,
                              const std::vector<std::pair<std::string, std::string>>& fields = {}) {
    params.ConfigureScreen(fields);
  }
  static std::string LookupFilter(TnpqPowerParam& params, std::string_view name, std::string filter) {
    return params.LookupFilter(name, std::move(filter));
  }
  static std::string SeparatorSql(TnpqPowerParam& params, const std::string& consultFields, const std::string& tabela,
                                  const std::string& filtro, int recNoSeparador, std::string sql) {
    return params.SeparatorSql(consultFields, tabela, filtro, recNoSeparador, std::move(sql));
  }

  // The report: its run's record, its definition, its main dataset, the run's parameter module, pages printed.
  static RunContext& Context(TnrwReport& report) noexcept { return report.Context(); }
  static const ReportDefinition& Definition(const TnrwReport& report) noexcept { return report.Definition(); }
  static uicore::TnClientDataSet* MainDataSet(TnrwReport& report) noexcept { return report.MainDataSet(); }
  static void SetMainDataSet(TnrwReport& report, std::unique_ptr<uicore::TnClientDataSet> ds) {
    report.SetMainDataSet(std::move(ds));
  }
  static printframe::TnDMPowerParam& DMPower(TnrwReport& report) { return report.DMPower(); }
  static int PageIndex(const TnrwReport& report) noexcept { return report.PageIndex(); }
  // A block the host prints on the open page by itself (the company heading).
  static void PrintHostBlock(TnrwReport& report, RecordEvent& event, int lines) { report.PrintHostBlock(event, lines); }
};

}  // namespace host
