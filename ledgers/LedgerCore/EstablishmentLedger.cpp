#include "LedgerCore/EstablishmentLedger.h"

#include "host/ServiceCoreLib.h"

namespace ledgers::core {

namespace datacore = host::datacore;
namespace rtl = host::rtl;

LedgerFiliais::LedgerFiliais(const rtl::TObject& dono, TnrwReport& report, TnClientDataSet* main,
                             FonteLedgerFiliais& fonte, TextosLedgerFiliais textos, OpcoesLedgerFiliais opcoes)
    : dono_(dono),
      report_(report),
      fonte_(fonte),
      textos_(textos),
      opcoes_(std::move(opcoes)),
      quadro_(report),
      main_(main) {}

LedgerFiliais::~LedgerFiliais() = default;

int LedgerFiliais::CodigoEmpresa() { return main_->Fields(ixE_CodigoEmpresa).AsInteger(); }
int LedgerFiliais::CodigoEstab() { return main_->Fields(ixE_CodigoEstab).AsInteger(); }

void LedgerFiliais::DoAfterSection(TnrwReport& sender, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho(&sender);
}

void LedgerFiliais::ImprimirLinhaEmBranco() { quadro_.ImprimirLinhaEmBranco(kSecaoQuebra, quadro_.RQuebra()); }
void LedgerFiliais::ImprimirRegua() { quadro_.ImprimirRegua(kSecaoQuebra, quadro_.RQuebra()); }

void LedgerFiliais::Executar() {
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(report_, false, false, false, false, false,
                                                      std::array<std::uint8_t, 2>{8, 8}, 9, 1, 1, opcoes_.codigoEstab,
                                                      "", false);
  // From here on the header, the queries and the hook are released on every path, in this order.
  struct Limpeza {
    LedgerFiliais& l;
    ~Limpeza() {
      l.FCabecalho.reset();
      for (auto& consulta : l.FConsultas) datacore::DestruirSQL(consulta);
      l.report_.OnAfterSection.Clear();
    }
  } limpeza{*this};
  report_.OnAfterSection.Set(&dono_, [this](TnrwReport& sender, int section) { DoAfterSection(sender, section); });

  if (main_ == nullptr || !main_->Active()) return;
  const int registros = main_->RecordCount();
  int registro = 0;
  ixE_CodigoEmpresa = main_->FieldByName("CODIGOEMPRESA").Index();
  ixE_CodigoEstab = main_->FieldByName("CODIGOESTAB").Index();
  ixE_ApelidoEstab = main_->FieldByName("APELIDOESTAB").Index();
  FOldCodigoEmpresa = -1;
  FOldCodigoEstab = -1;
  FTotalEmpresa = 0;
  FEmpresaImpresso = false;

  main_->First();
  while (!main_->Eof()) {
    FOldCodigoEmpresa = CodigoEmpresa();
    FCabecalho->Executar(FOldCodigoEmpresa);
    FTotalFilial = 0;
    FEstabImpresso = false;

    for (std::size_t i = 0; i < ledgerkind::kLedgerOrder.size(); ++i)
      ImprimirTipo(ledgerkind::kLedgerOrder[i], FConsultas[i]);

    if (FEstabImpresso) {
      ImprimirRegua();
      quadro_.ImprimirTotal(kSecaoTotal,
                            "*** Total da Filial  " + rtl::FormatFloat("0000", CodigoEstab()) + "  " +
                                main_->Fields(ixE_ApelidoEstab).AsString(),
                            FTotalFilial);
    }
    report_.CSLShowProgress(++registro, registros);

    main_->Next();
    if (FEmpresaImpresso && (main_->Eof() || CodigoEmpresa() != FOldCodigoEmpresa)) {
      quadro_.ImprimirTotal(kSecaoTotal, textos_.totalGeral, FTotalEmpresa);
      FEmpresaImpresso = false;
      ImprimirRegua();
    }
  }
}

void LedgerFiliais::ImprimirTipo(Kind kind, DataSetPtr& consulta) {
  if (fonte_.PularTipo(kind)) return;
  const int codigoEmpresa = CodigoEmpresa();
  const int codigoEstab = CodigoEstab();
  const rtl::Variant valores = fonte_.Valores(kind, codigoEmpresa, codigoEstab);
  if (!consulta) {
    consulta = datacore::ExecutarSQL(fonte_.MontarSql(kind), valores, false, true, -1, "", nullptr, true);
  } else {
    datacore::RefreshSQL(*consulta, valores, true);
  }
  TnClientDataSet& ds = *consulta;
  const bool subtotais = kind != Kind::Folha;
  const PosicoesImposto posicoes = PosicoesDe(ds, textos_.campoValor, subtotais);
  fonte_.GuardarIndicesCampos(kind, ds);
  if (ds.IsEmpty()) return;

  if (opcoes_.multiplaSelecaoFilial && !FEstabImpresso) {
    // From page 2 on each establishment begins on a new page; on page 1 they follow one another.
    if (!report_.GetCSLIsPageEnd() && report_.GetPageNo() > 1) report_.SetCSLIsPageEnd(true);
    quadro_.ImprimirTitulo(kSecaoQuebra, quadro_.RQuebra(),
                           "Filial: " + host::servicecore::CriarTextoItemEstab(*main_, true));
    ImprimirLinhaEmBranco();
    FOldCodigoEstab = codigoEstab;
    FOldCodigoEmpresa = codigoEmpresa;
  }

  if (!report_.CanPrintSection(kSecaoAjuste)) {
    report_.SetCSLIsPageEnd(true);
  } else if (FEstabImpresso) {
    ImprimirRegua();
  }
  const std::string_view titulo = fonte_.Titulo(kind);
  quadro_.ImprimirTitulo(kSecaoQuebra, quadro_.RQuebra(), titulo);
  ImprimirLinhaEmBranco();

  const LacoImposto laco{kSecaoAjuste, kSecaoTotal, subtotais};
  const double total = ImprimirComSubtotais(
      quadro_, ds, posicoes, laco, [&] { fonte_.ImprimirDetalhe(kind, ds); }, [this] { ImprimirLinhaEmBranco(); });

  FTotalEmpresa += total;
  FTotalFilial += total;
  std::string texto(textos_.totalTipo);
  texto += titulo;
  quadro_.ImprimirTotal(kSecaoTotal, texto, total);
  FEstabImpresso = true;
  FEmpresaImpresso = true;
}

}  // namespace ledgers::core
