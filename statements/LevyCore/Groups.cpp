#include "LevyCore/Groups.h"

#include "host/DataCoreLib.h"
#include "host/LedgerCoreLib.h"
#include "support/Texts.h"

namespace levycore {

using namespace host;

namespace {
constexpr std::string_view kIndiceEstab = "CODIGOEMPRESA;CODIGOESTAB";
}  // namespace

void QuebrarPaginaSeNaoCouber(TnrwReport& report, int section, bool unlessPending) {
  if (report.CanPrintSection(section)) return;
  if (unlessPending && report.GetCSLIsPageEnd()) return;
  report.SetCSLIsPageEnd(true);
}

// ---------------------------------------------------------------------------------------------------------------

EstablishmentLookup::EstablishmentLookup(TnClientDataSet& main) : main_(main) {
  support::BindColumns(main_, {{"CODIGOEMPRESA", ixEMP_CodigoEmpresa},
                               {"CODIGOESTAB", ixEMP_CodigoEstab},
                               {"NOMEESTAB", ixEMP_NomeEstab},
                               {"APELIDOESTAB", ixEMP_ApelidoEstab}});
  if (!rtl::SameText(main_.GetIndexFieldNames(), kIndiceEstab)) main_.SetIndexFieldNames(kIndiceEstab);
}

std::string EstablishmentLookup::DescricaoFilial(int codigoEmpresa, int codigoEstab, Codigo codigo) {
  if (!main_.FindKey({codigoEmpresa, codigoEstab})) return {};
  const int shown = codigo == Codigo::Empresa ? codigoEmpresa : codigoEstab;
  return support::FormatarCodigo(shown) + "  " + main_.Fields(ixEMP_NomeEstab).AsString() + " - " +
         main_.Fields(ixEMP_ApelidoEstab).AsString();
}

// ---------------------------------------------------------------------------------------------------------------

TaxGroupWalk::TaxGroupWalk(TnrwReport& report, const Layout& layout, std::string_view grupos)
    : report_(report), layout_(layout) {
  std::string sql(layout_.lista.select);
  if (const std::string texto = rtl::Trim(grupos); !texto.empty()) {
    sql += " where ";
    sql += ledgercore::MontarLikeInclusion(layout_.lista.column, texto, false);
  }
  sql += layout_.lista.order;
  curImpostoGrupo = support::Open(sql, rtl::Null, support::sqloptions::kList);
  support::BindColumns(*curImpostoGrupo, {{"CODIGOGRUPOIMPOSTO", ixIMP_CodigoGrupoImposto},
                                          {"DESCRGRUPOIMPOSTO", ixIMP_DescrGrupoImposto}});
}

TaxGroupWalk::~TaxGroupWalk() { datacore::DestruirSQL(curImpostoGrupo); }

void TaxGroupWalk::Run(TaxGroupSteps& steps) {
  steps_ = &steps;
  const int count = curImpostoGrupo->RecordCount();
  int i = 0;
  for (curImpostoGrupo->First(); !curImpostoGrupo->Eof(); curImpostoGrupo->Next()) {
    ++i;
    if (layout_.progressFirst) report_.CSLShowProgress(i, count);
    FGrupoImpresso = false;
    FCodigoGrupoImposto = curImpostoGrupo->Fields(ixIMP_CodigoGrupoImposto).AsString();
    steps.ImprimirGrupo();
    if (FGrupoImpresso) {
      FAlgumGrupoImpresso = true;
      steps.TotalGrupo();
      ImprimirSeparador();
    }
    if (!layout_.progressFirst) report_.CSLShowProgress(i, count);
  }
  steps_ = nullptr;
}

std::string TaxGroupWalk::DescrGrupo() const { return curImpostoGrupo->Fields(ixIMP_DescrGrupoImposto).AsString(); }

void TaxGroupWalk::AbrirGrupo() {
  if (FGrupoImpresso) return;
  QuebrarPaginaSeNaoCouber(report_, layout_.fitSection, true);
  FGrupoImpresso = true;
  if (steps_ != nullptr) steps_->CabecalhoGrupo();
}

void TaxGroupWalk::ImprimirSeparador() {
  if (report_.CanPrintSection(layout_.separatorFitSection)) report_.RepPrintSection(layout_.separatorSection);
}

// ---------------------------------------------------------------------------------------------------------------

ThirdPartyWalk::ThirdPartyWalk(TnrwReport& report, TnClientDataSet& main) : report_(report), main_(main) {
  support::BindColumns(
      main_,
      {{"CODIGOTERC", ixCODIGOTERC}, {"NOMETERC", ixNOMETERC}, {"APELIDOTERC", ixAPELIDOTERC}, {"CPFTERC", ixCPFTERC}});
}

ThirdPartyWalk::~ThirdPartyWalk() = default;

void ThirdPartyWalk::Run(ThirdPartySteps& steps) {
  const int count = main_.RecordCount();
  int i = 0;
  for (main_.First(); !main_.Eof(); main_.Next()) {
    FTerceiro = main_.Fields(ixCODIGOTERC).AsInteger();
    steps.ImprimirTerceiro();
    report_.CSLShowProgress(++i, count);
  }
}

std::string ThirdPartyWalk::TextoTerceiro() const {
  return main_.Fields(ixCODIGOTERC).AsString() + "  " + main_.Fields(ixNOMETERC).AsString();
}

void ThirdPartyWalk::ImprimirCabecalho(StatementPrinter& printer, Cpf cpf) const {
  std::string texto = "GPS - Terceiro: " + TextoTerceiro();
  const std::string numero = main_.Fields(ixCPFTERC).AsString();
  if (cpf == Cpf::Sempre || !numero.empty()) texto += "    CPF: " + numero;
  printer.Texto(texto);
  printer.LinhaEmBranco();
}

TnClientDataSet& ThirdPartyWalk::Carregar(const std::function<std::string()>& sql, const Variant& values,
                                          support::SqlOptions options) {
  return query_.Load(sql, values, options);
}

}  // namespace levycore
