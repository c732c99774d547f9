#include "AmendedNationalVoucher.h"

#include <array>

#include "VoucherCore/Mascaras.h"
#include "host/Rtl.h"
#include "host/ServiceCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/Texts.h"

namespace plugins::AmendedNationalVoucher {

namespace rtl = host::rtl;
namespace uicore = host::uicore;
using uicore::TField;
using uicore::TFieldType;

namespace {

// The check mark of each attached document: the option digit of pDocumentosAnexos and the form's label.
struct Anexo {
  std::string_view opcao;
  std::string_view etiqueta;
};
constexpr std::string_view kEtiCopiaDarf = "Eti_copiadarf";
constexpr std::string_view kEtiCopiaDarfSimples = "eti_copiadarfsimples";
constexpr std::array<Anexo, 4> kAnexos{{
    {"1", kEtiCopiaDarf},
    {"2", kEtiCopiaDarfSimples},
    {"3", "eti_procuracao"},
    {"4", "eti_outros"},
}};

// How the change rule tells a paid value from its correction.
enum class Comparacao { Texto, Data, Valor };

// One item of the voucher: the column as paid, the corrected column and the two report variables, DE first.
struct Item {
  std::string_view colunaDe;
  std::string_view colunaPara;
  std::string_view variavelDe;
  std::string_view variavelPara;
  Comparacao comparacao;
};

constexpr Item kPeriodo{"DATALCTOCTR", "PERIODOAPURACAO", "pPerApuracaoDE", "pPerApuracaoPARA", Comparacao::Data};
constexpr Item kInscricao{"INSCRFEDERALDE", "INSCRFEDERAL", "pInscrfederalDE", "pInscrfederalPARA", Comparacao::Texto};
// Revenue code, reference number, due date, principal, fine and interest, in the order both rules take them.
constexpr std::array<Item, 6> kItens{{
    {"CodigoimpostoDE", "CODIGOIMPOSTO", "pCodigoImpostoDE", "pCodigoImpostoPARA", Comparacao::Texto},
    {"NumerorefDE", "NUMEROREF", "pNumeroRefDE", "pNumeroRefPARA", Comparacao::Texto},
    {"DatavencimentoDE", "DATAVENCIMENTO", "pDatavencimentoDE", "pDatavencimentoPARA", Comparacao::Data},
    {"VALORREAL", "VALORPRINCIPAL", "pValorrealDE", "pValorprincipalPARA", Comparacao::Valor},
    {"PREVVALORMULTA", "VALORMULTA", "pPrevvalormultaDE", "pValormultaPARA", Comparacao::Valor},
    {"PREVVALORJUROS", "VALORJUROS", "pPrevvalorjurosDE", "pValorjurosPARA", Comparacao::Texto},
}};
// Simple-national items: the accumulated gross revenue, and the rate (its paid side has a column of its own).
constexpr Item kReceitaBruta{"BASECALCULOACUM", "RECEITABRUTAACUM", "pBasecalculoacumDE", "pReceitabrutaacumPARA",
                             Comparacao::Valor};
constexpr Item kAliquota{"ALIQUOTASF", "PERCENTUAL", "pAliquotasfDE", "pPercentualPARA", Comparacao::Valor};

constexpr std::string_view kMsgCpfInvalido = "CPF Inválido  ";

// A column's text as the form prints it: amounts as "#,##0.00", dates as dd/mm/yyyy, anything else as stored;
// nothing for a null value.
std::string Texto(const TField& campo) {
  if (campo.IsNull()) return {};
  if (campo.DataType() == TFieldType::ftFloat) return support::FormatarValor(campo.AsFloat());
  return campo.AsString();
}

// An amount to the cent: amounts are compared and tested for zero as the form prints them.
double Centavos(const TField& campo) { return uicore::RoundValor(campo.AsFloat(), 2); }

bool Iguais(const TField& de, const TField& para, Comparacao comparacao) {
  switch (comparacao) {
    case Comparacao::Data:
      return de.AsDateTime() == para.AsDateTime();
    case Comparacao::Valor:
      return Centavos(de) == Centavos(para);
    case Comparacao::Texto:
      break;
  }
  return de.AsString() == para.AsString();
}

// The establishment's address: street, number, complement, district, city/state and CEP.
std::string Endereco(uicore::TnClientDataSet& d) {
  auto texto = [&d](std::string_view coluna) { return rtl::Trim(d.FieldByName(coluna).AsString()); };
  std::string endereco = rtl::Trim(texto("DESCRTIPOLOGRAD") + " " + texto("ENDERECOESTAB"));
  if (!d.FieldByName("NUMENDERESTAB").IsNull()) endereco += ", " + texto("NUMENDERESTAB");
  endereco += uicore::TemDados(" - ", texto("COMPLENDERESTAB"), "");
  endereco += uicore::TemDados(" - ", texto("BAIRROENDERESTAB"), "");
  endereco += uicore::TemDados(" - ", texto("NOMEMUNIC"), "") + uicore::TemDados("/", texto("SIGLAESTADO"), "");
  endereco += uicore::TemDados(" - CEP ", host::servicecore::FormatarCEP(texto("CEPENDERESTAB")), "");
  return endereco;
}

// A CPF that checks and is not all zeros ("000.000.000-00" cleans to "00000000000").
bool CpfValido(std::string_view texto) {
  const std::string limpo = uicore::LimparStrToInteger(texto, "0");
  return uicore::ValidarCPF(limpo, false) && rtl::StrToInt64Def(limpo, 0) != 0;
}

}  // namespace

TAmendedNationalVoucher::TAmendedNationalVoucher(TnrwReport& report) : TnrwBaseDll(report) {}
TAmendedNationalVoucher::~TAmendedNationalVoucher() = default;

std::string TAmendedNationalVoucher::Versao() { return "[versao: 1.0.0.0]"; }

void TAmendedNationalVoucher::DoParamChange(TObject*, TnpqParamItem&) {}
void TAmendedNationalVoucher::DoParamEnter(TObject*, TnpqParamItem&) {}

// The CPF typed on the screen is checked when its field is left; an invalid one is listed, never refused.
void TAmendedNationalVoucher::DoParamExit(TObject*, TnpqParamItem& item) {
  if (!rtl::SameText(item.Name(), "pCPF")) return;
  const auto* controle = Report().GetParams().EdFindFieldControl("pCPF");
  const std::string texto = controle != nullptr ? controle->GetAsString() : item.GetAsString();
  if (!CpfValido(texto)) Report().MsgMensagem(0, std::string(kMsgCpfInvalido) + texto);
}

bool TAmendedNationalVoucher::VerificarOpcao(std::string_view opcao) {
  return rtl::AnsiContainsText(RepParam("pDocumentosAnexos"), opcao);
}

void TAmendedNationalVoucher::ImprimirInterno() {
  auto* dados = MainDataSet;
  if (dados == nullptr || dados->IsEmpty()) return;
  for (const auto& anexo : kAnexos) Report().LabelByName(anexo.etiqueta).SetVisible(VerificarOpcao(anexo.opcao));
  const bool copiaSimples = Report().LabelByName(kEtiCopiaDarfSimples).GetVisible();
  const bool copiaAnexada = Report().LabelByName(kEtiCopiaDarf).GetVisible() || copiaSimples;

  const int total = dados->RecordCount();
  int contador = 0;
  for (dados->First(); !dados->Eof(); dados->Next()) {
    ImprimirLinha(copiaAnexada, copiaSimples);
    ++contador;
    Report().CSLShowProgress(contador, total);
  }
}

void TAmendedNationalVoucher::ImprimirLinha(bool copiaAnexada, bool copiaSimples) {
  auto& dados = *MainDataSet;
  Report().GetParams().SetValues("pControleCustoEmpresa", dados.FieldByName("CodigoEmpresa").AsString());
  // Whose request it is: the establishment that paid the voucher.
  RepParam("pNomeContribuinte", dados.FieldByName("NOMEESTAB").AsString());
  RepParam("pInscrContribuinte", vouchers::core::InscricaoFormatada(dados.FieldByName("InscrFederalEstab").AsString(),
                                                                    dados.FieldByName("TipoInscrEstab").AsInteger()));
  RepParam("pEnderecoContribuinte", Endereco(dados));
  // A paid voucher whose total was not kept (none or zero) was paid for the debit's amount.
  const auto& totalDocumento = dados.FieldByName("Valortotaldocumento");
  RepParam("pValortotaldocumento",
           Centavos(totalDocumento) == 0 ? Texto(dados.FieldByName("VALORDEBITO")) : Texto(totalDocumento));
  if (copiaAnexada) {
    RegraCopia(copiaSimples);
  } else {
    RegraAlteracao();
  }
  RepPrintSection(8);
}

// With a copy of the voucher attached, every corrected item that is filled in is shown beside its paid value.
void TAmendedNationalVoucher::RegraCopia(bool copiaSimples) {
  auto& dados = *MainDataSet;
  auto vazio = [&dados](std::string_view coluna) { return Texto(dados.FieldByName(coluna)).empty(); };
  auto atribuirPreenchido = [&](const Item& item) {
    if (vazio(item.colunaPara)) {
      LimparParDePara(item.variavelDe, item.variavelPara);
    } else {
      AtribuirParDePara(item.colunaDe, item.colunaPara, item.variavelDe, item.variavelPara);
    }
  };

  if (dados.FieldByName(kPeriodo.colunaPara).AsDateTime().IsZero()) {
    LimparParDePara(kPeriodo.variavelDe, kPeriodo.variavelPara);
  } else {
    AtribuirParDePara(kPeriodo.colunaDe, kPeriodo.colunaPara, kPeriodo.variavelDe, kPeriodo.variavelPara);
  }
  if (vazio(kInscricao.colunaPara)) {
    LimparParDePara(kInscricao.variavelDe, kInscricao.variavelPara);
  } else {
    AtribuirInscricaoDePara();
  }
  for (const auto& item : kItens) atribuirPreenchido(item);
  LimparParDePara(kReceitaBruta.variavelDe, kReceitaBruta.variavelPara);
  LimparParDePara(kAliquota.variavelDe, kAliquota.variavelPara);
  if (!copiaSimples) return;
  atribuirPreenchido(kReceitaBruta);
  if (vazio(kAliquota.colunaPara)) {
    LimparParDePara(kAliquota.variavelDe, kAliquota.variavelPara);
  } else {
    AtribuirAliquotaDePara();
  }
}

// Without a copy, only the items whose paid and corrected values differ are shown.
void TAmendedNationalVoucher::RegraAlteracao() {
  auto& dados = *MainDataSet;
  auto iguais = [&dados](const Item& item) {
    return Iguais(dados.FieldByName(item.colunaDe), dados.FieldByName(item.colunaPara), item.comparacao);
  };
  LimparParDePara(kReceitaBruta.variavelDe, kReceitaBruta.variavelPara);
  LimparParDePara(kAliquota.variavelDe, kAliquota.variavelPara);
  if (iguais(kPeriodo)) {
    LimparParDePara(kPeriodo.variavelDe, kPeriodo.variavelPara);
  } else {
    AtribuirParDePara(kPeriodo.colunaDe, kPeriodo.colunaPara, kPeriodo.variavelDe, kPeriodo.variavelPara);
  }
  if (iguais(kInscricao)) {
    LimparParDePara(kInscricao.variavelDe, kInscricao.variavelPara);
  } else {
    AtribuirInscricaoDePara();
  }
  for (const auto& item : kItens) {
    if (iguais(item)) {
      LimparParDePara(item.variavelDe, item.variavelPara);
    } else {
      AtribuirParDePara(item.colunaDe, item.colunaPara, item.variavelDe, item.variavelPara);
    }
  }
}

void TAmendedNationalVoucher::AtribuirParDePara(std::string_view colunaDe, std::string_view colunaPara,
                                                std::string_view variavelDe, std::string_view variavelPara) {
  auto& dados = *MainDataSet;
  RepParam(variavelDe, Texto(dados.FieldByName(colunaDe)));
  RepParam(variavelPara, Texto(dados.FieldByName(colunaPara)));
}

void TAmendedNationalVoucher::LimparParDePara(std::string_view variavel1, std::string_view variavel2) {
  RepParam(variavel1, "");
  RepParam(variavel2, "");
}

// The inscription pair is printed, masked, only for a corrected inscription that checks (a CPF when its type is 1,
// else a CNPJ).
void TAmendedNationalVoucher::AtribuirInscricaoDePara() {
  auto& dados = *MainDataSet;
  const std::string para = dados.FieldByName(kInscricao.colunaPara).AsString();
  const bool valida =
      dados.FieldByName("TipoInscrPARA").AsString() == "1" ? CpfValido(para) : uicore::ValidarCNPJ(para, false);
  if (valida) {
    RepParam(kInscricao.variavelDe,
             vouchers::core::InscricaoFormatada(dados.FieldByName(kInscricao.colunaDe).AsString(), 0));
    RepParam(kInscricao.variavelPara,
             vouchers::core::InscricaoFormatada(para, dados.FieldByName("TipoInscrPARA").AsString() == "1" ? 1 : 2));
  } else {
    LimparParDePara(kInscricao.variavelDe, kInscricao.variavelPara);
  }
}

// The paid rate comes from its own column when the dataset has one; the accumulated revenue is no rate, so without
// that column the paid side stays empty.
void TAmendedNationalVoucher::AtribuirAliquotaDePara() {
  auto& dados = *MainDataSet;
  const auto* de = dados.FindField(kAliquota.colunaDe);
  RepParam(kAliquota.variavelDe, de != nullptr ? Texto(*de) : std::string());
  RepParam(kAliquota.variavelPara, Texto(dados.FieldByName(kAliquota.colunaPara)));
}

}  // namespace plugins::AmendedNationalVoucher
