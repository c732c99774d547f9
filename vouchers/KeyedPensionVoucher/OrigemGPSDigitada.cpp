/*
 * Fills one voucher row of the inherited GPS origin from the report's typed parameters and appends
 * it. Gerar copies the text fields as typed and parses the three amounts through
 * LerValorInformado. It then takes the competence and date from the two helpers and only after
 * that calls Adicionar, so any conversion error stops before a row exists.
 */
#include "OrigemGPSDigitada.h"

#include "support/ValorInformado.h"

namespace plugins::KeyedPensionVoucher {

namespace rtl = host::rtl;

bool TnOrigemGPSDigitada::Gerar() {
  Nome = Parametro("pNome");
  Endereco = Parametro("pEndereco");
  InscrFederal = Parametro("pInscrFed");
  // Identificador takes the same pInscrFed text as InscrFederal, so both fields of the row carry
  // the typed registration.
  Identificador = Parametro("pInscrFed");
  InformacaoComplementar.clear();
  Bairro = Parametro("pBairro");
  CEP = Parametro("pCEP");
  Estado = Parametro("pEstado");
  Cidade = Parametro("pCidade");
  Telefone = Parametro("pTelefone");
  CodigoPagamento = Parametro("pCodReceita");
  ValorINSS = support::LerValorInformado("pValorINSS", Parametro("pValorINSS"));
  SetValorOutras(support::LerValorInformado("pValorOutras", Parametro("pValorOutras")));
  SetValorMultaJuros(support::LerValorInformado("pValorMultaJuros", Parametro("pValorMultaJuros")));
  Observacao = Parametro("pObserv");
  SetCompet(RetornarCompetencia());
  Data = DataPagamento();
  Adicionar();
  return !VoucherDataSet().IsEmpty();
}

rtl::TDateTime TnOrigemGPSDigitada::DataPagamento() const {
  // The flag is trimmed and read as an integer, with anything else counting as 0. So only a 1
  // selects pDataPgto, and a blank flag falls back to the due date.
  const bool calcula = rtl::StrToIntDef(rtl::Trim(Parametro("pCalcMultaJuros")), 0) == 1;
  return rtl::StrToDateDef(Parametro(calcula ? "pDataPgto" : "pDataVencimento"), rtl::TDateTime{});
}

std::string TnOrigemGPSDigitada::RetornarCompetencia() const {
  const std::string texto = Parametro("pCompet");
  const rtl::TDateTime compet = rtl::StrToDateDef(texto, rtl::TDateTime{});
  // The zero date would print a competence of 12/1899.
  if (compet.IsZero()) {
    throw rtl::EConvertError("Competência inválida: '" + texto +
                             "'. Informe a competência como data, como 01/03/2024.");
  }
  // With pTipoGPS " 2 " and pCompet 20/12/2023 this gives "13/2023", while type 2 with 01/11/2024
  // gives "11/2024".
  if (rtl::StrToIntDef(rtl::Trim(Parametro("pTipoGPS")), 0) == 2 && rtl::MonthOf(compet) == 12) {
    return "13/" + rtl::IntToStr(rtl::YearOf(compet));
  }
  return rtl::FormatDateTime("MM/YYYY", compet);
}

}  // namespace plugins::KeyedPensionVoucher
