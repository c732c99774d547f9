// Statements, messages and voucher texts of the federal vouchers from registered debits, each kept once.
#pragma once

#include <string_view>

#include "FederalCore/TextosFederais.h"

namespace plugins::NationalTaxVoucher {

// Shared with every federal voucher.
using federal::kAutenticacaoBancaria;
using federal::kCaptionsDARF;
using federal::kCaptionsSimples;
using federal::kCodigosDCTFWeb;
using federal::kDomicilioTributario;
using federal::kFormatoValor;
using federal::kGrupoSimples;
using federal::kMsgDCTFWebDarf;
using federal::kObservacaoDARF;
using federal::kTextoAcimaTituloDARF;
using federal::kTextoAcimaTituloSimples;
using federal::kTituloTextoCompl;

// Line break of the statements and the voucher texts.
inline constexpr std::string_view kCRLF = "\r\n";

// ---------------------------------------------------------------------------------------------------------------
// Statements. "%s" stands for the date column the selection uses (D.DATAFINAL or D.DATAVENCIMENTO).

// Companies of the run, one row per company, name and inscription; a " where " condition may follow.
inline constexpr std::string_view kSqlEmpresas = "select distinct CODIGOEMPRESA ,NOMEESTAB ,INSCRFEDERAL from ESTAB ";

// Companies of a processing group (separator statement); the group as an integer literal follows.
inline constexpr std::string_view kSqlCodigoEmpresaGrupo =
    "select CODIGOEMPRESA  from EMPRESA  INNER JOIN GRUPOEMPRESA    ON EMPRESA.CODIGOEMPRESA = "
    "GRUPOEMPRESA.CODIGOEMPRESAPROC  WHERE GRUPOEMPRESA.CODIGOGRUPOPROC = ";

// Establishments of a company with their municipality; " where ES.CODIGOEMPRESA = " and the company follow.
inline constexpr std::string_view kSqlEstabelecimentos =
    " select distinct ES.CODIGOEMPRESA ,ES.CODIGOESTAB ,ES.NOMEESTAB ,ES.DDDFONE ,ES.NUMEROFONE ,ES.INSCRFEDERAL "
    ",ES.TIPOINSCR ,M.NOMEMUNIC from ESTAB ES join MUNICIPIO M on ES.SIGLAESTADO = M.SIGLAESTADO and "
    "ES.CODIGOMUNIC = M.CODIGOMUNIC ";
inline constexpr std::string_view kSqlEstabelecimentosEmpresa = " where ES.CODIGOEMPRESA = ";

// Debits of an establishment, IPI (group 1.03). NUMEROQUOTA is read by the fine and interest of quarterly quotas.
inline constexpr std::string_view kSqlDebitosIPI =
    "select D.CHAVEDEBITOFED ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAFINAL ,D.NUMEROREF ,D.VALORDEBITO "
    ",D.DATAVENCIMENTO ,D.BASECALCULO ,I.PERIODOAPURACAODCTF ,D.CHAVEACUM ,D.NUMEROQUOTA from DEBITOFEDERAL D join "
    "IMPOSTO I on D.CODIGOIMPOSTO = I.CODIGOIMPOSTO and D.VARIACAOIMPOSTO = I.VARIACAOIMPOSTO where "
    "D.CODIGOEMPRESA = :pCodigoEmpresa and D.CODIGOESTAB = :pCodigoEstab and %s between :pDataInicial and "
    ":pDataFinal and I.CODIGOGRUPOIMPOSTO = :pCodigoGrupo ";

// Debits of an establishment, every other group.
inline constexpr std::string_view kSqlDebitos =
    "select D.CHAVEDEBITOFED ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.NUMEROREF "
    ",D.VALORDEBITO ,D.DATAVENCIMENTO ,D.BASECALCULO ,D.BASECALCULOACUM ,D.ALIQUOTASF ,I.PERIODOAPURACAO "
    ",I.PERIODOAPURACAODCTF ,I.CODIGOMOEDA ,D.OBSERVDEBITO ,D.NUMEROQUOTA ,D.CHAVEACUM ,D.INSCRFEDERAL "
    ",D.CHAVEORIGEM from DEBITOFEDERAL D join IMPOSTO I on D.CODIGOIMPOSTO = I.CODIGOIMPOSTO and "
    "D.VARIACAOIMPOSTO = I.VARIACAOIMPOSTO where D.CODIGOEMPRESA = :pCodigoEmpresa and D.CODIGOESTAB = "
    ":pCodigoEstab and %s between :pDataInicial and :pDataFinal and I.CODIGOGRUPOIMPOSTO = :pCodigoGrupo ";

// Invoices of withheld taxes linked to the company's debits of the period; the withheld-type condition and
// kSqlNotasDebitoOrdem follow.
inline constexpr std::string_view kSqlNotasDebito =
    "select distinct RDF.ChaveDebitoFed ,R.NumeroNF from LCTOFISENTRETIDO R join LCTOFISENTRETIDODEBITOFED RDF on "
    "RDF.CODIGOEMPRESA = R.CODIGOEMPRESA and RDF.CHAVELCTOFISENTRETIDO = R.CHAVELCTOFISENTRETIDO join "
    "DEBITOFEDERAL D on RDF.CODIGOEMPRESA = D.CODIGOEMPRESA and RDF.CHAVEDEBITOFED = D.CHAVEDEBITOFED where "
    "RDF.CODIGOEMPRESA = :pCodigoEmpresa and %s between :pDataInicial and :pDataFinal ";
inline constexpr std::string_view kSqlNotasDebitoOrdem = " order by RDF.ChaveDebitoFed,R.NumeroNF ";

// Real-estate developments of the company in the period (RET, group 1.10).
inline constexpr std::string_view kSqlEmpreendimentos =
    "select distinct L.CNPJINCIMOB, L.INCIMOB from EFDINCORPIMOBRET L where L.CODIGOEMPRESA = :pEmpresa and "
    "L.DATALCTOFIS between :pDataIni and :pDataFim order by L.CNPJINCIMOB ";

// Paid credits of one debit.
inline constexpr std::string_view kSqlSomaCreditos =
    "select sum(VALORCREDITO) from CREDITOFEDERAL where CODIGOEMPRESA = :pCodigoEmpresa and CHAVEDEBITOFED = "
    ":pChaveDebito ";

// Origins of income tax withheld on invoices (group 1.02 keeps the 10,00 limit for these).
inline constexpr std::string_view kOrigemIRRFRet2006 = "FI-IRRFRET2006";
inline constexpr std::string_view kOrigemIRRFRetSai = "FI-IRRFRETSAI";

// ---------------------------------------------------------------------------------------------------------------
// Codes collected only through DCTFWeb from a cut-over on.
inline constexpr std::string_view kCodigoPisDCTFWeb = "|8301|";
inline constexpr std::string_view kMsgDCTFWebPis =
    "Emissão da DARF PIS código 8301 a partir da Competência 01/2024, deve ser feita exclusivamente na DCTFWeb.";

// With net values: a debit its credits cover has nothing to pay and gets no voucher.
inline constexpr std::string_view kMsgDebitoSemSaldo =
    "Débito %s da empresa %s (código %s, vencimento %s) sem DARF: os créditos pagos cobrem o débito.";

// Simplified national regime.
inline constexpr std::string_view kMsgOptanteSimples =
    "Empresa optante pelo Simples Nacional, para gerar a guia de recolhimento acesse: ";
// The portal address is a setting of the report definition; this is its value when the definition has none.
inline constexpr std::string_view kConfigPortalSimples = "enderecoPortalSimplesNacional";
inline constexpr std::string_view kPortalSimplesPadrao = "https://www8.receita.fazenda.gov.br/SimplesNacional/";

// ---------------------------------------------------------------------------------------------------------------
// The hand-over to the voucher layouts.
inline constexpr std::string_view kAcaoGuia = "LevyRunNational";
inline constexpr std::string_view kAcaoExecucao = "actLevyRunNational";

// ---------------------------------------------------------------------------------------------------------------
// Voucher texts.
inline constexpr std::string_view kBaseCalculo = "Base Cálculo: ";
inline constexpr std::string_view kNFs = "NFs: ";
inline constexpr std::string_view kValidoAte = "DARF válido para pagamento até ";
inline constexpr std::string_view kNaoReceberComRasuras = "NÃO RECEBER COM RASURAS";

inline constexpr std::string_view kVersao = "[versao: 1.1.38.0]";

}  // namespace plugins::NationalTaxVoucher
