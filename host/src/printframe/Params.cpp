#include "host/Events.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"

namespace host::printframe {

TWinControl::~TWinControl() = default;

TnFrmVisual::TnFrmVisual() = default;
TnFrmVisual::~TnFrmVisual() = default;

TWinControl* GetParentForm(TWinControl* control) {
  while (control != nullptr && control->Parent != nullptr) control = control->Parent;
  return control;
}

TnFraGrupoSeparador::TnFraGrupoSeparador(Chave, std::string campo, std::string caption, std::string texto, bool flag)
    : campo_(std::move(campo)), caption_(std::move(caption)), texto_(std::move(texto)), flag_(flag) {}

TnFraGrupoSeparador::~TnFraGrupoSeparador() = default;

TnFraGrupoSeparador& TnFraGrupoSeparador::Create(TnFrmVisual& form, std::string campo, std::string caption,
                                                 std::string texto, bool flag) {
  form.grupos_.push_back(
      std::make_unique<TnFraGrupoSeparador>(Chave{}, std::move(campo), std::move(caption), std::move(texto), flag));
  return *form.grupos_.back();
}

TnpqParamItem::TnpqParamItem(TnpqPowerParam& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
TnpqParamItem::~TnpqParamItem() = default;

int TnpqParamItem::GetAsInteger() const { return text_.empty() ? 0 : rtl::StrToInt(text_); }
double TnpqParamItem::GetAsFloat() const { return text_.empty() ? 0.0 : rtl::StrToFloat(text_); }
TDateTime TnpqParamItem::GetAsDate() const { return rtl::Trim(text_).empty() ? TDateTime{} : rtl::StrToDate(text_); }

void TnpqParamItem::SetValue(const Variant& v) { Write(v.AsString()); }
void TnpqParamItem::SetAsInteger(std::int64_t v) { Write(rtl::IntToStr(v)); }
void TnpqParamItem::SetAsFloat(double v) { Write(rtl::FloatToStr(v)); }
void TnpqParamItem::SetAsDate(TDateTime v) { Write(rtl::DateToStr(v)); }

void TnpqParamItem::Write(std::string text) {
  text_ = std::move(text);
  owner_.Wrote(*this);
}

void TnpqParamItem::Assign(std::string_view text) {
  text_.assign(text);
  owner_.Wrote(*this);
}

TnpqPowerParam::TnpqPowerParam() = default;
TnpqPowerParam::~TnpqPowerParam() = default;

TnpqParamItem& TnpqPowerParam::Param(std::string_view name) {
  if (auto* found = Find(name)) return *found;
  auto item = std::make_unique<TnpqParamItem>(*this, std::string(name));
  auto* raw = item.get();
  raw->index_ = order_.size();
  items_.emplace(std::string(name), std::move(item));
  order_.push_back(raw);
  return *raw;
}

void TnpqPowerParam::Wrote(TnpqParamItem& item) {
  if (item.writeSeq_ <= mark_) sinceMark_.push_back(&item);
  item.writeSeq_ = ++writeSeq_;
}

TnpqParamItem* TnpqPowerParam::Find(std::string_view name) noexcept {
  const auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second.get();
}

std::string TnpqPowerParam::GetValues(std::string_view name) {
  const auto* item = Find(name);
  return item ? item->GetAsString() : std::string();
}

void TnpqPowerParam::SetValues(std::string_view name, std::string_view text) { Param(name).SetAsString(text); }

TnFraControle::TnFraControle(TnpqParamItem& item, std::string fieldName)
    : item_(item), fieldName_(std::move(fieldName)) {}
TnFraControle::~TnFraControle() = default;

int TnFraControle::GetAsInteger() const { return rtl::StrToIntDef(rtl::Trim(item_.GetAsString()), 0); }
TDateTime TnFraControle::GetAsDate() const { return rtl::StrToDateDef(item_.GetAsString(), TDateTime{}); }
double TnFraControle::GetAsFloat() const { return rtl::StrToFloatDef(item_.GetAsString(), 0.0); }

bool TnFraControle::GetFieldValido() const {
  const std::string text = rtl::Trim(item_.GetAsString());
  if (text.empty()) return true;
  double number = 0;
  return rtl::StrToFloatDef(text, 0.0) != 0.0 || rtl::StrToDateDef(text, TDateTime{}).Value != 0.0 ||
         (number = rtl::StrToFloatDef(text, 1.0)) == 0.0;
}

void TnpqPowerParam::ConfigureScreen(const std::vector<std::pair<std::string, std::string>>& fields) {
  for (auto* item : order_) {
    if (controls_.contains(item->Name())) continue;
    std::string field;
    for (const auto& [name, f] : fields) {
      if (rtl::SameText(name, item->Name())) field = f;
    }
    controls_.emplace(item->Name(), std::make_unique<TnFraControle>(*item, field));
  }
}

TnFraControle* TnpqPowerParam::EdFindFieldControl(std::string_view name) noexcept {
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second.get();
}

std::string TnpqPowerParam::LookupFilter(std::string_view name, std::string filter) {
  auto* control = EdFindFieldControl(name);
  if (control == nullptr) return filter;
  if (control->OnDepoisCriarFiltro) control->OnDepoisCriarFiltro(control, filter);
  if (context_)
    context_->Emit({{fields::kType, events::kScreen},
                    {fields::kOp, "LookupFilter"},
                    {fields::kName, name},
                    {fields::kText, filter}});
  return filter;
}

std::string TnpqPowerParam::SeparatorSql(const std::string& consultFields, const std::string& tabela,
                                         const std::string& filtro, int recNoSeparador, std::string sql) {
  if (OnSQLSeparador) OnSQLSeparador(*this, consultFields, tabela, filtro, recNoSeparador, sql);
  return sql;
}

void TnpqPowerParam::EdEnabledField(std::string_view name, bool enabled) {
  if (auto* control = EdFindFieldControl(name)) control->Enabled = enabled;
  if (context_)
    context_->Emit({{fields::kType, events::kScreen},
                    {fields::kOp, "EdEnabledField"},
                    {fields::kName, name},
                    {fields::kEnabled, enabled}});
}

bool TnpqPowerParam::ParamUnCheck(std::string_view name) { return Find(name) != nullptr; }

TnpqPowerQuery::TnpqPowerQuery() = default;
TnpqPowerQuery::~TnpqPowerQuery() = default;

TnConfiguracao::~TnConfiguracao() = default;

}  // namespace host::printframe
