/*
 * Prints, per establishment of the main dataset, the payments of each debit kind in kTiposCredito
 * order, with subtotals per tax group and kind and totals per establishment and company.
 * ImprimirInterno reads the period and the tax group, builds the printers and an
 * EstablishmentWalk, zeroes the company total and runs the walk with this object as its steps. The
 * walk calls InicioEstab, ImprimirEstab, Filial, TotalFilial, EntreFiliais and TotalEmpresa.
 * ImprimirCreditos loads each kind through its slot in FConsultas, which keeps the statement for
 * the whole run, and adds every payment into the kind, establishment and company totals.
 */
#include "SettledLeviesList.h"

#include "LevyCore/Walk.h"
#include "host/UiCoreLib.h"
#include "support/Cobertura.h"
#include "support/ScopeExit.h"

namespace plugins::SettledLeviesList {

using namespace host;

namespace {

// Sections of the report definition.
constexpr int kSecaoTexto = 10;
constexpr int kSecaoCredito = 11;
// Section numbers of the report definition for text, payment lines and totals, read back by the
// tests as 10, 11 and 12.
constexpr int kSecaoTotal = 12;

}  // namespace

TSettledLeviesList::TSettledLeviesList(TnrwReport& report) : TnrwBaseDll(report) {}
TSettledLeviesList::~TSettledLeviesList() = default;

std::string TSettledLeviesList::Versao() { return "[versao: 1.1.27.0]"; }

void TSettledLeviesList::DoParamChange(TObject*, TnpqParamItem&) {}
void TSettledLeviesList::DoParamEnter(TObject*, TnpqParamItem&) {}
void TSettledLeviesList::DoParamExit(TObject*, TnpqParamItem&) {}

void TSettledLeviesList::ImprimirInterno() {
  if (MainDataSet->IsEmpty()) return;
  auto& params = Report().GetParams();
  FPeriodo = levycore::LerPeriodo(params);
  support::InformarCobertura(Report(), {support::kPorFimPeriodo, support::kPorPagamento}, false);
  FCodigoGrupoImposto = levycore::ParamTexto(params, "pCodigoGrupoImposto");

  // On every way out: the kind queries first, then the header printer and its handler.
  support::ScopeExit limpeza([this] {
    FConsultas.Release();
    FEstabelecimentos.reset();
    FImpressao.reset();
  });
  FImpressao.emplace(Report(), kSecaoTexto, kSecaoCredito, kSecaoTotal);
  // Trimmed before use. The walk's flag is true when StrToIntDef yields 0, which covers empty,
  // non-numeric or zero text; in the tests, pCodigoEstab 2 prints that establishment alone.
  const std::string codigoEstab = rtl::Trim(RepParam("pCodigoEstab"));
  FEstabelecimentos = std::make_unique<support::EstablishmentWalk>(Report(), MainDataSet, *this,
                                                                   rtl::StrToIntDef(codigoEstab, 0) == 0, codigoEstab);

  // Zeroed before the walk; TotalEmpresa zeroes it again after printing, so the next company
  // starts from zero.
  levycore::ZerarTotal(FTotalEmpresa);
  FEstabelecimentos->Run(*this);
}

// Each establishment's total starts from zero; ImprimirCreditos adds to it and TotalFilial prints
// it.
void TSettledLeviesList::InicioEstab() { levycore::ZerarTotal(FTotalEstab); }

void TSettledLeviesList::ImprimirEstab() {
  // One index serves both as the row of kTiposCredito and as the slot of FConsultas, so kinds
  // print in the array's order.
  for (std::size_t slot = 0; slot < std::size(kTiposCredito); ++slot)
    ImprimirCreditos(kTiposCredito[slot], FConsultas[slot]);
}

void TSettledLeviesList::Filial() { levycore::ImprimirFilial(FImpressao->Texto, *FEstabelecimentos); }

void TSettledLeviesList::TotalFilial() { ImprimirTotal(levycore::TextoTotalFilial(*FEstabelecimentos), FTotalEstab); }

void TSettledLeviesList::TotalEmpresa() {
  ImprimirTotal(std::string(levycore::kTextoTotalEmpresa), FTotalEmpresa);
  // Reset after printing so that totals do not carry from one company into the next.
  levycore::ZerarTotal(FTotalEmpresa);
}

void TSettledLeviesList::EntreFiliais() { ImprimirLinhaEmBranco(); }

void TSettledLeviesList::ImprimirLinhaEmBranco() { FImpressao->Texto.LinhaEmBranco(); }

void TSettledLeviesList::ImprimirTotal(const std::string& text, const TRecTotalCredito& total) {
  FImpressao->Totais.ImprimirTotal(text, total);
}

// Each kind's statement head is used unchanged; the conditions and the order are joined onto it in
// ComporCreditos.
std::string TSettledLeviesList::MontarSqlCreditos(const KindStatement& tipo) const { return std::string(tipo.sql); }

std::string TSettledLeviesList::MontarOrdemCreditos(const KindStatement&) const { return std::string(kSqlOrdem); }

TnClientDataSet& TSettledLeviesList::CarregarCreditos(const KindStatement& tipo, ReusableQuery& query) {
  auto& ds = query.Load(
      [&] {
        // Starts empty because ComporCreditos puts these conditions into each part of the union,
        // after the kind's selection.
        levycore::StatementBuilder condicoes({});
        condicoes.AddDateCondition(FPeriodo, kSqlPorDataFinal, kSqlPorPagamento)
            .AddGroupCondition(kSqlGrupoImposto, FCodigoGrupoImposto);
        return ComporCreditos(MontarSqlCreditos(tipo), tipo.selection, condicoes.Text(), MontarOrdemCreditos(tipo));
      },
      rtl::VarArrayOf({FEstabelecimentos->CodigoEmpresa(), FEstabelecimentos->CodigoEstab(), FPeriodo.DataInicial,
                       FPeriodo.DataFinal}));
  FColunas.Bind(ds);
  return ds;
}

void TSettledLeviesList::ImprimirCreditos(const KindStatement& tipo, ReusableQuery& query) {
  auto& ds = CarregarCreditos(tipo, query);
  // A kind with no payments prints nothing, not even the establishment heading.
  if (ds.IsEmpty()) return;
  const std::string caption(tipo.caption);
  // Called before each kind that has payments; the transcripts show the establishment heading only
  // once, before its first printed kind.
  FEstabelecimentos->ImprimirFilial();
  // Kinds 1 to 3 are headed by their number, the others by the tax group of their first payment.
  const int numero = static_cast<int>(tipo.kind);
  FImpressao->Texto.Texto(numero >= 4 ? "GRUPO: " + ds.Fields(FColunas.ixCODIGOGRUPOIMPOSTO).AsString() + " " +
                                            rtl::AnsiUpperCase(caption)
                                      : "GRUPO: " + rtl::IntToStr(numero) + "." + rtl::AnsiUpperCase(caption));
  ImprimirLinhaEmBranco();

  TRecTotalCredito totalKind;
  // Each payment is added into all three totals at once: the kind's, the establishment's and the
  // company's.
  FImpressao->Pagamentos.ImprimirPagamentos(ds, FColunas, {&totalKind, &FTotalEstab, &FTotalEmpresa});
  ImprimirTotal("*** Total dos Débitos " + caption, totalKind);
  ImprimirLinhaEmBranco();
  // Reached only after a kind has printed; in the tests, establishments without payments get no
  // heading and no total.
  FEstabelecimentos->MarcarImpresso();
}

}  // namespace plugins::SettledLeviesList
