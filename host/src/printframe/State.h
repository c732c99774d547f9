// What the host keeps behind the report classes the plug-ins see: a parameter's text and write order, the
// parameter store's items, screen and marks, and the report engine's run, pages, labels and captions. The plug-in
// interface holds only a pointer to each, so that none of this is part of it; only the framework's own sources
// include this header.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/PrintFrameLib.h"
#include "host/Session.h"

namespace host::printframe {

struct TnpqParamItem::State {
  State(TnpqParamItem& item, TnpqPowerParam& owner, std::string name)
      : item(item), owner(owner), name(std::move(name)) {}
  static State& Of(TnpqParamItem& item) noexcept { return *item.state_; }
  static const State& Of(const TnpqParamItem& item) noexcept { return *item.state_; }

  bool Written() const noexcept { return writeSeq != 0; }
  // A write of the run, numbered in the owner's write order.
  void Write(std::string value);
  void Assign(std::string_view value);  // Write in the text's own storage

  TnpqParamItem& item;
  TnpqPowerParam& owner;
  std::string name;
  std::string text;
  std::size_t index = 0;       // its place in the order the items were made
  std::uint64_t writeSeq = 0;  // the number of its last write; 0 while the run wrote none
};

struct TnpqPowerParam::State {
  explicit State(TnpqPowerParam& params) : params(params) {}
  static State& Of(TnpqPowerParam& params) noexcept { return *params.state_; }
  static const State& Of(const TnpqPowerParam& params) noexcept { return *params.state_; }

  // Numbers a write of the item, and lists the item among those written since the mark when it is its first.
  void Wrote(TnpqParamItem& item);
  // The mark: what was written before it is no longer news to the next section.
  void SetMark() noexcept {
    mark = writeSeq;
    sinceMark.clear();
  }
  // Builds the headless screen: one control per item (the field name behind each, when the screen has one).
  void ConfigureScreen(const std::vector<std::pair<std::string, std::string>>& fields);
  // What the host does when it builds the filter of a control's lookup: the filter after the control's
  // OnDepoisCriarFiltro (unchanged when the screen has no such control), recorded as a screen event.
  std::string LookupFilter(std::string_view name, std::string filter);
  // What the host does when it lists a separator's values: the statement after the separator event.
  std::string SeparatorSql(const std::string& consultFields, const std::string& tabela, const std::string& filtro,
                           int recNoSeparador, std::string sql);

  TnpqPowerParam& params;
  std::map<std::string, std::unique_ptr<TnpqParamItem>, rtl::CaseInsensitiveLess> items;
  std::vector<TnpqParamItem*> order;  // the items in the order they were made
  std::vector<TnpqSeparador> separadores;
  std::map<std::string, std::unique_ptr<TnFraControle>, rtl::CaseInsensitiveLess> controls;
  std::uint64_t writeSeq = 0;             // the number of the last write of any item
  std::uint64_t mark = 0;                 // the write number when the mark was set
  std::vector<TnpqParamItem*> sinceMark;  // the items written since the mark, each once, in no particular order
  RunContext* context = nullptr;          // the run whose record takes the screen events; none outside a run
};

struct TnrwReport::State {
  State(TnrwReport& report, RunContext& context, const ReportDefinition& definition);
  ~State();
  static State& Of(TnrwReport& report) noexcept { return *report.state_; }
  static const State& Of(const TnrwReport& report) noexcept { return *report.state_; }

  TnDMPowerParam& DMPower();
  // A block the host prints on the open page by itself (the company heading): its lines count on the page, and
  // its record, when the run's record wants details, is `event` with the page it printed on.
  void PrintHostBlock(RecordEvent& event, int lines);
  void OpenPage();
  int Height(int section) const;
  int LinesPerPage() const;
  void Snapshot(int section);
  void ForgetLabelsSet() noexcept;
  std::string ResolveCaption(const std::string& caption) const;

  TnrwReport& report;
  RunContext& context;
  const ReportDefinition& definition;
  std::vector<int> heights;  // by section number, read once from the definition (1 for a number it lacks)
  std::unique_ptr<TnClientDataSet> mainDataSet;
  std::unique_ptr<TnDMPowerParam> dmPower;
  std::map<std::string, std::unique_ptr<TnpqLabel>, rtl::CaseInsensitiveLess> labels;
  std::map<std::string, std::unique_ptr<TnpqImage>, rtl::CaseInsensitiveLess> images;
  std::map<std::string, std::string, rtl::CaseInsensitiveLess> captions;
  TnpqPicture picture;
  TnFraListaMensagem mensagens;
  TnConfiguracao configuracao;
  bool pageOpen = false;
  bool pageEndPending = false;
  bool openingPage = false;
  int linesUsed = 0;
  int pageIndex = 0;
  std::vector<TnpqLabel*> labelsSetSinceSection;  // each once, in no particular order
  struct SectionBook;                             // what the previous section recorded stated
  std::unique_ptr<SectionBook> book;
};

}  // namespace host::printframe
