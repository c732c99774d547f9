// Statement of taxes paid by establishment: for each establishment of the main dataset and each debit kind, the
// payments of the period joined to the debits they settle, with the fine and interest paid and their percentages of
// the amount; totals per tax group, kind, establishment and company.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "KindStatements.h"
#include "LevyCore/Credit.h"
#include "LevyCore/Debit.h"
#include "LevyCore/Statement.h"
#include "host/PrintFrameLib.h"
#include "support/EstablishmentWalk.h"
#include "support/LedgerKind.h"
#include "support/Query.h"

namespace plugins::SettledLeviesList {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwBaseDll;
using host::printframe::TnrwReport;
using host::rtl::TObject;
using host::uicore::TnClientDataSet;
using levycore::TRecTotalCredito;
using support::KindStatement;
using support::ReusableQuery;

class TSettledLeviesList final : public TnrwBaseDll, private support::EstablishmentSteps {
public:
  explicit TSettledLeviesList(TnrwReport& report);
  ~TSettledLeviesList() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamChange(TObject* sender, TnpqParamItem& item) override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

private:
  // What this statement prints at each point of the establishment walk.
  void InicioEstab() override;
  void ImprimirEstab() override;
  void Filial() override;
  void TotalFilial() override;
  void TotalEmpresa() override;
  void EntreFiliais() override;

  std::string MontarSqlCreditos(const KindStatement& tipo) const;
  std::string MontarOrdemCreditos(const KindStatement& tipo) const;
  TnClientDataSet& CarregarCreditos(const KindStatement& tipo, ReusableQuery& query);
  void ImprimirCreditos(const KindStatement& tipo, ReusableQuery& query);
  void ImprimirLinhaEmBranco();
  void ImprimirTotal(const std::string& text, const TRecTotalCredito& total);

  // The kind queries curCreditoFed ... curFGTS, one slot per row of kTiposCredito, kept for the whole run and
  // released in that order.
  support::KindQueries FConsultas{kTiposCredito};

  levycore::Periodo FPeriodo;
  std::string FCodigoGrupoImposto;
  // Positions of the columns of the kind query last opened or refreshed.
  levycore::CreditColumns FColunas;

  TRecTotalCredito FTotalEmpresa;
  TRecTotalCredito FTotalEstab;

  // What a run prints with; they live from the parameter checks to the clean-up.
  std::optional<levycore::CreditPrinters> FImpressao;
  std::unique_ptr<support::EstablishmentWalk> FEstabelecimentos;
};

}  // namespace plugins::SettledLeviesList
