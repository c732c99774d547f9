// Automatic-settlement filters of the vouchers a run issues, kept by the run's parameter module.
#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/PrintFrameLib.h"

namespace host {

namespace datacore {

// Copies every argument into a new filter. relatorio is copied into an owned string, so the view
// may end when the call returns.
std::unique_ptr<TFiltroBaixaAutomatica> TFiltroBaixaAutomatica::CreateRelatorio(
    std::string_view relatorio, int codigoEmpresa, int codigoEstab, int codigoImposto, int variacaoImposto,
    rtl::TDateTime dataVencimento, rtl::TDateTime dataInicial, rtl::TDateTime dataFinal) {
  auto filtro = std::make_unique<TFiltroBaixaAutomatica>();
  filtro->Relatorio = std::string(relatorio);
  filtro->CodigoEmpresa = codigoEmpresa;
  filtro->CodigoEstab = codigoEstab;
  filtro->CodigoImposto = codigoImposto;
  filtro->VariacaoImposto = variacaoImposto;
  filtro->DataVencimento = dataVencimento;
  filtro->DataInicial = dataInicial;
  filtro->DataFinal = dataFinal;
  return filtro;
}

TFiltroBaixaAutomatica::TFiltroBaixaAutomatica() = default;
TFiltroBaixaAutomatica::~TFiltroBaixaAutomatica() = default;

}  // namespace datacore

namespace printframe {

// Takes ownership of the filter and appends it to filtrosBaixa_ after logging it, so filters stay
// in the order they were added. A null filter throws before anything is logged or kept.
void TnDMPowerParam::AddFiltroBaixaAutomatica(std::unique_ptr<datacore::TFiltroBaixaAutomatica> filtro,
                                              TObject* extra) {
  if (!filtro) throw rtl::Exception("Filtro de baixa automática não informado.");
  // Logs only while a current database exists and is logging. Dates go as ISO text, and of extra
  // only whether it was given is recorded.
  if (const auto* db = FindCurrentDatabase(); db != nullptr && db->Logging()) {
    db->Log({{"type", "baixaAutomatica"},
             {"op", "AddFiltroBaixaAutomatica"},
             {"relatorio", filtro->Relatorio},
             {"codigoEmpresa", filtro->CodigoEmpresa},
             {"codigoEstab", filtro->CodigoEstab},
             {"codigoImposto", filtro->CodigoImposto},
             {"variacaoImposto", filtro->VariacaoImposto},
             {"dataVencimento", rtl::DateToIso(filtro->DataVencimento)},
             {"dataInicial", rtl::DateToIso(filtro->DataInicial)},
             {"dataFinal", rtl::DateToIso(filtro->DataFinal)},
             {"extra", extra != nullptr}});
  }
  filtrosBaixa_.push_back(std::move(filtro));
}

}  // namespace printframe

}  // namespace host
