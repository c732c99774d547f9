/*
 * Drives the establishment ledger. Executar builds the establishment walk and one reusable query
 * per kind slot, and publishes them through FEstabelecimentos and FConsultas. It then runs the
 * walk over this object and clears the pointers on exit. The methods below dereference those
 * pointers, so they work only while Executar runs. For each establishment, ImprimirTipo loads
 * every kind not skipped, prints it with subtotals, and adds its total to both the establishment
 * and company totals.
 */
#include "LedgerCore/EstablishmentLedger.h"

#include "host/ServiceCoreLib.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"

namespace ledgers::core {

namespace rtl = host::rtl;

EstablishmentLedger::EstablishmentLedger(const rtl::TObject& dono, TnrwReport& report, TnClientDataSet* main,
                                         EstablishmentLedgerSource& fonte, EstablishmentLedgerTexts textos,
                                         EstablishmentLedgerOptions opcoes)
    : dono_(dono),
      report_(report),
      fonte_(fonte),
      textos_(textos),
      opcoes_(std::move(opcoes)),
      quadro_(report),
      main_(main) {}

EstablishmentLedger::~EstablishmentLedger() = default;

// Blank lines and rulers both go through the break section and its RQuebra parameter.
void EstablishmentLedger::ImprimirLinhaEmBranco() { quadro_.ImprimirLinhaEmBranco(kSecaoQuebra, quadro_.RQuebra()); }
void EstablishmentLedger::ImprimirRegua() { quadro_.ImprimirRegua(kSecaoQuebra, quadro_.RQuebra()); }

void EstablishmentLedger::Executar() {
  // Released in reverse: the kind queries, then the header and its hook.
  support::EstablishmentWalk estabelecimentos(report_, main_, dono_, opcoes_.multiplaSelecaoFilial,
                                              opcoes_.codigoEstab);
  // One query per slot of the source's kind table; ImprimirEstab pairs them by slot index.
  support::KindQueries consultas(fonte_.Tipos());
  FEstabelecimentos = &estabelecimentos;
  FConsultas = &consultas;
  // The pointers are cleared however Executar leaves, exception included, so none keeps pointing
  // at these locals after they are destroyed.
  const support::ScopeExit fim([this] {
    FEstabelecimentos = nullptr;
    FConsultas = nullptr;
  });
  // The company total is reset once per run; the establishment total is reset in InicioEstab.
  FTotalEmpresa = 0;
  estabelecimentos.Run(*this);
}

void EstablishmentLedger::InicioEstab() { FTotalFilial = 0; }

void EstablishmentLedger::ImprimirEstab() {
  const support::KindTable tipos = fonte_.Tipos();
  for (std::size_t slot = 0; slot < tipos.size(); ++slot) ImprimirTipo(tipos[slot], (*FConsultas)[slot]);
}

// From page 2 on each establishment begins on a new page; on page 1 they follow one another.
void EstablishmentLedger::Filial() {
  // A page break is forced only when the current page has not already ended and page 1 is past.
  if (!report_.GetCSLIsPageEnd() && report_.GetPageNo() > 1) report_.SetCSLIsPageEnd(true);
  quadro_.ImprimirTitulo(kSecaoQuebra, quadro_.RQuebra(),
                         "Filial: " + host::servicecore::CriarTextoItemEstab(FEstabelecimentos->Main(), true));
  ImprimirLinhaEmBranco();
}

void EstablishmentLedger::TotalFilial() {
  ImprimirRegua();
  quadro_.ImprimirTotal(kSecaoTotal,
                        "*** Total da Filial  " + support::FormatarCodigo(FEstabelecimentos->CodigoEstab()) + "  " +
                            FEstabelecimentos->ApelidoEstab(),
                        FTotalFilial);
}

void EstablishmentLedger::TotalEmpresa() {
  quadro_.ImprimirTotal(kSecaoTotal, textos_.totalGeral, FTotalEmpresa);
  ImprimirRegua();
}

void EstablishmentLedger::ImprimirTipo(const KindStatement& tipo, support::ReusableQuery& consulta) {
  const Kind kind = tipo.kind;
  // A skipped kind neither loads nor prints, and adds nothing to the totals.
  if (fonte_.PularTipo(kind)) return;
  auto& walk = *FEstabelecimentos;
  // The source supplies both the SQL (through a callable, from the kind) and the parameter values
  // carrying the company and establishment codes.
  TnClientDataSet& ds = consulta.Load([&] { return fonte_.MontarSql(tipo); },
                                      fonte_.Valores(kind, walk.CodigoEmpresa(), walk.CodigoEstab()));
  // Per-tax subtotals, and the lookup of the tax fields they need, happen only for kinds whose
  // info has a tax.
  const bool subtotais = support::Info(kind).hasTax;
  const PosicoesImposto posicoes = PosicoesDe(ds, textos_.campoValor, subtotais);
  // Field indices are stored before the empty check, so they are set even when the kind has no
  // rows.
  fonte_.GuardarIndicesCampos(kind, ds);
  if (ds.IsEmpty()) return;

  // Reached only when the kind has rows.
  walk.ImprimirFilial();
  // If the adjustment section no longer fits, the page breaks. Otherwise a ruler separates this
  // kind from one already printed for the same establishment.
  if (!report_.CanPrintSection(kSecaoAjuste)) {
    report_.SetCSLIsPageEnd(true);
  } else if (walk.EstabImpresso()) {
    ImprimirRegua();
  }
  quadro_.ImprimirTitulo(kSecaoQuebra, quadro_.RQuebra(), tipo.caption);
  ImprimirLinhaEmBranco();

  const LacoImposto laco{kSecaoAjuste, kSecaoTotal, subtotais};
  const double total = ImprimirComSubtotais(
      quadro_, ds, posicoes, laco, [&] { fonte_.ImprimirDetalhe(kind, ds); }, [this] { ImprimirLinhaEmBranco(); });

  FTotalEmpresa += total;
  FTotalFilial += total;
  std::string texto(textos_.totalTipo);
  texto += tipo.caption;
  quadro_.ImprimirTotal(kSecaoTotal, texto, total);
  // Marks the establishment as printed, so the next kind printed for it gets a separating ruler.
  walk.MarcarImpresso();
}

}  // namespace ledgers::core
