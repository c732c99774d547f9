// The detail line of the ledgers: three caption and value pairs (TColunaN / RColunaN, label etiColunaN), printed
// as one section. A debit or credit prints as a block of such lines; each block is a table of lines, and one
// writer prints any table for the row a dataset stands on.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LedgerCore/CodeTexts.h"
#include "host/PrintFrameLib.h"

namespace ledgers::core {

using host::printframe::TnpqLabel;
using host::printframe::TnpqParamItem;
using host::printframe::TnrwReport;
using host::uicore::TField;
using host::uicore::TnClientDataSet;

// How a column's value is printed (amounts and dates as support::FormatarValor and FormatarData write them).
enum class Forma : std::uint8_t {
  NaoDefinida,   // the column is left as it is: caption, label and value keep what they held
  Vazia,         // caption and value empty
  Texto,         // the column's text as the dataset gives it (null: empty)
  Valor,         // the column as an amount, "#,##0.00" (null: "0,00")
  Data,          // the column as a date, "dd/mm/yyyy" (null: empty)
  Imposto,       // CODIGOIMPOSTO + " / " + VARIACAOIMPOSTO
  ImpostoBarra,  // CODIGOIMPOSTO + "/" + VARIACAOIMPOSTO (social-security blocks)
  Codigo,        // the column as a whole number turned into words by a code table (null: code 0)
  Constante,     // a fixed text
};

enum class TabelaCodigo : std::uint8_t {
  Nenhuma,
  SituacaoDebito,
  FormaDebito,
  NumeroQuota,
  TipoGPS,
  TipoMovimento,
  TipoCredito,
};

// Alignment written to the column's label before its value: by position (column 2 the amount alignment, columns 1
// and 3 the text alignment), a given one, or none (the label is not touched).
enum class Alinhamento : std::int8_t { PorColuna = -2, Intocado = -1, Texto = 0, Valor = 1 };

struct Coluna {
  Forma forma = Forma::NaoDefinida;
  std::string_view titulo;
  std::string_view campo;  // the column read; the text itself for Constante
  TabelaCodigo tabela = TabelaCodigo::Nenhuma;
  Alinhamento alinhamento = Alinhamento::PorColuna;
};

struct Linha {
  int secao = 11;
  std::array<Coluna, 3> colunas;
};

using TabelaDetalhe = std::span<const Linha>;

// Column builders, so that a table reads as the printed block.
namespace colunas {
constexpr Coluna Texto(std::string_view titulo, std::string_view campo) { return {Forma::Texto, titulo, campo}; }
constexpr Coluna Valor(std::string_view titulo, std::string_view campo) { return {Forma::Valor, titulo, campo}; }
constexpr Coluna Data(std::string_view titulo, std::string_view campo) { return {Forma::Data, titulo, campo}; }
constexpr Coluna Imposto(std::string_view titulo) { return {Forma::Imposto, titulo, {}}; }
constexpr Coluna ImpostoBarra(std::string_view titulo) { return {Forma::ImpostoBarra, titulo, {}}; }
constexpr Coluna Codigo(std::string_view titulo, std::string_view campo, TabelaCodigo tabela) {
  return {Forma::Codigo, titulo, campo, tabela};
}
constexpr Coluna Constante(std::string_view titulo, std::string_view texto) {
  return {Forma::Constante, titulo, texto};
}
constexpr Coluna Vazia() { return {Forma::Vazia, {}, {}}; }
constexpr Coluna NaoDefinida() { return {}; }
constexpr Coluna Alinhada(Coluna c, Alinhamento a) {
  c.alinhamento = a;
  return c;
}
}  // namespace colunas

// A table bound to the columns of a dataset: the positions of the columns its lines read, looked up by name once
// after every opening or refresh of the query and then read by position for every row.
class DetalheVinculado {
public:
  // Raises the dataset's error for a column the query does not select.
  void Vincular(TabelaDetalhe tabela, TnClientDataSet& ds);
  TabelaDetalhe Tabela() const noexcept { return tabela_; }
  // Position of column `coluna` of line `linha` (`segunda`: the variation of a tax column); -1 when it reads none.
  int Posicao(std::size_t linha, std::size_t coluna, bool segunda = false) const noexcept {
    return posicoes_[linha][coluna][segunda ? 1 : 0];
  }

private:
  TabelaDetalhe tabela_;
  std::vector<std::array<std::array<int, 2>, 3>> posicoes_;
};

struct OpcoesDetalhe {
  int secao = 0;        // non-zero: every line prints in this section instead of the table's own
  bool rotulos = true;  // false: no label is touched, the report definition's alignments stay
  FormaTipoGPS formaTipoGPS = FormaTipoGPS::EmpresaFuncionario;
};

// Writes detail lines into the report: for each column in the order 1, 2, 3 the caption, the label's alignment and
// the value; then the line's section once.
class EscritorDetalhe {
public:
  explicit EscritorDetalhe(TnrwReport& report);

  // Prints every line of the bound table for the dataset's current row.
  void Imprimir(const DetalheVinculado& detalhe, TnClientDataSet& ds, const OpcoesDetalhe& opcoes = {});

  // One column and one line by hand, for printers that are not a plain table. `n` is 1, 2 or 3.
  void DefinirColuna(int n, std::string_view titulo, Alinhamento alinhamento, std::string_view valor);
  void ImprimirLinha(int secao) { report_.RepPrintSection(secao); }

private:
  void ValorDe(const Coluna& coluna, TnClientDataSet& ds, int posicao, int posicaoVariacao,
               const OpcoesDetalhe& opcoes);

  TnrwReport& report_;
  std::array<TnpqParamItem*, 3> titulos_;
  std::array<TnpqParamItem*, 3> valores_;
  std::array<TnpqLabel*, 3> rotulos_;
  std::string valor_;     // the value text being built
  std::string variacao_;  // the variation of a tax code, read before it joins valor_
};

}  // namespace ledgers::core
