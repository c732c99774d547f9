/*
 * Binds detail tables to a dataset and prints them. Vincular resolves each column's field name to
 * a position once and stores the positions line by line. EscritorDetalhe caches pointers to the
 * three caption and value parameters and the three labels at construction. Imprimir then walks the
 * bound table: for each line it formats every column from the dataset's current row by stored
 * position, writes caption, alignment and value, and prints the line's section. The stored
 * positions are trusted without checks, so the binding must match the dataset being read.
 */
#include "LedgerCore/DetailLine.h"

#include <algorithm>

#include "host/Rtl.h"
#include "support/Texts.h"

namespace ledgers::core {

using support::FormatarData;
using support::FormatarValor;

namespace {

// Only the TipoGPS table uses the GPS form. Nenhuma, and any tag without a case, returns an empty
// string.
std::string TextoDoCodigo(TabelaCodigo tabela, int codigo, FormaTipoGPS formaTipoGPS) {
  switch (tabela) {
    case TabelaCodigo::SituacaoDebito:
      return DescricaoSituacaoDebito(codigo);
    case TabelaCodigo::FormaDebito:
      return DescricaoFormaDebito(codigo);
    case TabelaCodigo::NumeroQuota:
      return DescricaoNumeroQuota(codigo);
    case TabelaCodigo::TipoGPS:
      return DescricaoTipoGPS(codigo, formaTipoGPS);
    case TabelaCodigo::TipoMovimento:
      return DescricaoTipoMovimento(codigo);
    case TabelaCodigo::TipoCredito:
      return DescricaoTipoCredito(codigo);
    case TabelaCodigo::Nenhuma:
      break;
  }
  return {};
}

constexpr std::string_view kCodigoImposto = "CODIGOIMPOSTO";
constexpr std::string_view kVariacaoImposto = "VARIACAOIMPOSTO";

}  // namespace

void DetalheVinculado::Vincular(TabelaDetalhe tabela, TnClientDataSet& ds) {
  tabela_ = tabela;
  // One entry per table line, each holding a pair of positions for each of the three columns.
  posicoes_.assign(tabela.size(), {});
  for (std::size_t l = 0; l < tabela.size(); ++l) {
    for (std::size_t c = 0; c < 3; ++c) {
      const Coluna& coluna = tabela[l].colunas[c];
      auto& posicao = posicoes_[l][c];
      // -1 marks a column that reads no field, which is what Posicao reports for it.
      posicao = {-1, -1};
      switch (coluna.forma) {
        case Forma::Texto:
        case Forma::Valor:
        case Forma::Data:
        case Forma::Codigo:
          posicao[0] = ds.FieldByName(coluna.campo).Index();
          break;
        case Forma::Imposto:
        case Forma::ImpostoBarra:
          // Both tax forms read two fixed fields rather than `campo`, which the Imposto builders
          // leave empty.
          posicao[0] = ds.FieldByName(kCodigoImposto).Index();
          posicao[1] = ds.FieldByName(kVariacaoImposto).Index();
          break;
        case Forma::NaoDefinida:
        case Forma::Vazia:
        // Constante's `campo` is the text itself, not a field name, so it must not be looked up.
        case Forma::Constante:
          break;
      }
    }
  }
}

EscritorDetalhe::EscritorDetalhe(TnrwReport& report) : report_(report) {
  static constexpr std::array<std::string_view, 3> kTitulos{"TColuna1", "TColuna2", "TColuna3"};
  static constexpr std::array<std::string_view, 3> kValores{"RColuna1", "RColuna2", "RColuna3"};
  static constexpr std::array<std::string_view, 3> kRotulos{"etiColuna1", "etiColuna2", "etiColuna3"};
  auto& params = report.GetParams();
  for (std::size_t c = 0; c < 3; ++c) {
    // Parameters and labels are looked up by name only here; every later write goes through these
    // pointers, which rely on the report outliving this writer.
    titulos_[c] = &params.Param(kTitulos[c]);
    valores_[c] = &params.Param(kValores[c]);
    rotulos_[c] = &report.LabelByName(kRotulos[c]);
  }
}

void EscritorDetalhe::DefinirColuna(int n, std::string_view titulo, Alinhamento alinhamento, std::string_view valor) {
  // `n` 1 to 3 becomes index 0 to 2. Any other `n` makes `at` throw std::out_of_range before any
  // parameter is written.
  const auto c = static_cast<std::size_t>(n - 1);
  titulos_.at(c)->SetAsString(titulo);
  // PorColuna resolves by index: column 2 (c == 1) takes Valor, columns 1 and 3 take Texto.
  if (alinhamento == Alinhamento::PorColuna) alinhamento = c == 1 ? Alinhamento::Valor : Alinhamento::Texto;
  // The label receives the enum's value, 0 or 1; Intocado leaves it as the report definition set
  // it.
  if (alinhamento != Alinhamento::Intocado) rotulos_[c]->SetAlignment(static_cast<std::uint8_t>(alinhamento));
  valores_[c]->SetAsString(valor);
}

void EscritorDetalhe::ValorDe(const Coluna& coluna, TnClientDataSet& ds, int posicao, int posicaoVariacao,
                              const OpcoesDetalhe& opcoes) {
  switch (coluna.forma) {
    case Forma::Texto:
      ds.Fields(posicao).AsString(valor_);
      break;
    case Forma::Valor:
      FormatarValor(ds.Fields(posicao).AsFloat(), valor_);
      break;
    case Forma::Data:
      FormatarData(ds.Fields(posicao), valor_);
      break;
    case Forma::Imposto:
    case Forma::ImpostoBarra:
      ds.Fields(posicao).AsString(valor_);
      // For tax code 12 and variation 3, Imposto gives "12 / 3" and ImpostoBarra gives "12/3".
      valor_ += coluna.forma == Forma::Imposto ? " / " : "/";
      ds.Fields(posicaoVariacao).AsString(variacao_);
      valor_ += variacao_;
      break;
    case Forma::Codigo:
      // The field is read as an integer and handed to the code table named by the column.
      valor_ = TextoDoCodigo(coluna.tabela, ds.Fields(posicao).AsInteger(), opcoes.formaTipoGPS);
      break;
    case Forma::Constante:
      valor_.assign(coluna.campo);
      break;
    case Forma::Vazia:
    case Forma::NaoDefinida:
      valor_.clear();
      break;
  }
}

void EscritorDetalhe::Imprimir(const DetalheVinculado& detalhe, TnClientDataSet& ds, const OpcoesDetalhe& opcoes) {
  const TabelaDetalhe tabela = detalhe.Tabela();
  for (std::size_t l = 0; l < tabela.size(); ++l) {
    const Linha& linha = tabela[l];
    for (std::size_t c = 0; c < 3; ++c) {
      const Coluna& coluna = linha.colunas[c];
      // Skipping both the value and DefinirColuna leaves the column's caption, label and value as
      // the previous line left them.
      if (coluna.forma == Forma::NaoDefinida) continue;
      ValorDe(coluna, ds, detalhe.Posicao(l, c), detalhe.Posicao(l, c, true), opcoes);
      // With `rotulos` false, every column passes Intocado, so no label alignment changes.
      DefinirColuna(static_cast<int>(c) + 1, coluna.titulo, opcoes.rotulos ? coluna.alinhamento : Alinhamento::Intocado,
                    valor_);
    }
    // The section prints once per line, after all three columns are set. A non-zero `opcoes.secao`
    // overrides the line's own 11 or 15.
    report_.RepPrintSection(opcoes.secao != 0 ? opcoes.secao : linha.secao);
  }
}

}  // namespace ledgers::core
