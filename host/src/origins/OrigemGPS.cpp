// The social-security voucher origin of the host: one voucher row from the items in hand.
#include "host/LedgerCoreLib.h"

namespace host::ledgercore {

namespace {

using uicore::TFieldType;

// The voucher row of a social-security voucher, by the boxes of the form.
std::vector<uicore::TFieldDef> CamposGPS() {
  // Twenty-one columns, all of them text. Amounts, dates and codes are stored as the strings
  // Adicionar builds.
  return {
      {"NOME", TFieldType::ftString, 150},          {"ENDERECO", TFieldType::ftString, 200},
      {"BAIRRO", TFieldType::ftString, 100},        {"CEP", TFieldType::ftString, 10},
      {"CIDADE", TFieldType::ftString, 100},        {"ESTADO", TFieldType::ftString, 2},
      {"TELEFONE", TFieldType::ftString, 30},       {"INSCRFEDERAL", TFieldType::ftString, 30},
      {"DATAVENCIMENTO", TFieldType::ftString, 10}, {"CODIGOPAGAMENTO", TFieldType::ftString, 10},
      {"COMPETENCIA", TFieldType::ftString, 10},    {"IDENTIFICADOR", TFieldType::ftString, 30},
      {"VALORINSS", TFieldType::ftString, 20},      {"INFORMACAOCOMPLEMENTAR", TFieldType::ftString, 100},
      {"VALOROUTRAS", TFieldType::ftString, 20},    {"VALORMULTAJUROS", TFieldType::ftString, 20},
      {"VALORTOTAL", TFieldType::ftString, 20},     {"OBSERVACAO", TFieldType::ftString, 1000},
      {"CODIGOEMPRESA", TFieldType::ftString, 10},  {"CODIGOESTAB", TFieldType::ftString, 10},
      {"CHAVEDEBITOGPS", TFieldType::ftString, 10},
  };
}

// Uses a thousands separator and always two decimals. For example, 1234.5 becomes "1,234.50" under
// a comma thousands separator and a point decimal separator.
std::string Valor(double v) { return rtl::FormatFloat("#,##0.00", v); }

// Zero counts as not set, so the column gets an empty string rather than "0".
std::string CodigoOuVazio(int codigo) { return codigo == 0 ? std::string() : rtl::IntToStr(codigo); }

}  // namespace

TnOrigemGPS::TnOrigemGPS() : TnOrigemBase(CamposGPS()) {}

TnOrigemGPS::~TnOrigemGPS() = default;

void TnOrigemGPS::Adicionar() {
  auto& ds = VoucherDataSet();
  // The total is rounded to two places before it is formatted. For example, 100 + 20.5 + 1.25
  // gives 121.75.
  const double total = uicore::RoundValor(ValorINSS + valorOutras_ + valorMultaJuros_, 2);
  // Each column name here must match one of CamposGPS. The due date becomes empty when Data is the
  // zero date.
  const std::pair<const char*, std::string> valores[] = {
      {"NOME", Nome},
      {"ENDERECO", Endereco},
      {"BAIRRO", Bairro},
      {"CEP", CEP},
      {"CIDADE", Cidade},
      {"ESTADO", Estado},
      {"TELEFONE", Telefone},
      {"INSCRFEDERAL", InscrFederal},
      {"DATAVENCIMENTO", Data.IsZero() ? std::string() : rtl::DateToStr(Data)},
      {"CODIGOPAGAMENTO", CodigoPagamento},
      {"COMPETENCIA", compet_},
      {"IDENTIFICADOR", Identificador},
      {"VALORINSS", Valor(ValorINSS)},
      {"INFORMACAOCOMPLEMENTAR", InformacaoComplementar},
      {"VALOROUTRAS", Valor(valorOutras_)},
      {"VALORMULTAJUROS", Valor(valorMultaJuros_)},
      {"VALORTOTAL", Valor(total)},
      {"OBSERVACAO", Observacao},
      {"CODIGOEMPRESA", CodigoOuVazio(CodigoEmpresa)},
      {"CODIGOESTAB", CodigoOuVazio(CodigoEstab)},
      {"CHAVEDEBITOGPS", CodigoOuVazio(ChaveDebito)},
  };
  // If filling any field or posting fails, Cancel drops the half-filled row so the dataset does
  // not keep a pending insert. The exception then reaches the caller unchanged.
  ds.Append();
  try {
    for (const auto& [campo, texto] : valores) ds.FieldByName(campo).SetAsString(texto);
    ds.Post();
  } catch (...) {
    ds.Cancel();
    throw;
  }
}

}  // namespace host::ledgercore
