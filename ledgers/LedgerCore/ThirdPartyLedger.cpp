#include "LedgerCore/ThirdPartyLedger.h"

namespace ledgers::core {

LedgerTerceiros::LedgerTerceiros(TnrwReport& report, TnClientDataSet* main, FonteLedgerTerceiros& fonte,
                                 TextosLedgerTerceiros textos)
    : report_(report),
      main_(main),
      fonte_(fonte),
      textos_(textos),
      quadro_(report),
      quebra_(report.GetParams().Param(textos.variavelQuebra)) {}

void LedgerTerceiros::Executar() {
  if (main_ == nullptr || !main_->Active()) return;
  const int registros = main_->RecordCount();
  support::ReusableQuery consulta;  // curGPSTerceiro
  int ixT_CodigoTerc = -1;
  int ixT_NomeTerc = -1;
  int ixT_ApelidoTerc = -1;
  int ixT_CpfTerc = -1;
  support::BindColumns(*main_, {{"CODIGOTERC", ixT_CodigoTerc},
                                {"NOMETERC", ixT_NomeTerc},
                                {"APELIDOTERC", ixT_ApelidoTerc},
                                {"CPFTERC", ixT_CpfTerc}});
  int registro = 0;
  Terceiro terceiro;
  main_->First();
  while (!main_->Eof()) {
    terceiro.codigo = main_->Fields(ixT_CodigoTerc).AsInteger();
    terceiro.codigoTexto = main_->Fields(ixT_CodigoTerc).AsString();
    terceiro.nome = main_->Fields(ixT_NomeTerc).AsString();
    terceiro.cpf = main_->Fields(ixT_CpfTerc).AsString();
    ImprimirTerceiro(consulta, terceiro);
    report_.CSLShowProgress(++registro, registros);
    main_->Next();
  }
}

void LedgerTerceiros::ImprimirTerceiro(support::ReusableQuery& consulta, const Terceiro& terceiro) {
  TnClientDataSet& ds = fonte_.Carregar(consulta, terceiro);
  const PosicoesImposto posicoes = PosicoesDe(ds, textos_.campoValor, true);
  if (ds.IsEmpty()) return;

  if (textos_.ajusteAntesCabecalho && !report_.CanPrintSection(kSecaoTerceiroAjuste)) report_.SetCSLIsPageEnd(true);
  quadro_.ImprimirTitulo(kSecaoTerceiroQuebra, quebra_, fonte_.Cabecalho(terceiro));
  ImprimirLinhaEmBranco();
  const LacoImposto laco{kSecaoTerceiroAjuste, kSecaoTerceiroTotal, true};
  const double total = ImprimirComSubtotais(
      quadro_, ds, posicoes, laco, [&] { fonte_.ImprimirDetalhe(ds); }, [this] { ImprimirLinhaEmBranco(); });
  quadro_.ImprimirTotal(kSecaoTerceiroTotal, textos_.totalTerceiro, total);
  if (report_.CanPrintSection(kSecaoTerceiroRodape)) report_.RepPrintSection(kSecaoTerceiroRodape);
}

}  // namespace ledgers::core
