// The host's own members of the report classes the plug-ins see: how the engine, the runner and the tests reach a
// report's record, definition and main dataset, and the parameters' inputs and screen. The classes keep what the
// host holds of them behind a pointer and befriend this struct, which only host-internal code can name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/PrintFrameLib.h"
#include "host/Session.h"

namespace host {

struct HOST_API HostAccess {
  using TnpqParamItem = printframe::TnpqParamItem;
  using TnpqPowerParam = printframe::TnpqPowerParam;
  using TnrwReport = printframe::TnrwReport;

  // A parameter: whether the run wrote it, and a value the screen gives it (an input, not written by the run).
  static bool Written(const TnpqParamItem& item) noexcept;
  static void SetInput(TnpqParamItem& item, std::string text);

  // The parameters in the order they were made, the screen's separators, its controls and its separator listing.
  static const std::vector<TnpqParamItem*>& Items(const TnpqPowerParam& params) noexcept;
  static std::vector<printframe::TnpqSeparador>& Separadores(TnpqPowerParam& params) noexcept;
  // Builds the headless screen: one control per item (the field name behind each, when the screen has one).
  static void ConfigureScreen(TnpqPowerParam& params,
                              const std::vector<std::pair<std::string, std::string>>& fields = {});
  // The filter of a control's lookup after the control's handler, recorded as a screen event.
  static std::string LookupFilter(TnpqPowerParam& params, std::string_view name, std::string filter);
  // The statement that lists a separator's values after the separator event.
  static std::string SeparatorSql(TnpqPowerParam& params, const std::string& consultFields, const std::string& tabela,
                                  const std::string& filtro, int recNoSeparador, std::string sql);

  // The report: its run's record, its definition, its main dataset, the run's parameter module, pages printed.
  static RunContext& Context(TnrwReport& report) noexcept;
  static const ReportDefinition& Definition(const TnrwReport& report) noexcept;
  static uicore::TnClientDataSet* MainDataSet(TnrwReport& report) noexcept;
  static void SetMainDataSet(TnrwReport& report, std::unique_ptr<uicore::TnClientDataSet> ds);
  static printframe::TnDMPowerParam& DMPower(TnrwReport& report);
  static int PageIndex(const TnrwReport& report) noexcept;
  // A block the host prints on the open page by itself (the company heading): its lines count on the page, and its
  // record, when the run's record wants details, is `event` with the page it printed on.
  static void PrintHostBlock(TnrwReport& report, RecordEvent& event, int lines);
};

}  // namespace host
