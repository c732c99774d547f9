// The parameter screen as the host keeps it headless: the form and its group separators, the parameter items and
// their store, the controls bound to them.
#include "host/Events.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"
#include "printframe/State.h"

namespace host::printframe {

TWinControl::~TWinControl() = default;

TnFrmVisual::TnFrmVisual() = default;
TnFrmVisual::~TnFrmVisual() = default;

// Climbs the Parent chain to the topmost control; null gives null, and a control with no parent is
// returned as it is.
TWinControl* GetParentForm(TWinControl* control) {
  while (control != nullptr && control->Parent != nullptr) control = control->Parent;
  return control;
}

// The Chave tag is supplied by Create, which also makes the form own the new separator.
TnFraGrupoSeparador::TnFraGrupoSeparador(Chave, std::string campo, std::string caption, std::string texto, bool flag)
    : campo_(std::move(campo)), caption_(std::move(caption)), texto_(std::move(texto)), flag_(flag) {}

TnFraGrupoSeparador::~TnFraGrupoSeparador() = default;

// Each separator lives behind its own unique_ptr, so the returned reference stays valid when the
// form's vector grows.
TnFraGrupoSeparador& TnFraGrupoSeparador::Create(TnFrmVisual& form, std::string campo, std::string caption,
                                                 std::string texto, bool flag) {
  form.grupos_.push_back(
      std::make_unique<TnFraGrupoSeparador>(Chave{}, std::move(campo), std::move(caption), std::move(texto), flag));
  return *form.grupos_.back();
}

TnpqParamItem::TnpqParamItem(TnpqPowerParam& owner, std::string name)
    : state_(std::make_unique<State>(*this, owner, std::move(name))) {}
TnpqParamItem::~TnpqParamItem() = default;

const std::string& TnpqParamItem::Name() const noexcept { return state_->name; }
std::string TnpqParamItem::GetAsString() const { return state_->text; }
// Empty text reads as 0; any other text goes to StrToInt as it stands, with no default.
int TnpqParamItem::GetAsInteger() const { return state_->text.empty() ? 0 : rtl::StrToInt(state_->text); }
double TnpqParamItem::GetAsFloat() const { return state_->text.empty() ? 0.0 : rtl::StrToFloat(state_->text); }
TDateTime TnpqParamItem::GetAsDate() const {
  // Text that is empty or only blanks reads as the zero date.
  return rtl::Trim(state_->text).empty() ? TDateTime{} : rtl::StrToDate(state_->text);
}

// Every setter ends in Write or Assign, and both report the write to the owning parameter list.
void TnpqParamItem::SetValue(const Variant& v) { state_->Write(v.AsString()); }
void TnpqParamItem::SetText(std::string_view text) { state_->Assign(text); }
void TnpqParamItem::SetAsString(std::string_view text) { state_->Assign(text); }
void TnpqParamItem::SetAsInteger(std::int64_t v) { state_->Write(rtl::IntToStr(v)); }
void TnpqParamItem::SetAsFloat(double v) { state_->Write(rtl::FloatToStr(v)); }
void TnpqParamItem::SetAsDate(TDateTime v) { state_->Write(rtl::DateToStr(v)); }

// Write takes the string over; Assign copies from a view; both then call the owner's Wrote.
void TnpqParamItem::State::Write(std::string value) {
  text = std::move(value);
  TnpqPowerParam::State::Of(owner).Wrote(item);
}

void TnpqParamItem::State::Assign(std::string_view value) {
  text.assign(value);
  TnpqPowerParam::State::Of(owner).Wrote(item);
}

TnpqPowerParam::TnpqPowerParam() : state_(std::make_unique<State>(*this)) {}
TnpqPowerParam::~TnpqPowerParam() = default;

// Find-or-create: a new item takes its position in the order as its index and is kept both in the
// name map and in the order vector, so a repeated name returns the existing item.
TnpqParamItem& TnpqPowerParam::Param(std::string_view name) {
  if (auto* found = Find(name)) return *found;
  auto item = std::make_unique<TnpqParamItem>(*this, std::string(name));
  auto* raw = item.get();
  TnpqParamItem::State::Of(*raw).index = state_->order.size();
  state_->items.emplace(std::string(name), std::move(item));
  state_->order.push_back(raw);
  return *raw;
}

// An item whose last write is at or before the mark is appended to sinceMark, then gets the next
// sequence number. Example: mark 5, item at 3, so it is appended and becomes 6; a second write
// sees 6 > 5 and is not appended again.
void TnpqPowerParam::State::Wrote(TnpqParamItem& item) {
  auto& written = TnpqParamItem::State::Of(item);
  if (written.writeSeq <= mark) sinceMark.push_back(&item);
  written.writeSeq = ++writeSeq;
}

TnpqParamItem* TnpqPowerParam::Find(std::string_view name) noexcept {
  const auto it = state_->items.find(name);
  return it == state_->items.end() ? nullptr : it->second.get();
}

// An unknown name gives an empty string and creates nothing.
std::string TnpqPowerParam::GetValues(std::string_view name) {
  const auto* item = Find(name);
  return item ? item->GetAsString() : std::string();
}

// Creates the item when the name is new.
void TnpqPowerParam::SetValues(std::string_view name, std::string_view text) { Param(name).SetAsString(text); }

int TnpqPowerParam::GetSeparadoresCount() const noexcept { return static_cast<int>(state_->separadores.size()); }
// A bad index raises through at() rather than reading out of range.
TnpqSeparador& TnpqPowerParam::GetSeparadores(int i) { return state_->separadores.at(static_cast<std::size_t>(i)); }

TnFraControle::TnFraControle(TnpqParamItem& item, std::string fieldName)
    : item_(item), fieldName_(std::move(fieldName)) {}
TnFraControle::~TnFraControle() = default;

// On text that does not convert, these getters give 0, the zero date and 0.0.
int TnFraControle::GetAsInteger() const { return rtl::StrToIntDef(rtl::Trim(item_.GetAsString()), 0); }
TDateTime TnFraControle::GetAsDate() const { return rtl::StrToDateDef(item_.GetAsString(), TDateTime{}); }
double TnFraControle::GetAsFloat() const { return rtl::StrToFloatDef(item_.GetAsString(), 0.0); }

// Empty text is valid; so is any non-zero number or any date. Otherwise the text is valid only if
// it really reads as zero: the second conversion defaults to 1.0 to tell a true "0" (reads 0) from
// text like "abc" (reads 1.0, invalid).
bool TnFraControle::GetFieldValido() const {
  const std::string text = rtl::Trim(item_.GetAsString());
  if (text.empty()) return true;
  double number = 0;
  return rtl::StrToFloatDef(text, 0.0) != 0.0 || rtl::StrToDateDef(text, TDateTime{}).Value != 0.0 ||
         (number = rtl::StrToFloatDef(text, 1.0)) == 0.0;
}

// Adds one control per item that has none yet, bound to the field whose name matches without
// regard to letter case; the last match wins, no match binds an empty field name, and a later call
// only adds controls for new items.
void TnpqPowerParam::State::ConfigureScreen(const std::vector<std::pair<std::string, std::string>>& fields) {
  for (auto* item : order) {
    if (controls.contains(item->Name())) continue;
    std::string field;
    for (const auto& [name, f] : fields) {
      if (rtl::SameText(name, item->Name())) field = f;
    }
    controls.emplace(item->Name(), std::make_unique<TnFraControle>(*item, field));
  }
}

// Returns null when the item has no control.
TnFraControle* TnpqPowerParam::EdFindFieldControl(std::string_view name) noexcept {
  const auto it = state_->controls.find(name);
  return it == state_->controls.end() ? nullptr : it->second.get();
}

// Without a control the filter is returned as given; otherwise the control's handler, if set, runs
// on it, and the final filter is emitted when the list has a context.
std::string TnpqPowerParam::State::LookupFilter(std::string_view name, std::string filter) {
  auto* control = params.EdFindFieldControl(name);
  if (control == nullptr) return filter;
  if (control->OnDepoisCriarFiltro) control->OnDepoisCriarFiltro(control, filter);
  if (context)
    context->Emit({{fields::kType, events::kScreen},
                   {fields::kOp, "LookupFilter"},
                   {fields::kName, name},
                   {fields::kText, filter}});
  return filter;
}

// Returns sql as it stands after the separator handler, if any, has run on it.
std::string TnpqPowerParam::State::SeparatorSql(const std::string& consultFields, const std::string& tabela,
                                                const std::string& filtro, int recNoSeparador, std::string sql) {
  if (params.OnSQLSeparador) params.OnSQLSeparador(params, consultFields, tabela, filtro, recNoSeparador, sql);
  return sql;
}

// The enabled state changes only when a control exists, but the event is emitted whenever the list
// has a context, control or not.
void TnpqPowerParam::EdEnabledField(std::string_view name, bool enabled) {
  if (auto* control = EdFindFieldControl(name)) control->Enabled = enabled;
  if (state_->context)
    state_->context->Emit({{fields::kType, events::kScreen},
                           {fields::kOp, "EdEnabledField"},
                           {fields::kName, name},
                           {fields::kEnabled, enabled}});
}

// Only reports whether the item exists; nothing is changed.
bool TnpqPowerParam::ParamUnCheck(std::string_view name) { return Find(name) != nullptr; }

TnpqPowerQuery::TnpqPowerQuery() = default;
TnpqPowerQuery::~TnpqPowerQuery() = default;

TnConfiguracao::~TnConfiguracao() = default;

}  // namespace host::printframe
