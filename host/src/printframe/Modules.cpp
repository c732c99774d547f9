// The data modules: their registry, the voucher layouts, the run's parameter module and the saved defaults, and the
// report-class contract's own behaviour.
#include <mutex>

#include "host/DataCoreLib.h"
#include "host/Events.h"
#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"
#include "ledgercore/Contabilizacao.h"
#include "printframe/State.h"

namespace host::printframe {

// The base hooks are empty, so a module that does not override AoPreparar does nothing when
// prepared.
TDataModule::~TDataModule() = default;
void TDataModule::AoPreparar() {}
TnVoucherSource::~TnVoucherSource() = default;

// ---------------------------------------------------------------------------------------------------------------
// Module registry.
namespace {

// Factories are keyed without regard to letter case; the mutex guards every access to the map.
struct Registry {
  std::mutex mutex;
  std::map<std::string, ModuleFactory, rtl::CaseInsensitiveLess> factories;
};

// A function-local static, built on first use; its initialisation is thread-safe under the
// language rules.
Registry& Modules() {
  static Registry registry;
  return registry;
}

}  // namespace

// Registering a name already present, in any letter case, replaces its factory.
void RegisterModule(std::string_view name, ModuleFactory factory) {
  auto& r = Modules();
  const std::lock_guard lock(r.mutex);
  r.factories[std::string(name)] = std::move(factory);
}

// An unregistered name is ignored.
void UnregisterModule(std::string_view name) {
  auto& r = Modules();
  const std::lock_guard lock(r.mutex);
  if (const auto it = r.factories.find(name); it != r.factories.end()) r.factories.erase(it);
}

// The factory is copied out under the lock and called after the lock is released, so a factory may
// use the registry itself without deadlocking, and a concurrent unregister does not touch a call
// already under way; an unknown name gives nullptr.
std::unique_ptr<TDataModule> CreateModule(std::string_view name) {
  ModuleFactory factory;
  {
    auto& r = Modules();
    const std::lock_guard lock(r.mutex);
    const auto it = r.factories.find(name);
    if (it == r.factories.end()) return nullptr;
    factory = it->second;
  }
  return factory();
}

bool ModuleRegistered(std::string_view name) {
  auto& r = Modules();
  const std::lock_guard lock(r.mutex);
  return r.factories.contains(name);
}

// Eight layouts: the six national and pension ones are handed their data through
// pReferClientDataSet, the two union ones through pReferGRCS; calling this again simply replaces
// the same factories.
void RegisterStandardModules() {
  struct Layout {
    const char* name;
    const char* handOver;
  };
  static constexpr Layout layouts[] = {
      {"VoucherLayoutNationalDrawn", "pReferClientDataSet"},
      {"VoucherLayoutNationalOverlay", "pReferClientDataSet"},
      {"VoucherLayoutNationalFanfold", "pReferClientDataSet"},
      {"VoucherLayoutPensionDrawn", "pReferClientDataSet"},
      {"VoucherLayoutPensionOverlay", "pReferClientDataSet"},
      {"VoucherLayoutPensionFanfold", "pReferClientDataSet"},
      {"VoucherLayoutUnionDrawn", "pReferGRCS"},
      {"VoucherLayoutUnionFanfold", "pReferGRCS"},
  };
  for (const auto& layout : layouts) {
    // The lambda holds a copy of the entry (pointers to static text), so each call builds a fresh
    // TnDMReport with that name and hand-over parameter.
    RegisterModule(layout.name, [layout] { return std::make_unique<TnDMReport>(layout.name, layout.handOver); });
  }
  ledgercore::RegisterPostingModules();
}

// ---------------------------------------------------------------------------------------------------------------
// Voucher layouts.
TnDMReport::TnDMReport(std::string name, std::string handOverParam)
    : name_(std::move(name)),
      handOverParam_(std::move(handOverParam)),
      sink_(std::make_unique<NullSink>()),
      context_(std::make_unique<RunContext>(*sink_)),
      definition_(std::make_unique<ReportDefinition>(ReportDefinition::ForDeliverable(name_))) {
  // Built in the body because it refers to context_ and definition_, which must already exist;
  // context_ in turn refers to sink_, made just before it.
  report_ = std::make_unique<TnrwReport>(*context_, *definition_);
  // Distinctive settings, so a run that copies them into its own report shows it did.
  report_->Configuracao().Values = {{"layout", name_}, {"papel", "A4"}};
  report_->TextoConfiguracao = "layout=" + name_;
}

TnDMReport::~TnDMReport() = default;

namespace {

// One JSON object per visible row, keyed by field name in field index order; a null value becomes
// an empty string.
Json RowsOf(TnClientDataSet& ds) {
  Json rows = Json::array();
  for (const auto& row : ds.VisibleRows()) {
    Json r = Json::object();
    for (int i = 0; i < ds.FieldCount(); ++i) {
      const auto& field = ds.Fields(i);
      // Text as a field of that type prints it.
      const Variant& v = row.at(static_cast<std::size_t>(i));
      r[field.FieldName()] = v.IsNull() ? std::string() : v.AsString();
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace

// The hand-over parameter holds an object reference as an integer: 0 or text that is not a number
// gives no object. A voucher source supplies its voucher data set and its captions, any other
// object must itself be a client data set, and anything else raises with the text as it stands.
// The layout then emits one event carrying every parameter as text, the captions and the rows.
void TnDMReport::Imprimir(TnrwReport& caller) {
  const std::string text = report_->GetParams().GetValues(handOverParam_);
  const std::int64_t ref = rtl::StrToInt64Def(text, 0);
  TObject* object = ref == 0 ? nullptr : rtl::ObjectFromRef(ref);
  auto* source = dynamic_cast<TnVoucherSource*>(object);
  auto* dataset = source ? &source->VoucherDataSet() : dynamic_cast<TnClientDataSet*>(object);
  if (dataset == nullptr) throw rtl::Exception("Referência de dados inválida: " + text);

  Json params = Json::object();
  // Parameters are taken in creation order, each by its text value.
  for (const auto* item : HostAccess::Items(report_->GetParams())) params[item->Name()] = item->GetAsString();
  Json captions = Json::object();
  if (source) {
    for (const auto& [name, caption] : source->Captions()) captions[name] = caption;
  }
  // The layout run sets up its own message list: what the calling run listed so far is gone from it.
  caller.ListaMensagem().Clear();
  HostAccess::Context(caller).Emit({{fields::kType, events::kLayout},
                                    {fields::kName, name_},
                                    {fields::kParams, std::move(params)},
                                    {fields::kCaptions, std::move(captions)},
                                    {fields::kVouchers, RowsOf(*dataset)}});
}

// ---------------------------------------------------------------------------------------------------------------
TnDMPowerParam::TnDMPowerParam() = default;
TnDMPowerParam::~TnDMPowerParam() = default;
// The parameter module's Executar does nothing.
void TnDMPowerParam::Executar() {}

TnDMDBXDataModel::~TnDMDBXDataModel() = default;

// An absent name gives a null Variant.
Variant TnDMDBXDataModel::ExternalVar(std::string_view name) const {
  const auto it = ExternalVars.find(name);
  return it == ExternalVars.end() ? Variant() : Variant(it->second);
}

// An absent key gives an empty string, so a missing default and an empty one cannot be told apart.
std::string TnDMDBXDataModel::LerPadrao(std::string_view key) const {
  const auto it = Padroes.find(key);
  return it == Padroes.end() ? std::string() : it->second;
}

// Kept by the host for the whole process, so a run that first reaches it does not leave it behind as a leak.
TnDMDBXDataModel& nDMDBXDataModel() {
  // The inner static is built once and MarkHostOwned runs only on that first call; later calls
  // return the cached reference.
  static TnDMDBXDataModel& model = []() -> TnDMDBXDataModel& {
    static TnDMDBXDataModel instance;
    MarkHostOwned(instance);
    return instance;
  }();
  return model;
}

// ---------------------------------------------------------------------------------------------------------------
TnrwBaseDllClass::~TnrwBaseDllClass() = default;

// MainDataSet is copied when the object is built, so a data set that SetMainDataSet installs later
// is not seen through this pointer.
TnrwBaseDll::TnrwBaseDll(TnrwReport& report)
    : MainDataSet(TnrwReport::State::Of(report).mainDataSet.get()), report_(report) {}

TnrwBaseDll::~TnrwBaseDll() = default;

// Records each call of a base hook as an event with the hook's name and the item.
void TnrwBaseDll::Inherited(const char* hook, std::string_view item) {
  TnrwReport::State::Of(report_).context.Emit(
      {{fields::kType, events::kInherited}, {fields::kHook, hook}, {fields::kItem, item}});
}

TnDMPowerParam& TnrwBaseDll::GetDMPower() { return TnrwReport::State::Of(report_).DMPower(); }

// The zebra and colour-swap hooks do nothing in the host.
void TnrwBaseDll::CriarListaSectionsParaZebrar() {}
void TnrwBaseDll::CriarListaSectionsTrocaCor() {}
// Prints the layout through this run's report; Imprimir clears this report's message list before
// emitting.
void TnrwBaseDll::RepInterno(TnDMReport& layout) { layout.Imprimir(report_); }
void TnrwBaseDll::DoParamChange(TObject*, TnpqParamItem& item) { Inherited("DoParamChange", item.Name()); }
void TnrwBaseDll::DoParamEnter(TObject*, TnpqParamItem& item) { Inherited("DoParamEnter", item.Name()); }
void TnrwBaseDll::DoParamExit(TObject*, TnpqParamItem& item) { Inherited("DoParamExit", item.Name()); }
void TnrwBaseDll::DoZebradoBeforeSection() {}
void TnrwBaseDll::DepoisConfigurar(TWinControl*) { Inherited("DepoisConfigurar"); }
void TnrwBaseDll::AntesConfigurar(TWinControl*) { Inherited("AntesConfigurar"); }

// Reading an unknown name gives an empty string without creating it; writing one creates the item.
std::string TnrwBaseDll::RepParam(std::string_view name) { return report_.GetParams().GetValues(name); }
void TnrwBaseDll::RepParam(std::string_view name, std::string_view text) { report_.GetParams().SetValues(name, text); }

}  // namespace host::printframe

namespace host::datacore {

// The owner is ignored; an unregistered name gives nullptr.
std::unique_ptr<printframe::TDataModule> CriarDMNovo(std::string_view name, rtl::TObject* /*owner*/) {
  return printframe::CreateModule(name);
}

}  // namespace host::datacore
