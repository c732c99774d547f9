// Statement of taxes paid by tax group: for each tax group, kind after kind, the payments of the period of every
// selected company and establishment, with the establishment, the debit, the amount, the due and payment dates and the
// payment's observation; optional subtotals per establishment and a total per tax group.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "KindStatements.h"
#include "LevyCore/Debit.h"
#include "LevyCore/Groups.h"
#include "LevyCore/Statement.h"
#include "host/PrintFrameLib.h"
#include "support/LedgerKind.h"
#include "support/Query.h"

namespace plugins::SettledLeviesByCompany {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwBaseDll;
using host::printframe::TnrwReport;
using host::rtl::TObject;
using host::uicore::TnClientDataSet;
using support::KindStatement;
using support::ReusableQuery;

class TSettledLeviesByCompany final : public TnrwBaseDll, private levycore::TaxGroupSteps {
public:
  explicit TSettledLeviesByCompany(TnrwReport& report);
  ~TSettledLeviesByCompany() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamChange(TObject* sender, TnpqParamItem& item) override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

private:
  // The variables of a payment line, its observation and the total lines.
  struct Variaveis {
    explicit Variaveis(const levycore::StatementPrinter& p)
        : RTexto(p.Variable("RTexto")),
          REmpresa(p.Variable("REmpresa")),
          RChave(p.Variable("RChave")),
          RValorCredito(p.Variable("RValorCredito")),
          RDataVcto(p.Variable("RDataVcto")),
          RDataPgto(p.Variable("RDataPgto")),
          RObservacao(p.Variable("RObservacao")),
          RTexto2(p.Variable("RTexto2")) {}
    levycore::ReportVariable RTexto, REmpresa, RChave, RValorCredito, RDataVcto, RDataPgto, RObservacao, RTexto2;
  };

  // What this statement prints at each point of the tax-group walk.
  void ImprimirGrupo() override;
  void CabecalhoGrupo() override;
  void TotalGrupo() override;

  std::string MontarSqlCreditos(const KindStatement& tipo) const;
  TnClientDataSet& CarregarCreditos(const KindStatement& tipo, ReusableQuery& query);
  void ImprimirCreditos(const KindStatement& tipo, ReusableQuery& query);
  std::string DescricaoFilial(int codigoEmpresa, int codigoEstab);
  void ImprimirTexto(const std::string& text, const std::string& text2);
  void ImprimirLinhaEmBranco();
  void ImprimirTotal(const std::string& text, double valor);

  // The kind queries curCreditoFed ... curFGTS, one slot per row of kTiposCredito, kept for the whole run.
  support::KindQueries FConsultas{kTiposCredito};

  levycore::Periodo FPeriodo;
  std::string FCodigoEmpresa;  // inclusion texts of the companies and establishments
  std::string FCodigoEstab;
  std::string FDescrImposto;
  bool FTotalizarEstab = false;
  double FTotalGrupo = 0;

  int ixChaveDebito = -1;
  int ixCodigoEmpresa = -1;
  int ixCodigoEstab = -1;
  int ixDataVencimento = -1;
  int ixDataPagamento = -1;
  int ixValorCredito = -1;
  int ixObservCredito = -1;

  // What a run prints with; they live from the parameter checks to the clean-up.
  std::optional<levycore::StatementPrinter> FImpressao;
  std::optional<Variaveis> FVariaveis;
  std::optional<levycore::EstablishmentLookup> FEstabelecimentos;
  std::unique_ptr<levycore::TaxGroupWalk> FGrupos;
};

}  // namespace plugins::SettledLeviesByCompany
