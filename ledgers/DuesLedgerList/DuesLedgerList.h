// DuesLedgerList: the registered debits of each establishment of the period, kind by kind, with every column the
// debit tables keep, grouped by tax with subtotals, and totals per kind, per establishment and a running total at
// each change of company.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "LedgerCore/DetailLine.h"
#include "LedgerCore/EstablishmentLedger.h"
#include "LedgerCore/LedgerFrame.h"
#include "host/PrintFrameLib.h"

namespace plugins::DuesLedgerList {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwReport;
using host::rtl::TDateTime;
using host::rtl::TObject;
using host::uicore::TnClientDataSet;
using support::Kind;
using support::KindStatement;

class TDuesLedgerList final : public host::printframe::TnrwBaseDll, private ledgers::core::EstablishmentLedgerSource {
public:
  explicit TDuesLedgerList(TnrwReport& report);
  ~TDuesLedgerList() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamChange(TObject* sender, TnpqParamItem& item) override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

private:
  // Reads and checks the parameters; raises with the parameter's message.
  void ValidarParametros();
  std::string MontarSqlDebitos(const KindStatement& tipo) const;

  // What this ledger gives the establishment walk.
  support::KindTable Tipos() const override;
  bool PularTipo(Kind kind) const override;
  std::string MontarSql(const KindStatement& tipo) const override { return MontarSqlDebitos(tipo); }
  host::rtl::Variant Valores(Kind kind, int codigoEmpresa, int codigoEstab) const override;
  void GuardarIndicesCampos(Kind kind, TnClientDataSet& ds) override;
  void ImprimirDetalhe(Kind kind, TnClientDataSet& ds) override;

  ledgers::core::ParametrosLedger FParametros;
  // Each kind's detail block bound to the columns of its query (kinds 1 to 10 at index kind - 1).
  std::array<ledgers::core::DetalheVinculado, 10> FDetalhes;
  std::unique_ptr<ledgers::core::EscritorDetalhe> FEscritor;  // lives for one run
};

}  // namespace plugins::DuesLedgerList
