// General steps of a voucher run that prints through a host voucher layout: the layout chosen by model and created
// by name, the layout report's settings copied into the run's report, the run's parameters copied into the
// layout's, the reference to the voucher data handed over as decimal text, and the print.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/PrintFrameLib.h"

namespace support {

// The registered layout names of a voucher family, model 1 first.
using TabelaLayouts = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 3> kLayoutsFederal = {
    "VoucherLayoutNationalDrawn", "VoucherLayoutNationalOverlay", "VoucherLayoutNationalFanfold"};
inline constexpr std::array<std::string_view, 3> kLayoutsPension = {
    "VoucherLayoutPensionDrawn", "VoucherLayoutPensionOverlay", "VoucherLayoutPensionFanfold"};
inline constexpr std::array<std::string_view, 2> kLayoutsUnion = {"VoucherLayoutUnionDrawn",
                                                                  "VoucherLayoutUnionFanfold"};

// The layout model of a run: pModelo as a whole number, 1 when empty or not a number.
int ModeloLayout(std::string_view pModelo);

// The layout name of the model in the table; "" for a model the table does not have.
std::string_view NomeLayout(TabelaLayouts tabela, int modelo);

// A voucher layout created for one run and freed with it.
class TLayoutGuia {
public:
  // Creates the layout registered under `nome`. No module of that name leaves the object without a layout
  // (Valido() false: the run ends silently); a module of another class raises the platform's invalid-cast error.
  explicit TLayoutGuia(std::string_view nome);
  TLayoutGuia(const TLayoutGuia&) = delete;
  TLayoutGuia& operator=(const TLayoutGuia&) = delete;
  ~TLayoutGuia();

  bool Valido() const noexcept { return layout_ != nullptr; }
  host::printframe::TnDMReport& Layout() noexcept { return *layout_; }
  host::printframe::TnpqPowerParam& Parametros() noexcept { return layout_->Report().GetParams(); }

  // The layout report's settings object, and with `comTexto` its text setting first, into the run's report.
  void CopiarConfiguracao(host::printframe::TnrwReport& destino, bool comTexto);
  // SetValues(nome, GetValues(nomeNaOrigem)) from the run's parameters into the layout's; the same name when
  // `nomeNaOrigem` is empty.
  void CopiarParametro(host::printframe::TnpqPowerParam& origem, std::string_view nome,
                       std::string_view nomeNaOrigem = {});
  void DefinirParametro(std::string_view nome, std::string_view texto);
  // The object's reference as the layout reads it: its 32-bit handle as decimal text.
  void EntregarReferencia(std::string_view parametro, const host::rtl::TObject& objeto);

private:
  std::unique_ptr<host::printframe::TDataModule> modulo_;
  host::printframe::TnDMReport* layout_ = nullptr;
};

// The layout of the model: nil when the table has no layout for it or the host no module of that name.
std::unique_ptr<TLayoutGuia> CriarLayout(TabelaLayouts tabela, int modelo);

}  // namespace support
