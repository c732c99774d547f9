#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "host/Events.h"
#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"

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
  auto& context = HostAccess::Context(report_);
  if (!setSinceSection_ && context.TracksChanges()) {  // what the next section compares with what was stated
    setSinceSection_ = true;
    report_.labelsSetSinceSection_.push_back(this);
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
struct TnrwReport::SectionBook {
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

TnrwReport::TnrwReport(RunContext& context, const ReportDefinition& definition)
    : context_(context), definition_(definition), mensagens_(*this) {
  params_.AttachContext(&context);
  // Section numbers are small: their heights are kept by number, the odd large one is looked up.
  constexpr int kNumbered = 256;
  for (const auto& [number, section] : definition.sections) {
    if (number < 0 || number >= kNumbered) continue;
    const auto at = static_cast<std::size_t>(number);
    if (heights_.size() <= at) heights_.resize(at + 1, 1);
    heights_[at] = section.height;
  }
  for (const auto& [name, label] : definition.labels) {
    auto& l = LabelByName(name);
    l.Init(label.visible, label.left, label.width, label.alignment);
  }
}

TnrwReport::~TnrwReport() = default;

TnDMPowerParam& TnrwReport::DMPower() {
  if (!dmPower_) {
    dmPower_ = std::make_unique<TnDMPowerParam>();
    dmPower_->NomeAcao = definition_.action;
  }
  return *dmPower_;
}

void TnrwReport::SetMainDataSet(std::unique_ptr<TnClientDataSet> ds) { mainDataSet_ = std::move(ds); }

int TnrwReport::Height(int section) const {
  const auto at = static_cast<std::size_t>(section);
  return section >= 0 && at < heights_.size() ? heights_[at] : definition_.HeightOf(section);
}
int TnrwReport::LinesPerPage() const { return std::max(1, definition_.lines); }

// A new page: numbered after the previous one (or 1 after SetPageNo(0)), with the page header band printed by the
// engine and the after-section event fired for it, as the company headings hang on it.
void TnrwReport::OpenPage() {
  ++pageIndex_;
  ++pageNo_;
  pageOpen_ = true;
  pageEndPending_ = false;
  linesUsed_ = 0;
  if (context_.Detailed()) {
    RecordEvent event(events::kPage);
    context_.Emit(event.Add(fields::kPage, pageIndex_).Add(fields::kPageNumber, pageNo_));
  }
  if (definition_.header) {
    // Ends with the band even when its handler raises: a run that goes on after catching that still breaks pages.
    struct Opening {
      bool& flag;
      ~Opening() { flag = false; }
    } opening{openingPage_};
    openingPage_ = true;
    Snapshot(1);
    linesUsed_ += Height(1);
    if (OnAfterSection) OnAfterSection(*this, 1);
  }
}

void TnrwReport::RepPrintSection(int section) {
  const int height = Height(section);
  if (pageOpen_ && pageEndPending_) pageOpen_ = false;
  if (!pageOpen_) {
    OpenPage();
  } else if (!openingPage_ && linesUsed_ > 0 && linesUsed_ + height > LinesPerPage()) {
    if (context_.Recording()) {
      RecordEvent event(events::kPageBreak);
      context_.Emit(event.Add(fields::kCause, "overflow").Add(fields::kSection, section));
    }
    OpenPage();
  }
  Snapshot(section);
  linesUsed_ += height;
  if (OnAfterSection) OnAfterSection(*this, section);
}

void TnrwReport::PrintHostBlock(RecordEvent& event, int lines) {
  if (!pageOpen_) OpenPage();
  if (context_.Detailed()) context_.Emit(event.Add(fields::kPage, pageIndex_));
  linesUsed_ += lines;
}

bool TnrwReport::CanPrintSection(int section) { return CanPrintSection({section}); }

bool TnrwReport::CanPrintSection(std::initializer_list<int> sections) {
  const int needed =
      std::accumulate(sections.begin(), sections.end(), 0, [this](int sum, int s) { return sum + Height(s); });
  const bool fresh = !pageOpen_ || pageEndPending_;
  const int used = fresh ? (definition_.header ? Height(1) : 0) : linesUsed_;
  return used + needed <= LinesPerPage();
}

void TnrwReport::SetCSLIsPageEnd(bool pending) {
  if (pending && !pageEndPending_ && context_.Recording()) {
    RecordEvent event(events::kPageEnd);
    context_.Emit(event);
  }
  pageEndPending_ = pending;
}

void TnrwReport::Snapshot(int section) {
  if (!context_.Detailed()) {  // nobody reads the details: keep only what the next snapshot needs
    if (!openingPage_) params_.SetMark();
    ForgetLabelsSet();
    return;
  }
  if (!book_) book_ = std::make_unique<SectionBook>();

  // The section over the report's live state; the sinks read it while it is recorded.
  class Live final : public SectionRecord {
  public:
    explicit Live(TnrwReport& report) : r_(report) { lasting = true; }
    const std::string* Var(std::string_view name) const override {
      const auto* item = r_.params_.Find(name);
      return item != nullptr && item->Written() ? &item->text_ : nullptr;
    }
    const LabelState* Label(std::string_view name) const override {
      const auto it = r_.labels_.find(name);
      if (it == r_.labels_.end() || !it->second->Touched()) return nullptr;
      scratch_ = LabelState::Of(*it->second);
      return &scratch_;
    }
    const TnpqLabel* LabelObject(std::string_view name) const override {
      const auto it = r_.labels_.find(name);
      return it == r_.labels_.end() ? nullptr : it->second.get();
    }
    void Vars(FunctionRef<void(std::string_view, std::string_view, bool, bool)> visit) const override {
      for (const auto* item : r_.params_.Items()) {
        if (!item->Written()) continue;
        visit(item->Name(), item->text_, item->WriteSeq() > r_.params_.Mark(),
              item->WriteSeq() > r_.book_->lastEventSeq);
      }
    }
    // The variables written since the mark (the previous section printed, which the previous one recorded follows).
    void ChangedVars(FunctionRef<void(std::string_view, std::string_view, bool, bool)> visit) const override {
      auto& written = r_.params_.WrittenSinceMark();
      const auto byIndex = [](const TnpqParamItem* a, const TnpqParamItem* b) { return a->index_ < b->index_; };
      if (!std::is_sorted(written.begin(), written.end(), byIndex)) std::sort(written.begin(), written.end(), byIndex);
      for (const auto* item : written)
        visit(item->Name(), item->text_, true, item->WriteSeq() > r_.book_->lastEventSeq);
    }
    void Labels(FunctionRef<void(std::string_view, const LabelState&, bool)> visit) const override {
      for (const auto& [name, label] : r_.labels_) {
        if (!label->Touched()) continue;
        const LabelState state = LabelState::Of(*label);
        visit(name, state, r_.book_->Differs(*label, state));
      }
    }
    // Only a label set since the previous section recorded can differ from what it stated; those that do are put
    // first and visited by name (most lines set their labels as the line before them did).
    void FreshLabels(FunctionRef<void(std::string_view, const LabelState&)> visit) const override {
      if (!r_.context_.TracksChanges()) return SectionRecord::FreshLabels(visit);
      auto& set = r_.labelsSetSinceSection_;
      const auto differing = std::partition(set.begin(), set.end(), [this](const TnpqLabel* label) {
        return r_.book_->Differs(*label, LabelState::Of(*label));
      });
      std::sort(set.begin(), differing, [](const TnpqLabel* a, const TnpqLabel* b) { return a->rank_ < b->rank_; });
      for (auto at = set.begin(); at != differing; ++at) visit((*at)->Name(), LabelState::Of(**at));
    }
    void Captions(FunctionRef<void(std::string_view, std::string_view, bool)> visit) const override {
      for (const auto& [object, caption] : r_.captions_) {
        const std::string text = r_.ResolveCaption(caption);
        const auto before = r_.book_->captions.find(object);
        visit(object, text, before == r_.book_->captions.end() || before->second != text);
      }
    }
    std::optional<std::string> Caption(std::string_view object) const override {
      const auto it = r_.captions_.find(object);
      if (it == r_.captions_.end()) return std::nullopt;
      return r_.ResolveCaption(it->second);
    }
    const rtl::Variant* MainField(std::string_view name) const override {
      auto* ds = r_.mainDataSet_.get();
      auto* field = ds != nullptr && ds->Active() && !ds->IsEmpty() ? ds->FindField(name) : nullptr;
      if (field == nullptr) return nullptr;
      mainField_ = field->Value();
      return &mainField_;
    }
    // What this section stated becomes what the next one is compared with (the labels and captions only when a
    // sink reads what changed).
    void Book() {
      auto& book = *r_.book_;
      book.lastEventSeq = r_.params_.LastWriteSeq();
      if (!r_.context_.TracksChanges()) return;
      for (const auto* label : r_.labelsSetSinceSection_) book.Keep(*label, LabelState::Of(*label));
      for (const auto& [object, caption] : r_.captions_)
        book.captions.insert_or_assign(object, r_.ResolveCaption(caption));
    }

  private:
    TnrwReport& r_;
    mutable LabelState scratch_;
    mutable rtl::Variant mainField_;
  } live(*this);

  live.section = section;
  live.page = pageIndex_;
  live.pageNumber = pageNo_;
  live.line = linesUsed_;
  if (mainDataSet_ && mainDataSet_->Active()) live.mainRecNo = mainDataSet_->RecNo();
  context_.Emit(live);
  live.Book();
  ForgetLabelsSet();
  // The page header band the engine prints does not consume what the run wrote for its next section.
  if (!openingPage_) params_.SetMark();
}

void TnrwReport::ForgetLabelsSet() noexcept {
  for (auto* label : labelsSetSinceSection_) label->setSinceSection_ = false;
  labelsSetSinceSection_.clear();
}

// "[Step_1.Field]" references take the main dataset's current row.
std::string TnrwReport::ResolveCaption(const std::string& caption) const {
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
    auto* ds = mainDataSet_.get();
    auto* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(field) : nullptr;
    out += f ? f->AsString() : std::string();
    pos = close + 1;
  }
  return out;
}

TnpqLabel& TnrwReport::LabelByName(std::string_view name) {
  auto it = labels_.find(name);
  if (it == labels_.end()) {
    it = labels_.emplace(std::string(name), std::make_unique<TnpqLabel>(*this, std::string(name))).first;
    it->second->id_ = labels_.size() - 1;
    std::size_t rank = 0;
    for (auto& [key, label] : labels_) label->rank_ = rank++;
  }
  return *it->second;
}

TnpqImage& TnrwReport::ImageByName(std::string_view name) {
  auto it = images_.find(name);
  if (it == images_.end()) {
    it = images_.emplace(std::string(name), std::make_unique<TnpqImage>(*this, std::string(name))).first;
  }
  return *it->second;
}

void TnrwReport::RepObjCaption(std::string_view object, std::string_view caption) {
  captions_[std::string(object)] = std::string(caption);
}

void TnrwReport::CSLShowProgress(int i, int count) {
  if (context_.Recording()) {
    RecordEvent event(events::kProgress);
    context_.Emit(event.Add(fields::kI, i).Add(fields::kCount, count));
  }
}

bool TnrwReport::ShowProgress(int i, int count) {
  CSLShowProgress(i, count);
  const bool stop = context_.stopAtProgress > 0 && i >= context_.stopAtProgress;
  if (stop) context_.Emit({{fields::kType, events::kStopped}, {fields::kI, i}});
  return stop;
}

void TnrwReport::MsgConfigurar(std::vector<std::string> titles, int /*high*/) {
  mensagens_.Configure(std::move(titles));
}

void TnrwReport::MsgMensagem(int kind, std::string_view text) {
  mensagens_.Add(kind, text);
  mensagens_.SetVisible(true);
}

}  // namespace host::printframe
