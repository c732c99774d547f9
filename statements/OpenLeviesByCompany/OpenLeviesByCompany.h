// Statement of taxes payable by company: for each tax group and, within it, each debit kind, the registered debits
// of the period of every selected company and establishment that are not fully paid, one block per company and
// establishment, with the amount already paid and, when asked, fine and interest to a base date; establishment
// totals on request, a total per tax group and a grand total. The FGTS amounts declared per employee follow each
// company's FGTS debits.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "KindStatements.h"
#include "LevyCore/Debit.h"
#include "LevyCore/Groups.h"
#include "LevyCore/Statement.h"
#include "host/PrintFrameLib.h"
#include "support/LedgerKind.h"
#include "support/Query.h"

namespace plugins::OpenLeviesByCompany {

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

class TOpenLeviesByCompany final : public TnrwBaseDll, private levycore::TaxGroupSteps {
public:
  explicit TOpenLeviesByCompany(TnrwReport& report);
  ~TOpenLeviesByCompany() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

private:
  // The variables of a debit line, a company heading and an employee line.
  struct VariaveisLinha {
    explicit VariaveisLinha(const levycore::StatementPrinter& p)
        : RChave(p.Variable("RChave")),
          RPeriodoApuracao(p.Variable("RPeriodoApuracao")),
          RDataVcto(p.Variable("RDataVcto")),
          RObservacao(p.Variable("RObservacao")),
          RValorDebito(p.Variable("RValorDebito")),
          Rvalorparcial(p.Variable("Rvalorparcial")),
          MultaJuros(p),
          REmpresa(p.Variable("REmpresa")),
          RTexto(p.Variable("RTexto")) {}
    levycore::ReportVariable RChave, RPeriodoApuracao, RDataVcto, RObservacao, RValorDebito, Rvalorparcial;
    levycore::VariaveisMultaJuros MultaJuros;
    levycore::ReportVariable REmpresa, RTexto;
  };

  // The company and establishment block open within a kind: its key, heading and establishment total.
  struct BlocoFilial {
    bool Aberto = false;
    int CodigoEmpresa = 0;
    int CodigoEstab = 0;
    std::string Cabecalho;
    TRecTotalDebito TotalEstab;
  };

  // What this statement prints at each point of the tax-group walk.
  void ImprimirGrupo() override;
  void CabecalhoGrupo() override;
  void TotalGrupo() override;

  std::string MontarSqlDebitos(const KindStatement& tipo) const;
  TnClientDataSet& CarregarDebitos(const KindStatement& tipo, ReusableQuery& query);
  void ImprimirDebitos(const KindStatement& tipo, ReusableQuery& query);
  void ImprimirDebito(const KindStatement& tipo, TnClientDataSet& query, levycore::PaidLookup& pagamentos,
                      BlocoFilial& bloco);
  void FecharBloco(Kind kind, BlocoFilial& bloco);
  void ImprimirFuncionariosDeclarados(int codigoEmpresa, int codigoEstab, TDateTime de, TDateTime ate,
                                      BlocoFilial& bloco);
  std::string PeriodoApuracao(TnClientDataSet& query) const;
  static bool TotalPositivo(const TRecTotalDebito& total);
  void ImprimirTexto(std::string_view text);
  void ImprimirLinhaEmBranco();
  void ImprimirTotal(const std::string& text, const TRecTotalDebito& total);

  // The kind queries curDebitoFed ... curFGTS, one slot per row of kTiposDebito, kept for the whole run.
  support::KindQueries FConsultas{kTiposDebito};

  levycore::ParametrosDebitos FParametros;
  std::string FDescrImposto;
  std::string FCodigoEmpresaFiltro;
  std::string FCodigoEstabFiltro;
  int FTipoFGTSFunc = 0;
  int FFuncionariosDeclarados = 0;
  bool FTotalizarEstab = false;
  TRecTotalDebito FTotalGrupo;
  TRecTotalDebito FTotalGeral;
  // The companies and establishments whose declared employees were printed: once per run, whatever the groups.
  std::set<std::pair<int, int>> FFuncionariosImpressos;

  int ixChaveDebito = -1;
  int ixCodigoEmpresa = -1;
  int ixCodigoEstab = -1;
  int ixDataVencimento = -1;
  int ixDataLctoCTR = -1;
  int ixDataFinal = -1;
  int ixValorDebito = -1;
  int ixObservDebito = -1;
  int ixCodigoImposto = -1;
  int ixVariacaoImposto = -1;

  // What a run prints with; they live from the parameter checks to the clean-up.
  std::optional<levycore::Impressao> FImpressao;
  std::optional<VariaveisLinha> FLinha;
  std::optional<levycore::EstablishmentLookup> FEstabelecimentos;
  std::unique_ptr<levycore::TaxGroupWalk> FGrupos;
};

}  // namespace plugins::OpenLeviesByCompany
