// Statement of taxes payable by establishment: for each establishment of the main dataset and each debit kind, the
// registered debits of the period that are not fully paid, with the amount already paid and, when asked, fine and
// interest to a base date; totals per tax, kind, establishment and company.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "LedgerKind/LedgerKind.h"
#include "LevyCore/Debit.h"
#include "LevyCore/Statement.h"
#include "LevyCore/Walk.h"
#include "host/PrintFrameLib.h"

namespace plugins::OpenLeviesList {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwBaseDll;
using host::printframe::TnrwReport;
using host::rtl::TDateTime;
using host::rtl::TObject;
using host::uicore::TnClientDataSet;
using ledgerkind::Kind;
using levycore::ReusableQuery;
using levycore::TRecTotalDebito;

class TOpenLeviesList final : public TnrwBaseDll {
public:
  explicit TOpenLeviesList(TnrwReport& report);
  ~TOpenLeviesList() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

private:
  // The variables of a debit line and of an employee line.
  struct VariaveisLinha {
    explicit VariaveisLinha(const levycore::StatementPrinter& p)
        : RDataVcto(p.Variable("RDataVcto")),
          RChave(p.Variable("RChave")),
          RDataLctoCtr(p.Variable("RDataLctoCtr")),
          RDataFinal(p.Variable("RDataFinal")),
          RValorDebito(p.Variable("RValorDebito")),
          RPercMulta(p.Variable("RPercMulta")),
          RValorMulta(p.Variable("RValorMulta")),
          RPercJuros(p.Variable("RPercJuros")),
          RValorJuros(p.Variable("RValorJuros")),
          RValorTotal(p.Variable("RValorTotal")),
          RValorParcial(p.Variable("RValorParcial")),
          RFunc(p.Variable("RFunc")) {}
    levycore::ReportVariable RDataVcto, RChave, RDataLctoCtr, RDataFinal, RValorDebito, RPercMulta, RValorMulta,
        RPercJuros, RValorJuros, RValorTotal, RValorParcial, RFunc;
  };

  // The tax block open within a kind: its tax, heading and total.
  struct BlocoImposto {
    bool Aberto = false;
    int CodigoImposto = 0;
    int VariacaoImposto = 0;
    std::string Titulo;
    TRecTotalDebito Total;
  };

  std::string MontarSqlDebitos(Kind kind) const;
  std::string MontarOrdemDebitos(Kind kind) const;
  TnClientDataSet& CarregarDebitos(Kind kind, ReusableQuery& query);
  void ImprimirDebitos(Kind kind, ReusableQuery& query);
  void ImprimirDebito(Kind kind, TnClientDataSet& query, levycore::PaidLookup& pagamentos, BlocoImposto& bloco,
                      TRecTotalDebito& totalKind, const std::string& textoErro);
  void ImprimirFuncionariosDeclarados(TRecTotalDebito& totalKind);
  bool DebitoComQuota(Kind kind, TnClientDataSet& query) const;
  TDateTime VencimentoPrimeiraQuota(TnClientDataSet& query);
  void ConfigurarColunasMultaJuros();
  void ImprimirLinhaEmBranco();
  void ImprimirTotal(const std::string& text, const TRecTotalDebito& total);
  void LiberarConsultas();

  // The kind queries, kept for the whole run and released in this order.
  ReusableQuery curDebitoFed;
  ReusableQuery curDebitoEst;
  ReusableQuery curDebitoMun;
  ReusableQuery curDebitoSindEmp;
  ReusableQuery curDebitoSindFunc;
  ReusableQuery curDebitoSindTerc;
  ReusableQuery curGPSEmpresa;
  ReusableQuery curGPSFuncionario;
  ReusableQuery curFGTS;

  levycore::Periodo FPeriodo;
  TDateTime FDataBase;
  int FTipoFGTSFunc = 0;
  bool FCalcularJurosMulta = false;
  std::string FCodigoGrupoImposto;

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
  std::optional<levycore::StatementPrinter> FImpressao;
  std::optional<levycore::FineInterest> FMultaJuros;
  std::optional<levycore::TotalPrinter> FTotais;
  std::optional<VariaveisLinha> FLinha;
  std::unique_ptr<levycore::EstablishmentWalk> FEstabelecimentos;
};

}  // namespace plugins::OpenLeviesList
