// The report object: its labels, images and message list, and the engine that prints its sections into pages and
// records each with the state behind it.
#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "host/Events.h"
#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"
#include "printframe/State.h"

namespace host::printframe {

// ---------------------------------------------------------------------------------------------------------------
TnpqLabel::TnpqLabel(TnrwReport& report, std::string name) : report_(report), name_(std::move(name)) {}
TnpqLabel::~TnpqLabel() = default;

void TnpqLabel::Init(bool visible, int left, int width, std::uint8_t alignment) {
  visible_ = visible;
  left_ = left;
  width_ = width;
  alignment_ = alignment;
}

void TnpqLabel::Changed(const char* property, int value) {
  touched_ = true;
  auto& state = TnrwReport::State::Of(report_);
  auto& context = state.context;
  if (!setSinceSection_ && context.TracksChanges()) {  // what the next section compares with what was stated
    setSinceSection_ = true;
    state.labelsSetSinceSection.push_back(this);
  }
  if (!context.Recording()) return;
  if (!context.RecordsLabelEvents()) return context.Skip();
  RecordEvent event(events::kLabel);
  context.Emit(event.Add(fields::kName, name_).Add(fields::kProperty, property).Add(fields::kValue, value));
}

void TnpqLabel::SetVisible(bool v) {
  visible_ = v;
  Changed(fields::kVisible, v ? 1 : 0);
}
void TnpqLabel::SetLeft(int v) {
  left_ = v;
  Changed(fields::kLeft, v);
}
void TnpqLabel::SetWidth(int v) {
  width_ = v;
  Changed(fields::kWidth, v);
}
void TnpqLabel::SetAlignment(std::uint8_t v) {
  alignment_ = v;
  Changed(fields::kAlignment, v);
}

TnpqImage::TnpqImage(TnrwReport& report, std::string name) : report_(report), name_(std::move(name)) {}
TnpqImage::~TnpqImage() = default;

void TnpqImage::SetImage(const TnpqPicture& picture) {
  HostAccess::Context(report_).Emit({{fields::kType, events::kImage},
                                     {fields::kName, name_},
                                     {fields::kFormat, picture.Format},
                                     {fields::kBytes, picture.Bytes.size()}});
}

void TnpqImage::SetVisible(bool v) {
  visible_ = v;
  HostAccess::Context(report_).Emit({{fields::kType, events::kImage}, {fields::kName, name_}, {fields::kVisible, v}});
}

namespace {

// A picture class: its signature and the bytes its loader needs before the picture data (the signature included).
struct GraphicClass {
  std::string_view name;
  std::string_view signature;
  std::size_t header;
};

// PNG: signature and the IHDR chunk (length, type, 13 bytes, CRC); GIF: signature and the logical screen
// descriptor; BMP: file header and the smallest DIB header; JPEG: start of image and the next marker.
constexpr GraphicClass kGraphicClasses[] = {{"PNG", std::string_view("\x89PNG\r\n\x1a\n", 8), 33},
                                            {"GIF", "GIF87a", 13},
                                            {"GIF", "GIF89a", 13},
                                            {"BMP", "BM", 26},
                                            {"JPEG", "\xFF\xD8\xFF", 4}};

}  // namespace

std::string GetGraphicClass(std::string_view bytes) {
  for (const auto& c : kGraphicClasses) {
    if (bytes.starts_with(c.signature)) return std::string(c.name);
  }
  return {};
}

TnpqPicture LoadPicture(std::string_view graphicClass, std::string_view bytes) {
  const bool valid = std::any_of(std::begin(kGraphicClasses), std::end(kGraphicClasses), [&](const GraphicClass& c) {
    return c.name == graphicClass && bytes.starts_with(c.signature) && bytes.size() >= c.header &&
           (c.name != "PNG" || bytes.substr(12, 4) == "IHDR");
  });
  if (!valid) throw rtl::EConvertError("Imagem " + std::string(graphicClass) + " inválida.");
  return {std::string(graphicClass), std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

// ---------------------------------------------------------------------------------------------------------------
TnFraListaMensagem::TnFraListaMensagem(TnrwReport& report) : report_(report) {}
TnFraListaMensagem::~TnFraListaMensagem() = default;

void TnFraListaMensagem::SetVisible(bool v) { visible_ = v; }

void TnFraListaMensagem::Add(int kind, std::string_view text) {
  entries_.push_back({kind, std::string(text)});
  HostAccess::Context(report_).Emit({{fields::kType, events::kMessage}, {fields::kKind, kind}, {fields::kText, text}});
}

void TnFraListaMensagem::Clear() { entries_.clear(); }

void TnFraListaMensagem::Configure(std::vector<std::string> titles) {
  titles_ = std::move(titles);
  entries_.clear();
  visible_ = false;
}

// ---------------------------------------------------------------------------------------------------------------
// What the previous section recorded stated, so that the next one can tell what changed since.
struct TnrwReport::State::SectionBook {
  std::uint64_t lastEventSeq = 0;                 // the variables' write sequence when it was recorded
  std::vector<std::optional<LabelState>> labels;  // by the labels' number in the order they were made

  bool Differs(const TnpqLabel& label, const LabelState& state) const {
    return label.id_ >= labels.size() || labels[label.id_] != state;
  }
  void Keep(const TnpqLabel& label, const LabelState& state) {
    if (label.id_ >= labels.size()) labels.resize(label.id_ + 1);
    labels[label.id_] = state;
  }
  std::map<std::string, std::string, rtl::CaseInsensitiveLess> captions;
};

TnrwReport::State::State(TnrwReport& report, RunContext& context, const ReportDefinition& definition)
    : report(report), context(context), definition(definition), mensagens(report) {
  // Section numbers are small: their heights are kept by number, the odd large one is looked up.
  constexpr int kNumbered = 256;
  for (const auto& [number, section] : definition.sections) {
    if (number < 0 || number >= kNumbered) continue;
    const auto at = static_cast<std::size_t>(number);
    if (heights.size() <= at) heights.resize(at + 1, 1);
    heights[at] = section.height;
  }
}

TnrwReport::State::~State() = default;

TnrwReport::TnrwReport(RunContext& context, const ReportDefinition& definition)
    : state_(std::make_unique<State>(*this, context, definition)) {
  TnpqPowerParam::State::Of(params_).context = &context;
  for (const auto& [name, label] : definition.labels) {
    auto& l = LabelByName(name);
    l.Init(label.visible, label.left, label.width, label.alignment);
  }
}

TnrwReport::~TnrwReport() = default;

TnDMPowerParam& TnrwReport::State::DMPower() {
  if (!dmPower) {
    dmPower = std::make_unique<TnDMPowerParam>();
    dmPower->NomeAcao = definition.action;
  }
  return *dmPower;
}

int TnrwReport::State::Height(int section) const {
  const auto at = static_cast<std::size_t>(section);
  return section >= 0 && at < heights.size() ? heights[at] : definition.HeightOf(section);
}
int TnrwReport::State::LinesPerPage() const { return std::max(1, definition.lines); }

// A new page: numbered after the previous one (or 1 after SetPageNo(0)), with the page header band printed by the
// engine and the after-section event fired for it, as the company headings hang on it.
void TnrwReport::State::OpenPage() {
  ++pageIndex;
  ++report.pageNo_;
  pageOpen = true;
  pageEndPending = false;
  linesUsed = 0;
  if (context.Detailed()) {
    RecordEvent event(events::kPage);
    context.Emit(event.Add(fields::kPage, pageIndex).Add(fields::kPageNumber, report.pageNo_));
  }
  if (definition.header) {
    // Ends with the band even when its handler raises: a run that goes on after catching that still breaks pages.
    struct Opening {
      bool& flag;
      ~Opening() { flag = false; }
    } opening{openingPage};
    openingPage = true;
    Snapshot(1);
    linesUsed += Height(1);
    if (report.OnAfterSection) report.OnAfterSection(report, 1);
  }
}

void TnrwReport::RepPrintSection(int section) {
  auto& s = *state_;
  const int height = s.Height(section);
  if (s.pageOpen && s.pageEndPending) s.pageOpen = false;
  if (!s.pageOpen) {
    s.OpenPage();
  } else if (!s.openingPage && s.linesUsed > 0 && s.linesUsed + height > s.LinesPerPage()) {
    if (s.context.Recording()) {
      RecordEvent event(events::kPageBreak);
      s.context.Emit(event.Add(fields::kCause, "overflow").Add(fields::kSection, section));
    }
    s.OpenPage();
  }
  s.Snapshot(section);
  s.linesUsed += height;
  if (OnAfterSection) OnAfterSection(*this, section);
}

void TnrwReport::State::PrintHostBlock(RecordEvent& event, int lines) {
  if (!pageOpen) OpenPage();
  if (context.Detailed()) context.Emit(event.Add(fields::kPage, pageIndex));
  linesUsed += lines;
}

bool TnrwReport::CanPrintSection(int section) { return CanPrintSection({section}); }

bool TnrwReport::CanPrintSection(std::initializer_list<int> sections) {
  const auto& s = *state_;
  const int needed =
      std::accumulate(sections.begin(), sections.end(), 0, [&s](int sum, int n) { return sum + s.Height(n); });
  const bool fresh = !s.pageOpen || s.pageEndPending;
  const int used = fresh ? (s.definition.header ? s.Height(1) : 0) : s.linesUsed;
  return used + needed <= s.LinesPerPage();
}

void TnrwReport::SetCSLIsPageEnd(bool pending) {
  if (pending && !state_->pageEndPending && state_->context.Recording()) {
    RecordEvent event(events::kPageEnd);
    state_->context.Emit(event);
  }
  state_->pageEndPending = pending;
}

bool TnrwReport::GetCSLIsPageEnd() const noexcept { return state_->pageEndPending; }

void TnrwReport::State::Snapshot(int section) {
  auto& params = TnpqPowerParam::State::Of(report.params_);
  if (!context.Detailed()) {  // nobody reads the details: keep only what the next snapshot needs
    if (!openingPage) params.SetMark();
    ForgetLabelsSet();
    return;
  }
  if (!book) book = std::make_unique<SectionBook>();

  // The section over the report's live state; the sinks read it while it is recorded.
  class Live final : public SectionRecord {
  public:
    Live(State& report, TnpqPowerParam::State& params) : r_(report), p_(params) { lasting = true; }
    const std::string* Var(std::string_view name) const override {
      const auto* item = p_.params.Find(name);
      if (item == nullptr) return nullptr;
      const auto& var = TnpqParamItem::State::Of(*item);
      return var.Written() ? &var.text : nullptr;
    }
    const LabelState* Label(std::string_view name) const override {
      const auto it = r_.labels.find(name);
      if (it == r_.labels.end() || !it->second->Touched()) return nullptr;
      scratch_ = LabelState::Of(*it->second);
      return &scratch_;
    }
    const TnpqLabel* LabelObject(std::string_view name) const override {
      const auto it = r_.labels.find(name);
      return it == r_.labels.end() ? nullptr : it->second.get();
    }
    void Vars(FunctionRef<void(std::string_view, std::string_view, bool, bool)> visit) const override {
      for (const auto* item : p_.order) {
        const auto& var = TnpqParamItem::State::Of(*item);
        if (!var.Written()) continue;
        visit(var.name, var.text, var.writeSeq > p_.mark, var.writeSeq > r_.book->lastEventSeq);
      }
    }
    // The variables written since the mark (the previous section printed, which the previous one recorded follows).
    void ChangedVars(FunctionRef<void(std::string_view, std::string_view, bool, bool)> visit) const override {
      auto& written = p_.sinceMark;
      const auto byIndex = [](const TnpqParamItem* a, const TnpqParamItem* b) {
        return TnpqParamItem::State::Of(*a).index < TnpqParamItem::State::Of(*b).index;
      };
      if (!std::is_sorted(written.begin(), written.end(), byIndex)) std::sort(written.begin(), written.end(), byIndex);
      for (const auto* item : written) {
        const auto& var = TnpqParamItem::State::Of(*item);
        visit(var.name, var.text, true, var.writeSeq > r_.book->lastEventSeq);
      }
    }
    void Labels(FunctionRef<void(std::string_view, const LabelState&, bool)> visit) const override {
      for (const auto& [name, label] : r_.labels) {
        if (!label->Touched()) continue;
        const LabelState state = LabelState::Of(*label);
        visit(name, state, r_.book->Differs(*label, state));
      }
    }
    // Only a label set since the previous section recorded can differ from what it stated; those that do are put
    // first and visited by name (most lines set their labels as the line before them did).
    void FreshLabels(FunctionRef<void(std::string_view, const LabelState&)> visit) const override {
      if (!r_.context.TracksChanges()) return SectionRecord::FreshLabels(visit);
      auto& set = r_.labelsSetSinceSection;
      const auto differing = std::partition(set.begin(), set.end(), [this](const TnpqLabel* label) {
        return r_.book->Differs(*label, LabelState::Of(*label));
      });
      std::sort(set.begin(), differing, [](const TnpqLabel* a, const TnpqLabel* b) { return a->rank_ < b->rank_; });
      for (auto at = set.begin(); at != differing; ++at) visit((*at)->Name(), LabelState::Of(**at));
    }
    void Captions(FunctionRef<void(std::string_view, std::string_view, bool)> visit) const override {
      for (const auto& [object, caption] : r_.captions) {
        const std::string text = r_.ResolveCaption(caption);
        const auto before = r_.book->captions.find(object);
        visit(object, text, before == r_.book->captions.end() || before->second != text);
      }
    }
    std::optional<std::string> Caption(std::string_view object) const override {
      const auto it = r_.captions.find(object);
      if (it == r_.captions.end()) return std::nullopt;
      return r_.ResolveCaption(it->second);
    }
    const rtl::Variant* MainField(std::string_view name) const override {
      auto* ds = r_.mainDataSet.get();
      auto* field = ds != nullptr && ds->Active() && !ds->IsEmpty() ? ds->FindField(name) : nullptr;
      if (field == nullptr) return nullptr;
      mainField_ = field->Value();
      return &mainField_;
    }
    // What this section stated becomes what the next one is compared with (the labels and captions only when a
    // sink reads what changed).
    void Book() {
      auto& book = *r_.book;
      book.lastEventSeq = p_.writeSeq;
      if (!r_.context.TracksChanges()) return;
      for (const auto* label : r_.labelsSetSinceSection) book.Keep(*label, LabelState::Of(*label));
      for (const auto& [object, caption] : r_.captions)
        book.captions.insert_or_assign(object, r_.ResolveCaption(caption));
    }

  private:
    State& r_;
    TnpqPowerParam::State& p_;
    mutable LabelState scratch_;
    mutable rtl::Variant mainField_;
  } live(*this, params);

  live.section = section;
  live.page = pageIndex;
  live.pageNumber = report.pageNo_;
  live.line = linesUsed;
  if (mainDataSet && mainDataSet->Active()) live.mainRecNo = mainDataSet->RecNo();
  context.Emit(live);
  live.Book();
  ForgetLabelsSet();
  // The page header band the engine prints does not consume what the run wrote for its next section.
  if (!openingPage) params.SetMark();
}

void TnrwReport::State::ForgetLabelsSet() noexcept {
  for (auto* label : labelsSetSinceSection) label->setSinceSection_ = false;
  labelsSetSinceSection.clear();
}

// "[Step_1.Field]" references take the main dataset's current row.
std::string TnrwReport::State::ResolveCaption(const std::string& caption) const {
  std::string out;
  std::size_t pos = 0;
  while (pos < caption.size()) {
    const auto open = caption.find('[', pos);
    const auto close = open == std::string::npos ? std::string::npos : caption.find(']', open);
    if (close == std::string::npos) {
      out += caption.substr(pos);
      break;
    }
    out += caption.substr(pos, open - pos);
    const std::string ref = caption.substr(open + 1, close - open - 1);
    const auto dot = ref.find('.');
    const std::string field = dot == std::string::npos ? ref : ref.substr(dot + 1);
    auto* ds = mainDataSet.get();
    auto* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(field) : nullptr;
    out += f ? f->AsString() : std::string();
    pos = close + 1;
  }
  return out;
}

TnpqLabel& TnrwReport::LabelByName(std::string_view name) {
  auto& labels = state_->labels;
  auto it = labels.find(name);
  if (it == labels.end()) {
    it = labels.emplace(std::string(name), std::make_unique<TnpqLabel>(*this, std::string(name))).first;
    it->second->id_ = labels.size() - 1;
    std::size_t rank = 0;
    for (auto& [key, label] : labels) label->rank_ = rank++;
  }
  return *it->second;
}

TnpqImage& TnrwReport::ImageByName(std::string_view name) {
  auto& images = state_->images;
  auto it = images.find(name);
  if (it == images.end()) {
    it = images.emplace(std::string(name), std::make_unique<TnpqImage>(*this, std::string(name))).first;
  }
  return *it->second;
}

TnpqPicture& TnrwReport::Picture() noexcept { return state_->picture; }

void TnrwReport::RepObjCaption(std::string_view object, std::string_view caption) {
  state_->captions[std::string(object)] = std::string(caption);
}

void TnrwReport::CSLShowProgress(int i, int count) {
  if (state_->context.Recording()) {
    RecordEvent event(events::kProgress);
    state_->context.Emit(event.Add(fields::kI, i).Add(fields::kCount, count));
  }
}

bool TnrwReport::ShowProgress(int i, int count) {
  CSLShowProgress(i, count);
  auto& context = state_->context;
  const bool stop = context.stopAtProgress > 0 && i >= context.stopAtProgress;
  if (stop) context.Emit({{fields::kType, events::kStopped}, {fields::kI, i}});
  return stop;
}

void TnrwReport::MsgConfigurar(std::vector<std::string> titles, int /*high*/) {
  state_->mensagens.Configure(std::move(titles));
}

void TnrwReport::MsgMensagem(int kind, std::string_view text) {
  state_->mensagens.Add(kind, text);
  state_->mensagens.SetVisible(true);
}

TnFraListaMensagem& TnrwReport::ListaMensagem() noexcept { return state_->mensagens; }
TnConfiguracao& TnrwReport::Configuracao() noexcept { return state_->configuracao; }

}  // namespace host::printframe
