// Texts, captions and names of the federal tax payment vouchers (DARF), kept once for every federal voucher
// plug-in.
#pragma once

#include <string_view>

namespace plugins::federal {

// ---------------------------------------------------------------------------------------------------------------
// Codes collected only through DCTFWeb from a cut-over on.
inline constexpr std::string_view kCodigosDCTFWeb = "|561|588|1889|3533|3562|610|473|";
// The message names the codes zero-padded to four digits, while kCodigosDCTFWeb keeps them
// unpadded between pipes; because that list also starts and ends with a pipe, searching it for a
// code wrapped in pipes, such as "|588|", matches only whole codes and never a shorter code inside
// a longer one.
inline constexpr std::string_view kMsgDCTFWebDarf =
    "Emissão da DARF para os códigos 0561/0588/1889/3533/3562/0610/0473 a partir da Competência 05/2023, deve ser "
    "feita exclusivamente na DCTFWeb.";

// Simplified national regime.
inline constexpr std::string_view kGrupoSimples = "1.91";

// ---------------------------------------------------------------------------------------------------------------
// Voucher texts.
inline constexpr std::string_view kObservacaoDARF =
    "É vedado o recolhimento de tributos administrados pela Secretaria da Receita Federal do Brasil (RFB) cujo "
    "valor total seja inferior a R$ 10,00. Ocorrendo tal situação, adicione esse valor ao tributo de mesmo código de "
    "períodos subseqüentes, até que o total seja igual ou superior a R$ 10,00.";
// Ends with a colon and a space, so text appended directly after it reads as a labelled line.
inline constexpr std::string_view kDomicilioTributario = "Domicílio Tributário do Contribuinte: ";
// The heading for the plain federal voucher; kTextoAcimaTituloSimples is the one for the
// simplified-regime voucher.
inline constexpr std::string_view kTextoAcimaTituloDARF = "Documento de Arrecadação de Receitas Federais";
inline constexpr std::string_view kTextoAcimaTituloSimples =
    "Documento de Arrecadação do Sistema Integrado de Pagamento de Impostos e Contribuições das Microempresas e "
    "Empresas de Pequeno Porte";
// Letters are spaced one by one, so trimming or reformatting this text would change how the
// heading prints.
inline constexpr std::string_view kTituloTextoCompl = "A T E N Ç Ã O";
// Reused as caption 11 in both caption arrays below, so a change here alters the last box of both
// forms at once.
inline constexpr std::string_view kAutenticacaoBancaria = "AUTENTICAÇÃO BANCÁRIA (Somente nas 1ª e 2ª vias)";

// Titles of the forms by tax group.
inline constexpr std::string_view kTituloDARF = "DARF";
// One title per tax group, each built as "DARF - " plus the group; kTituloDARF is the bare form of
// the same prefix.
inline constexpr std::string_view kTituloIRPJ = "DARF - IRPJ";
inline constexpr std::string_view kTituloIRRF = "DARF - IRRF";
inline constexpr std::string_view kTituloIPI = "DARF - IPI";
inline constexpr std::string_view kTituloCSLL = "DARF - CSLL";
inline constexpr std::string_view kTituloPIS = "DARF - PIS";
inline constexpr std::string_view kTituloCOFINS = "DARF - COFINS";
inline constexpr std::string_view kTituloCSRF = "DARF - CSRF";
inline constexpr std::string_view kTituloContribPrevid = "DARF - CONTRIB. PREVIDENCIÁRIA";
inline constexpr std::string_view kTituloSimples = "DARF - SIMPLES";

// Captions 1 to 11 of the boxes of the forms.
inline constexpr std::string_view kCaptionsDARF[11] = {
    "NOME/TELEFONE",      "PERÍODO DE APURAÇÃO",  "NÚMERO DO CPF OU CNPJ",
    "CÓDIGO DA RECEITA",  "NÚMERO DE REFERÊNCIA", "DATA DE VENCIMENTO",
    "VALOR DO PRINCIPAL", "VALOR DA MULTA",       "VALOR DOS JUROS E/OU ENCARGOS DL-1025/69",
    "VALOR TOTAL",        kAutenticacaoBancaria,
};
// Same eleven box positions as kCaptionsDARF, so an index picks the same box in either form. Boxes
// 1 to 4 and 7 to 11 keep their roles, with box 3 narrowed to a CNPJ only. Boxes 5 and 6 carry the
// accumulated gross revenue and the percentage where the plain form has the reference number and
// the due date.
inline constexpr std::string_view kCaptionsSimples[11] = {
    "NOME DA EMPRESA/TELEFONE",
    "PERÍODO DE APURAÇÃO",
    "NÚMERO DO CNPJ",
    "CÓDIGO DA RECEITA",
    "VALOR DA RECEITA BRUTA ACUMULADA",
    "PERCENTUAL",
    "VALOR DO PRINCIPAL",
    "VALOR DA MULTA",
    "VALOR DOS JUROS",
    "VALOR TOTAL",
    kAutenticacaoBancaria,
};

// Groups thousands and always keeps two decimal places, so a zero amount still prints with two
// decimals rather than blank.
inline constexpr std::string_view kFormatoValor = "#,##0.00";

// ---------------------------------------------------------------------------------------------------------------
// Fields of a voucher row of the host's federal voucher origin.
namespace campos {
// These are column names looked up in each voucher row; they must match the origin's columns as
// spelled.
inline constexpr std::string_view kCodigoEmpresa = "CODIGOEMPRESA";
// Box 1 of both forms is a name and a phone, so its value comes as two columns rather than one.
inline constexpr std::string_view kValor1Nome = "VALOR1NOME";
inline constexpr std::string_view kValor1Telefone = "VALOR1TELEFONE";
inline constexpr std::string_view kValor2 = "VALOR2";
inline constexpr std::string_view kValor3 = "VALOR3";
inline constexpr std::string_view kTipoInscr = "TIPOINSCR";
inline constexpr std::string_view kInscrFederal = "INSCRFEDERAL";
inline constexpr std::string_view kValor4 = "VALOR4";
inline constexpr std::string_view kCodigoImposto = "CODIGOIMPOSTO";
inline constexpr std::string_view kValor5 = "VALOR5";
inline constexpr std::string_view kValor6 = "VALOR6";
inline constexpr std::string_view kDataVencimento = "DATAVENCIMENTO";
inline constexpr std::string_view kValor7 = "VALOR7";
inline constexpr std::string_view kValor8 = "VALOR8";
inline constexpr std::string_view kValor9 = "VALOR9";
inline constexpr std::string_view kValor10 = "VALOR10";
inline constexpr std::string_view kObservacao = "OBSERVACAO";
inline constexpr std::string_view kTextoCompl0 = "TEXTOCOMPL0";
inline constexpr std::string_view kTextoCompl1 = "TEXTOCOMPL1";
inline constexpr std::string_view kTextoCompl2 = "TEXTOCOMPL2";
inline constexpr std::string_view kCodigoEstab = "CodigoEstab";
}  // namespace campos

// ---------------------------------------------------------------------------------------------------------------
// What a voucher run hands over to the layout with the voucher rows.
namespace entrega {
// Named with the same "p" prefix as the report's parameters.
inline constexpr std::string_view kReferencia = "pReferClientDataSet";
inline constexpr std::string_view kAction = "Action";
inline constexpr std::string_view kInscrFederal = "InscrFederal";
inline constexpr std::string_view kCodigoUsuario = "CodigoUsuario";
inline constexpr std::string_view kCodigoImposto = "CodigoImposto";
inline constexpr std::string_view kCodigoImpostoApiBaixaAuto = "CodigoImpostoApiBaixaAuto";
inline constexpr std::string_view kCodigoGrupoImposto = "CodigoGrupoImposto";
inline constexpr std::string_view kAssunto = "Assunto";
// Ends with a space, so text appended to it stays separated from the prefix.
inline constexpr std::string_view kPrefixoAssunto = "Guia ";
}  // namespace entrega

}  // namespace plugins::federal
