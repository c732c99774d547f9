/*
 * Provides the debit side of the levy statements: text lines, fine and interest calculation,
 * open-debit checks, totals and the report variables of a debit line. IniciarDebitos reads the
 * report parameters and sets the label layout from the fine-and-interest flag. FineInterest then
 * drives the host's shared calculator once per debit. PaidLookup sums the credits recorded against
 * a debit key so EmAberto can tell whether the debit is still open. LinhaDebito combines debit,
 * paid amount, fine and interest into a total row. TotalPrinter and the Variaveis helpers write
 * these rows into named report slots.
 */
#include "LevyCore/Debit.h"

#include "host/DataCoreLib.h"
#include "host/LedgerCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/Cobertura.h"

namespace levycore {

using namespace host;
using ledgercore::ControleMultaJuro;
using support::FormatarValor;

// Prints free text through the shared RTexto slot in the text section.
void StatementPrinter::Texto(std::string_view text) {
  rTexto_.Set(text);
  Print(textSection_);
}

void StatementPrinter::LinhaEmBranco() {
  // A blank spacer is dropped when the text section no longer fits, so it never needs a page of
  // its own.
  if (!report_.CanPrintSection(textSection_)) return;
  Texto("");
}

// ---------------------------------------------------------------------------------------------------------------

std::string FineInterest::Formatar(double value) const {
  // When fine and interest are not calculated, their cells stay empty.
  if (!ativo_) return {};
  // A negative value is the -1 that Calcular leaves in a percentage after a failure, so that cell
  // shows an error mark.
  if (value < 0) return "Erro!";
  return FormatarValor(value);
}

// Fills percentual from the calculator and returns the amount for the requested result.
double FineInterest::Calcular(Result which, double& percentual, std::string_view textoErro) const {
  try {
    auto& calculadora = ControleMultaJuro();
    return which == Result::Multa ? calculadora.ValorMulta(percentual) : calculadora.ValorJuro(percentual);
  } catch (const std::exception& e) {
    // A calculator failure is reported as a message and does not stop the report; the debit goes
    // on with a zero amount.
    report_.MsgMensagem(0, "Erro: " + std::string(textoErro) + " - " + e.what());
    percentual = -1;
    return 0;
  }
}

FineInterest::Valores FineInterest::CalcularDebito(const Debito& d, Ordem ordem, std::string_view textoErro) const {
  // A balance that rounds to zero or less has nothing to charge; for example, 0.004 rounds to 0.00
  // and yields zero values.
  if (uicore::RoundValor(d.Saldo, 2) <= 0) return {};
  // The calculator is the host's one shared object: it is fetched anew for every call, as the host may renew it.
  const TDateTime limiteGFIP = rtl::EncodeDate(2008, 11, 30);
  // Compares the real due date, not the calculation due date, against the fixed declaration limit.
  const bool declaradoAntes = d.DataVencimento <= limiteGFIP;
  // The three orders differ only in where the limit date comes and in the declaration rule of third parties.
  const auto identificar = [&d] {
    ControleMultaJuro().SetCodigoEmpresa(d.CodigoEmpresa);
    ControleMultaJuro().SetCodigoEstab(d.CodigoEstab);
    ControleMultaJuro().SetCodigoImposto(d.CodigoImposto);
    ControleMultaJuro().SetVariacaoImposto(d.VariacaoImposto);
  };
  const auto vencimento = [&d] {
    // The raw due-date field receives the real due date, while the setter receives the date the
    // calculation runs from.
    ControleMultaJuro().DataVencimento = d.DataVencimento;
    ControleMultaJuro().SetDataVencimento(d.VencimentoCalculo);
  };
  const auto limite = [&d] { ControleMultaJuro().SetDataLimite(d.DataLimite); };
  const auto apuracao = [&d] { ControleMultaJuro().SetDataApuracao(d.VencimentoCalculo); };
  // Debits due up to 30/11/2008 were declared on the GFIP and take the former way of calculating.
  const auto declaracao = [declaradoAntes] {
    if (declaradoAntes) {
      ControleMultaJuro().SetDeclaradoGFIP(2);
      ControleMultaJuro().setFormaCalcINSS(0);
    } else {
      ControleMultaJuro().setFormaCalcINSS(1);
    }
  };
  // Identification always comes first; every order below then sets dates and the declaration rule
  // on the already-identified debit.
  identificar();
  switch (ordem) {
    case Ordem::Estabelecimento:
      limite();
      vencimento();
      apuracao();
      declaracao();
      break;
    case Ordem::Empresa:
      vencimento();
      limite();
      apuracao();
      declaracao();
      break;
    case Ordem::Terceiro:
      limite();
      vencimento();
      apuracao();
      // Third-party debits always count as declared; only the calculation form follows the due
      // date.
      ControleMultaJuro().SetDeclaradoGFIP(2);
      ControleMultaJuro().setFormaCalcINSS(declaradoAntes ? 0 : 1);
      break;
  }
  // The balance is set last, after every date and rule, right before the two results are read.
  ControleMultaJuro().SetValorDebito(d.Saldo);
  Valores v;
  v.Multa = Calcular(Result::Multa, v.PercMulta, textoErro);
  // Interest is always calculated in form 1, whatever form the declaration rule chose for the
  // fine.
  ControleMultaJuro().setFormaCalcINSS(1);
  v.Juros = Calcular(Result::Juro, v.PercJuros, textoErro);
  return v;
}

// When paidColumn is false, the partial-payment slot is never written.
TotalPrinter::TotalPrinter(StatementPrinter& printer, const FineInterest& multaJuros, int section, bool paidColumn)
    : printer_(printer),
      multaJuros_(multaJuros),
      section_(section),
      paidColumn_(paidColumn),
      rTexto_(printer.Variable("RTexto")),
      rValorDebito_(printer.Variable("RValorDebito")),
      rValorMulta_(printer.Variable("RValorMulta")),
      rValorJuros_(printer.Variable("RValorJuros")),
      rValorTotal_(printer.Variable("RValorTotal")),
      rValorParcial_(printer.Variable("RvalorParcial")) {}

void TotalPrinter::ImprimirTotal(std::string_view text, const TRecTotalDebito& total) {
  rTexto_.Set(text);
  rValorDebito_.Set(FormatarValor(total.ValorDebito));
  rValorMulta_.Set(multaJuros_.Formatar(total.ValorMulta));
  rValorJuros_.Set(multaJuros_.Formatar(total.ValorJuros));
  rValorTotal_.Set(FormatarValor(total.ValorTotal));
  // The partial slot is bound as "RvalorParcial" in the constructor and is filled only in
  // statements that show a paid column.
  if (paidColumn_) rValorParcial_.Set(FormatarValor(total.ValorParcial));
  printer_.Print(section_);
}

// ---------------------------------------------------------------------------------------------------------------

PaidLookup::PaidLookup(support::Kind kind, Creditos creditos)
    : table_(support::Info(kind).creditTable),
      keyText_(" and " + std::string(support::Info(kind).keyColumn) + " = "),
      anyDate_(creditos == Creditos::PorChave) {
  // Looking up by key alone sums every credit of the debit regardless of date, so no date text is
  // kept.
  if (anyDate_) return;
  // Social-security kinds in by-date mode cut their credits by the controller posting date; all
  // other cases cut by the payment date.
  dateText_ = support::SocialSecurity(kind) && creditos == Creditos::PorData ? " and DATALCTOCTR <= "
                                                                             : " and DATAPAGAMENTO <= ";
}

// Builds, for example, "CODIGOEMPRESA = 12 and <key column> = 345 and DATAPAGAMENTO <= <date>",
// reusing one condition buffer per call.
Variant PaidLookup::Pago(int codigoEmpresa, int chaveDebito, TDateTime dataFinal) {
  condition_ = "CODIGOEMPRESA = ";
  condition_ += uicore::ValorParaSQL(codigoEmpresa);
  condition_ += keyText_;
  condition_ += uicore::ValorParaSQL(chaveDebito);
  if (!anyDate_) {
    // The date literal is rebuilt only when the end date changes, so a run of debits with the same
    // period end reuses it.
    if (!lastDate_ || *lastDate_ != dataFinal) {
      lastDate_ = dataFinal;
      lastDateLiteral_ = uicore::ValorParaSQL(dataFinal);
    }
    condition_ += dateText_;
    condition_ += lastDateLiteral_;
  }
  return datacore::nDMSQLDataSet().PegarValorCampo(table_, "SUM(VALORCREDITO)", condition_);
}

bool EmAberto(double valorDebito, const Variant& pago) {
  // Treats a debit as open when no credit sum came back or the difference does not round to zero;
  // for example, 100 against 99.996 is settled, but an overpayment counts as open.
  return pago.IsNull() || uicore::RoundValor(valorDebito - pago.AsFloat(), 2) != 0;
}

// ---------------------------------------------------------------------------------------------------------------

void ConfigurarColunasMultaJuros(TnrwReport& report, std::span<const LabelSwitch> labels, bool comMultaJuros) {
  // For each label, a negative left or width leaves that property as it is, and visibility is
  // switched only for labels flagged with Visibility.
  for (const auto& l : labels) {
    auto& label = report.LabelByName(l.Name);
    if (l.Visibility) label.SetVisible(comMultaJuros);
    if (const int left = comMultaJuros ? l.LeftWith : l.LeftWithout; left >= 0) label.SetLeft(left);
    if (const int width = comMultaJuros ? l.WidthWith : l.WidthWithout; width >= 0) label.SetWidth(width);
  }
}

// ---------------------------------------------------------------------------------------------------------------

TRecTotalDebito LinhaDebito(double valorDebito, double valorPago, const FineInterest::Valores& multaJuros) {
  TRecTotalDebito linha;
  linha.ValorDebito = valorDebito;
  linha.ValorMulta = multaJuros.Multa;
  linha.ValorJuros = multaJuros.Juros;
  // Charges what is left unpaid plus fine and interest; for example, a debit of 100 with 30 paid,
  // 2 fine and 1 interest gives 73.
  linha.ValorTotal = valorDebito - valorPago + multaJuros.Multa + multaJuros.Juros;
  linha.ValorParcial = valorPago;
  return linha;
}

VariaveisMultaJuros::VariaveisMultaJuros(const StatementPrinter& p)
    : RPercMulta(p.Variable("RPercMulta")),
      RValorMulta(p.Variable("RValorMulta")),
      RPercJuros(p.Variable("RPercJuros")),
      RValorJuros(p.Variable("RValorJuros")),
      RValorTotal(p.Variable("RValorTotal")) {}

void VariaveisMultaJuros::Escrever(const FineInterest& calculo, const TRecTotalDebito& linha,
                                   const FineInterest::Valores& multaJuros) {
  // Percentages and amounts go through Formatar, so they stay blank when fine and interest are
  // off; the total below is always printed.
  RPercMulta.Set(calculo.Formatar(multaJuros.PercMulta));
  RValorMulta.Set(calculo.Formatar(multaJuros.Multa));
  RPercJuros.Set(calculo.Formatar(multaJuros.PercJuros));
  RValorJuros.Set(calculo.Formatar(multaJuros.Juros));
  RValorTotal.Set(FormatarValor(linha.ValorTotal));
}

VariaveisDebitoPeriodo::VariaveisDebitoPeriodo(const StatementPrinter& p)
    : RDataVcto(p.Variable("RDataVcto")),
      RChave(p.Variable("RChave")),
      RDataLctoCtr(p.Variable("RDataLctoCtr")),
      RDataFinal(p.Variable("RDataFinal")),
      RValorDebito(p.Variable("RValorDebito")),
      MultaJuros(p) {}

void VariaveisDebitoPeriodo::Escrever(const FineInterest& calculo, std::string_view dataVencimento, int chave,
                                      std::string_view dataLctoCtr, std::string_view dataFinal,
                                      const TRecTotalDebito& linha, const FineInterest::Valores& multaJuros) {
  RDataVcto.Set(dataVencimento);
  // Pads the key to six digits, the same as in the credit block.
  RChave.Set(rtl::FormatFloat("000000", chave));
  RDataLctoCtr.Set(dataLctoCtr);
  RDataFinal.Set(dataFinal);
  RValorDebito.Set(FormatarValor(linha.ValorDebito));
  MultaJuros.Escrever(calculo, linha, multaJuros);
}

// ---------------------------------------------------------------------------------------------------------------

ParametrosDebitos IniciarDebitos(TnrwReport& report, std::span<const LabelSwitch> colunasMultaJuros) {
  // Sets up the message channel before reading parameters, because LerPeriodo can throw on a bad
  // period.
  report.MsgConfigurar({"Mensagem"}, 0);
  auto& params = report.GetParams();
  ParametrosDebitos p;
  p.Datas = LerPeriodo(params);
  // Fine and interest are calculated only when the parameter is exactly 1; a missing or other
  // value turns them off.
  p.CalcularJurosMulta = ParamInteiro(params, "pCalcularJurosMulta", 0) == 1;
  p.DataBase = ParamData(params, "pDataBase");
  p.CodigoGrupoImposto = ParamTexto(params, "pCodigoGrupoImposto");
  // The column layout and the coverage note both follow the same flag, so the header always
  // matches the calculated columns.
  ConfigurarColunasMultaJuros(report, colunasMultaJuros, p.CalcularJurosMulta);
  support::InformarCobertura(report, {support::kPorFimPeriodo, support::kPorVencimento}, p.CalcularJurosMulta);
  return p;
}

}  // namespace levycore
