// Statement of taxes payable by establishment: for each establishment of the main dataset and each debit kind, the
// registered debits of the period that are not fully paid, with the amount already paid and, when asked, fine and
// interest to a base date; totals per tax, kind, establishment and company.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "KindStatements.h"
#include "LevyCore/Debit.h"
#include "LevyCore/Statement.h"
#include "LevyCore/Walk.h"
#include "host/PrintFrameLib.h"
#include "support/EstablishmentWalk.h"
#include "support/LedgerKind.h"
#include "support/Query.h"

namespace plugins::OpenLeviesList {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwBaseDll;
using host::printframe::TnrwReport;
using host::rtl::TDateTime;
using host::rtl::TObject;
using host::uicore::TnClientDataSet;
using levycore::TRecTotalDebito;
using support::Kind;
using support::KindStatement;
using support::ReusableQuery;

class TOpenLeviesList final : public TnrwBaseDll, private support::EstablishmentSteps {
public:
  explicit TOpenLeviesList(TnrwReport& report);
  ~TOpenLeviesList() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

private:
  // The variables of a debit line and of an employee line.
  struct VariaveisLinha : levycore::VariaveisDebitoPeriodo {
    explicit VariaveisLinha(const levycore::StatementPrinter& p)
        : VariaveisDebitoPeriodo(p), RValorParcial(p.Variable("RValorParcial")), RFunc(p.Variable("RFunc")) {}
    levycore::ReportVariable RValorParcial, RFunc;
  };

  // The tax block open within a kind: its tax, heading and total.
  struct BlocoImposto {
    bool Aberto = false;
    int CodigoImposto = 0;
    int VariacaoImposto = 0;
    std::string Titulo;
    TRecTotalDebito Total;
  };

  // What this statement prints at each point of the establishment walk.
  void InicioEstab() override;
  void ImprimirEstab() override;
  void Filial() override;
  void TotalFilial() override;
  void TotalEmpresa() override;
  void EntreFiliais() override;

  std::string MontarSqlDebitos(const KindStatement& tipo) const;
  std::string MontarOrdemDebitos(const KindStatement& tipo) const;
  TnClientDataSet& CarregarDebitos(const KindStatement& tipo, ReusableQuery& query);
  void ImprimirDebitos(const KindStatement& tipo, ReusableQuery& query);
  void ImprimirDebito(Kind kind, TnClientDataSet& query, levycore::PaidLookup& pagamentos, BlocoImposto& bloco,
                      TRecTotalDebito& totalKind, const std::string& textoErro);
  void ImprimirFuncionariosDeclarados(TRecTotalDebito& totalKind);
  bool DebitoComQuota(Kind kind, TnClientDataSet& query) const;
  TDateTime VencimentoPrimeiraQuota(TnClientDataSet& query);
  void ImprimirLinhaEmBranco();
  void ImprimirTotal(const std::string& text, const TRecTotalDebito& total);
  void LiberarConsultas();

  // The kind queries curDebitoFed ... curFGTS, one slot per row of kTiposDebito, kept for the whole run and
  // released in that order.
  support::KindQueries FConsultas{kTiposDebito};

  levycore::ParametrosDebitos FParametros;
  int FTipoFGTSFunc = 0;

  int ixCHAVEDEBITO = -1;
  int ixCODIGOIMPOSTO = -1;
  int ixVARIACAOIMPOSTO = -1;
  int ixDATAVENCIMENTO = -1;
  int ixDATALCTOCTR = -1;
  int ixDATAFINAL = -1;
  int ixVALORDEBITO = -1;
  int ixDESCRIMPOSTO = -1;
  int ixCODIGOGRUPOIMPOSTO = -1;
  int ixNUMEROQUOTA = -1;

  TRecTotalDebito FTotalEmpresa;
  TRecTotalDebito FTotalEstab;
  // First-quota due dates by tax, variation and period start (a missing one as Null).
  std::map<std::tuple<int, int, double>, host::rtl::Variant> FVencimentosPrimeiraQuota;

  // What a run prints with; they live from the parameter checks to the clean-up.
  std::optional<levycore::Impressao> FImpressao;
  std::optional<VariaveisLinha> FLinha;
  std::unique_ptr<support::EstablishmentWalk> FEstabelecimentos;
};

}  // namespace plugins::OpenLeviesList
