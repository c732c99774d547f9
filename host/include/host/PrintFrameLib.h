// The host's report framework as the plug-ins see it: the report-class contract, the report object with its
// parameters, sections, labels and message list, and the layout and parameter modules.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "host/Rtl.h"
#include "host/UiCoreLib.h"

namespace host {
struct HostAccess;  // the host's own members of these classes (host-internal)
class RunContext;   // the host's record of a run (host-internal)
class RunSink;
struct ReportDefinition;
}  // namespace host

namespace host::datacore {
class TFiltroBaixaAutomatica;  // host/DataCoreLib.h
}  // namespace host::datacore

namespace host::printframe {

using Json = nlohmann::ordered_json;
using rtl::TDateTime;
using rtl::TObject;
using rtl::Variant;
using uicore::TnClientDataSet;

class TnrwReport;
class TnpqPowerParam;
class TnDMReport;
class TnDMPowerParam;

// Parent control of the parameter screen (headless here).
class HOST_API TWinControl : public TObject {
public:
  ~TWinControl() override;
  TWinControl* Parent = nullptr;  // the control that holds this one; none for a form
};

class TnFraGrupoSeparador;

// The host's desktop parameter form; it owns the frames created on it.
class HOST_API TnFrmVisual : public TWinControl {
public:
  TnFrmVisual();
  ~TnFrmVisual() override;
  // The group separators created on the form, in order.
  const std::vector<std::unique_ptr<TnFraGrupoSeparador>>& GruposSeparadores() const noexcept { return grupos_; }

private:
  friend class TnFraGrupoSeparador;
  std::vector<std::unique_ptr<TnFraGrupoSeparador>> grupos_;
};

// The form that holds a control: its outermost parent, the control itself when it has none; nil for nil.
HOST_API TWinControl* GetParentForm(TWinControl* control);

// A caption bar of the parameter form that opens a group of fields at a field; owned by its form.
class HOST_API TnFraGrupoSeparador : public TObject {
  struct Chave {
    explicit Chave() = default;
  };

public:
  TnFraGrupoSeparador(Chave, std::string campo, std::string caption, std::string texto, bool flag);
  // Made on the form before the data field `campo`, with its caption and text.
  static TnFraGrupoSeparador& Create(TnFrmVisual& form, std::string campo, std::string caption, std::string texto,
                                     bool flag);
  ~TnFraGrupoSeparador() override;
  void Refresh() { refreshed_ = true; }

  const std::string& Campo() const noexcept { return campo_; }
  const std::string& Caption() const noexcept { return caption_; }
  const std::string& Texto() const noexcept { return texto_; }
  bool Flag() const noexcept { return flag_; }
  bool Refreshed() const noexcept { return refreshed_; }

private:
  std::string campo_;
  std::string caption_;
  std::string texto_;
  bool flag_;
  bool refreshed_ = false;
};

// ---------------------------------------------------------------------------------------------------------------
// Parameters and report variables: one store per report, names compared without regard to case. Values are held
// as text, as the parameter screen and the report definition hold them.
class HOST_API TnpqParamItem : public TObject {
public:
  TnpqParamItem(TnpqPowerParam& owner, std::string name);
  ~TnpqParamItem() override;

  const std::string& Name() const noexcept;
  std::string GetAsString() const;
  int GetAsInteger() const;         // 0 when empty; EConvertError when not a whole number
  double GetAsFloat() const;        // 0 when empty; EConvertError when not a number
  TDateTime GetAsDate() const;      // zero date when empty; EConvertError when not a date
  void SetValue(const Variant& v);  // dates as dd/mm/yyyy, floats as FloatToStr
  void SetText(std::string_view text);
  void SetAsString(std::string_view text);
  void SetAsInteger(std::int64_t v);
  void SetAsFloat(double v);
  void SetAsDate(TDateTime v);

private:
  friend struct host::HostAccess;
  friend class TnpqPowerParam;
  friend class TnrwReport;
  struct State;  // what the host keeps of the item (host-internal)
  std::unique_ptr<State> state_;
};

// A separator of the parameter screen (the company list split into runs).
struct TnpqSeparador {
  std::string ParamName;
  bool Checked = false;
};

// A control of the (headless) parameter screen, bound to one parameter item: it reads and writes the item's value.
class HOST_API TnFraControle : public TObject {
public:
  TnFraControle(TnpqParamItem& item, std::string fieldName);
  ~TnFraControle() override;
  TnpqParamItem& Item() noexcept { return item_; }
  const std::string& FieldName() const noexcept { return fieldName_; }  // the data field behind the control

  int GetAsInteger() const;  // 0 when the text is no whole number
  void SetAsInteger(int v) { item_.SetAsInteger(v); }
  std::string GetAsString() const { return item_.GetAsString(); }
  TDateTime GetAsDate() const;  // zero date when the text is no date
  double GetAsFloat() const;    // 0 when the text is no number
  void SetAsFloat(double v) { item_.SetAsFloat(v); }
  bool GetFieldValido() const;  // the text is empty or reads as what the control holds

  bool Checked = false;  // the element's Boolean state (a separator's switch)
  bool Enabled = true;
  int DisplayWidth = 0;
  int MaxLength = 0;
  // Called after the host built the filter of the control's lookup; the handler may change it.
  rtl::Event<void(TObject* sender, std::string& filter)> OnDepoisCriarFiltro;

private:
  TnpqParamItem& item_;
  std::string fieldName_;
};

class HOST_API TnpqPowerParam : public TObject {
public:
  TnpqPowerParam();
  ~TnpqPowerParam() override;

  TnpqParamItem& Param(std::string_view name);  // created on first use
  TnpqParamItem* Find(std::string_view name) noexcept;
  std::string GetValues(std::string_view name);  // "" when absent
  void SetValues(std::string_view name, std::string_view text);
  void EdEnabledField(std::string_view name, bool enabled);
  TnFraControle* EdFindFieldControl(std::string_view name) noexcept;  // nil when the screen has no such control
  bool ParamUnCheck(std::string_view name);                           // whether the item exists
  int GetSeparadoresCount() const noexcept;
  TnpqSeparador& GetSeparadores(int i);
  // Asked by the host for the statement that lists a separator's values; the handler may replace `sql`.
  rtl::Event<void(TnpqPowerParam& params, const std::string& consultFields, const std::string& tabela,
                  const std::string& filtro, int recNoSeparador, std::string& sql)>
      OnSQLSeparador;

private:
  friend struct host::HostAccess;
  friend class TnpqParamItem;
  friend class TnrwReport;
  struct State;  // what the host keeps of the store: its items, screen and write order (host-internal)
  std::unique_ptr<State> state_;
};

class HOST_API TnpqPowerQuery : public TObject {
public:
  TnpqPowerQuery();
  ~TnpqPowerQuery() override;
  TnpqPowerParam& GetParams() noexcept { return params_; }
  int GetPageNo() const noexcept { return pageNo_; }
  void SetPageNo(int n) noexcept { pageNo_ = n; }  // the next page is numbered n + 1

protected:
  TnpqPowerParam params_;
  int pageNo_ = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// Labels, images and the message list of a report.
class HOST_API TnpqLabel : public TObject {
public:
  TnpqLabel(TnrwReport& report, std::string name);
  ~TnpqLabel() override;
  const std::string& Name() const noexcept { return name_; }
  bool GetVisible() const noexcept { return visible_; }
  int GetLeft() const noexcept { return left_; }
  int GetWidth() const noexcept { return width_; }
  std::uint8_t GetAlignment() const noexcept { return alignment_; }  // 0 text, 1 amount
  void SetVisible(bool v);
  void SetLeft(int v);
  void SetWidth(int v);
  void SetAlignment(std::uint8_t v);
  void Init(bool visible, int left, int width, std::uint8_t alignment);  // from the report definition
  bool Touched() const noexcept { return touched_; }

private:
  friend class TnrwReport;
  void Changed(const char* property, int value);
  TnrwReport& report_;
  std::string name_;
  bool visible_ = true;
  int left_ = 0;
  int width_ = 0;
  std::uint8_t alignment_ = 0;
  bool touched_ = false;
  bool setSinceSection_ = false;  // listed among the report's labels set since the previous section recorded
  std::size_t id_ = 0;            // its number in the order the report made its labels
  std::size_t rank_ = 0;          // its place among the report's labels in name order
};

// A picture as the host holds it: its format and bytes.
struct TnpqPicture {
  std::string Format;  // "PNG", "JPEG", "BMP", "GIF" or ""
  std::vector<std::uint8_t> Bytes;
};

// The picture class a stored picture's leading bytes name: "PNG", "JPEG", "BMP" or "GIF"; "" when they name none.
HOST_API std::string GetGraphicClass(std::string_view bytes);
// A picture of that class read from the bytes, as the class's loader reads a stream from its start; EConvertError
// "Imagem <class> inválida." when the bytes do not hold a picture of the class (too short for its header, or
// another signature).
HOST_API TnpqPicture LoadPicture(std::string_view graphicClass, std::string_view bytes);

class HOST_API TnpqImage : public TObject {
public:
  TnpqImage(TnrwReport& report, std::string name);
  ~TnpqImage() override;
  void SetImage(const TnpqPicture& picture);
  void SetVisible(bool v);
  bool GetVisible() const noexcept { return visible_; }

private:
  TnrwReport& report_;
  std::string name_;
  bool visible_ = true;
};

struct TnMensagem {
  int Kind = 0;
  std::string Text;
};

class HOST_API TnFraListaMensagem : public TObject {
public:
  explicit TnFraListaMensagem(TnrwReport& report);
  ~TnFraListaMensagem() override;
  void SetVisible(bool v);
  bool GetVisible() const noexcept { return visible_; }
  int Count() const noexcept { return static_cast<int>(entries_.size()); }
  const TnMensagem& Entry(int i) const { return entries_.at(static_cast<std::size_t>(i)); }
  void Add(int kind, std::string_view text);  // appends; visibility unchanged
  void Clear();
  const std::vector<std::string>& Titles() const noexcept { return titles_; }
  void Configure(std::vector<std::string> titles);

private:
  TnrwReport& report_;
  std::vector<TnMensagem> entries_;
  std::vector<std::string> titles_;
  bool visible_ = false;
};

// Report settings that a layout run copies into the calling report (paper, margins, printer).
class HOST_API TnConfiguracao : public TObject {
public:
  ~TnConfiguracao() override;
  void Assign(const TnConfiguracao& other) { Values = other.Values; }
  std::map<std::string, std::string> Values;
};

// ---------------------------------------------------------------------------------------------------------------
// The report object the host hands to Imprimir.
class HOST_API TnrwReport : public TnpqPowerQuery {
public:
  TnrwReport(RunContext& context, const ReportDefinition& definition);
  ~TnrwReport() override;

  // Sections and pages.
  void RepPrintSection(int section);
  bool CanPrintSection(int section);
  bool CanPrintSection(std::initializer_list<int> sections);
  void SetCSLIsPageEnd(bool pending);
  bool GetCSLIsPageEnd() const noexcept;
  rtl::Event<void(TnrwReport& sender, int section)> OnAfterSection;

  // Labels, images, captions.
  TnpqLabel& LabelByName(std::string_view name);
  TnpqImage& ImageByName(std::string_view name);
  TnpqPicture& Picture() noexcept;
  void RepObjCaption(std::string_view object, std::string_view caption);

  // Progress and messages.
  void CSLShowProgress(int i, int count);
  bool ShowProgress(int i, int count);  // true when the user stopped the run
  void MsgConfigurar(std::vector<std::string> titles, int high);
  void MsgMensagem(int kind, std::string_view text);  // adds a line and shows the list
  TnFraListaMensagem& ListaMensagem() noexcept;

  // Settings copied by layout runs.
  TnConfiguracao& Configuracao() noexcept;
  std::string TextoConfiguracao;

private:
  friend struct host::HostAccess;
  friend class TnrwBaseDll;
  friend class TnpqLabel;
  struct State;  // the host's engine behind the report: its run, pages, labels and captions (host-internal)
  std::unique_ptr<State> state_;
};

// ---------------------------------------------------------------------------------------------------------------
// Data modules: voucher layouts, the run's parameter module, the posting process.
class HOST_API TDataModule : public TObject {
public:
  ~TDataModule() override;
  // Called by PrepararDM each time it hands the module out, before the caller reads it: a module may complete there
  // what it holds. Does nothing unless a module says otherwise.
  virtual void AoPreparar();
};

// A voucher layout: a report of its own whose parameters receive the calling run's copies, and which prints the
// vouchers of the object handed over by reference in one of its parameters.
class HOST_API TnDMReport : public TDataModule {
public:
  TnDMReport(std::string name, std::string handOverParam);
  ~TnDMReport() override;
  TnrwReport& Report() noexcept { return *report_; }
  const std::string& Name() const noexcept { return name_; }
  // Prints this layout for the calling report (what RepInterno does): the vouchers of the object whose handle the
  // hand-over parameter holds, with this layout's parameters, into the caller's record.
  virtual void Imprimir(TnrwReport& caller);

private:
  std::string name_;
  std::string handOverParam_;
  std::unique_ptr<RunSink> sink_;
  std::unique_ptr<RunContext> context_;
  std::unique_ptr<ReportDefinition> definition_;
  std::unique_ptr<TnrwReport> report_;
};

// The host's modules by registered name (layouts, posting process). Tests may register others or remove one.
using ModuleFactory = std::function<std::unique_ptr<TDataModule>()>;
HOST_API void RegisterModule(std::string_view name, ModuleFactory factory);
HOST_API void UnregisterModule(std::string_view name);
HOST_API void RegisterStandardModules();                                    // the voucher layouts and host processes
HOST_API std::unique_ptr<TDataModule> CreateModule(std::string_view name);  // nil when none is registered
HOST_API bool ModuleRegistered(std::string_view name);

// Objects whose rows a voucher layout prints (voucher origins); a plain dataset can be handed over too.
class HOST_API TnVoucherSource {
public:
  virtual ~TnVoucherSource();
  virtual TnClientDataSet& VoucherDataSet() = 0;
  // Captions of the voucher form, by name (title, texts, captions 1-11).
  virtual std::vector<std::pair<std::string, std::string>> Captions() const = 0;
};

class HOST_API TnDMPowerParam : public TDataModule {
public:
  TnDMPowerParam();
  ~TnDMPowerParam() override;
  TnpqPowerParam& Params() noexcept { return params_; }
  std::string NomeAcao;  // the run's action name, e.g. "actLevyRunNational"
  rtl::Event<bool()> OnBeforeExecute;
  virtual void Executar();

  // Keeps the automatic-settlement filter of a voucher the run issued (the module owns it from here); recorded as
  // a "baixaAutomatica" event. The second argument is recorded only.
  void AddFiltroBaixaAutomatica(std::unique_ptr<datacore::TFiltroBaixaAutomatica> filtro, TObject* extra);
  const std::vector<std::unique_ptr<datacore::TFiltroBaixaAutomatica>>& FiltrosBaixaAutomatica() const noexcept {
    return filtrosBaixa_;
  }

private:
  TnpqPowerParam params_;
  std::vector<std::unique_ptr<datacore::TFiltroBaixaAutomatica>> filtrosBaixa_;
};

// Saved values of the host's parameter screens and the variables of the data model.
class HOST_API TnDMDBXDataModel : public TObject {
public:
  ~TnDMDBXDataModel() override;
  Variant ExternalVar(std::string_view name) const;
  std::string LerPadrao(std::string_view key) const;  // saved "_Pad" defaults, "" when absent
  std::map<std::string, std::string, rtl::CaseInsensitiveLess> ExternalVars;
  std::map<std::string, std::string, rtl::CaseInsensitiveLess> Padroes;
};
HOST_API TnDMDBXDataModel& nDMDBXDataModel();

// The company heading printed after the page header band of the statements and ledgers.
class HOST_API TnCabecalhoRelatorio : public TObject {
public:
  TnCabecalhoRelatorio(TnrwReport& report, bool f1, bool f2, bool f3, bool f4, bool f5,
                       std::array<std::uint8_t, 2> bands, int band, int i2, int i3, std::string estab, std::string text,
                       bool f6);
  ~TnCabecalhoRelatorio() override;
  void Executar(int codigoEmpresa);
  void ImpressaoCabecalho(TObject* sender = nullptr);

private:
  TnrwReport& report_;
  std::string estab_;
  std::string options_;  // what the heading was made with, as the record of each heading states it (JSON)
  int empresa_ = 0;
  std::string nome_;
  std::string inscricao_;
};

// Texts the framework's forms print.
HOST_API std::string FormatarDddFone(std::string_view ddd, std::string_view numero, bool comDdd);  // "(DD) NNNN-NNNN"
// "CPF: ", "CNPJ: " or "CEI: " by the stored inscription kind (1 CPF, 2 CNPJ, 3 CEI), then the formatted text.
HOST_API std::string FormatarInscrFed(int tipoInscr, std::string_view inscricaoFormatada, bool comTipo);
// Shows the urban union-contribution warnings on the parameter screen that holds `parent` (nil accepted); the
// stand-in has no such warnings and records the call as an "aviso" event.
HOST_API void AvisosGRCSU(TWinControl* parent);
// A setting of the report's definition (a host asset), `fallback` when the definition has none.
HOST_API std::string PegarConfiguracaoRelatorio(const TnrwReport& report, std::string_view name,
                                                std::string_view fallback);

// ---------------------------------------------------------------------------------------------------------------
// The report-class contract. Virtual operations in the host's slot order; the virtual constructor lives on the
// class reference (TnrwBaseDllClass::Create).
class HOST_API TnrwBaseDll : public TObject {
public:
  explicit TnrwBaseDll(TnrwReport& report);
  ~TnrwBaseDll() override;

  virtual std::string Versao() = 0;
  virtual void CriarListaSectionsParaZebrar();
  virtual void CriarListaSectionsTrocaCor();
  virtual void RepInterno(TnDMReport& layout);
  virtual void ImprimirInterno() = 0;
  virtual void DoParamChange(TObject* sender, TnpqParamItem& item);
  virtual void DoParamEnter(TObject* sender, TnpqParamItem& item);
  virtual void DoParamExit(TObject* sender, TnpqParamItem& item);
  virtual void DoZebradoBeforeSection();
  virtual void DepoisConfigurar(TWinControl* parent);
  virtual void AntesConfigurar(TWinControl* parent);

  TnrwReport& Report() noexcept { return report_; }

protected:
  std::string RepParam(std::string_view name);
  void RepParam(std::string_view name, std::string_view text);
  void RepPrintSection(int section) { report_.RepPrintSection(section); }
  void RepEndOfPage(bool pending) { report_.SetCSLIsPageEnd(pending); }
  bool RepShowProgress(int i, int count) { return report_.ShowProgress(i, count); }
  void RepObjCaption(std::string_view object, std::string_view caption) { report_.RepObjCaption(object, caption); }
  TnDMPowerParam& GetDMPower();

  TnClientDataSet* MainDataSet;  // opened by the host before ImprimirInterno

private:
  void Inherited(const char* hook, std::string_view item = {});
  TnrwReport& report_;
};

// The version of the interface between the host and its plug-ins: the classes and calls of these headers. It goes
// up with every change that a plug-in built before it would misread (a member, a virtual slot, a signature), and a
// plug-in carries the version it was built with in its class record.
inline constexpr std::uint32_t kInterfaceVersion = 4;

// Class reference: what ClassDll hands to the host, with the virtual constructor.
class HOST_API TnrwBaseDllClass {
public:
  constexpr explicit TnrwBaseDllClass(std::uint32_t interfaceVersion) noexcept : InterfaceVersion(interfaceVersion) {}
  virtual ~TnrwBaseDllClass();
  virtual std::unique_ptr<TnrwBaseDll> Create(TnrwReport& report) const = 0;
  virtual const char* ClassName() const noexcept = 0;

  // The interface version the plug-in was built with: the record's only data member, at a place no change of the
  // virtual slots moves, so the host reads it before it relies on anything else of the record.
  const std::uint32_t InterfaceVersion;
};

template <class T>
class ClassRef final : public TnrwBaseDllClass {
public:
  constexpr explicit ClassRef(const char* name, std::uint32_t interfaceVersion = kInterfaceVersion)
      : TnrwBaseDllClass(interfaceVersion), name_(name) {}
  std::unique_ptr<TnrwBaseDll> Create(TnrwReport& report) const override { return std::make_unique<T>(report); }
  // The class's own name, without its namespace.
  const char* ClassName() const noexcept override {
    const std::string_view name(name_);
    const auto colons = name.rfind("::");
    return colons == std::string_view::npos ? name_ : name_ + colons + 2;
  }

private:
  const char* name_;
};

}  // namespace host::printframe
