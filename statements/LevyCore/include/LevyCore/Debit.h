// What the statements of open debits print per debit and per total: the text and blank lines, the amount record of
// a line or a total, the fine and interest of the host calculator, the amount already paid and the balance rule, the
// amounts and variables of a debit's line, the label columns switched by the fine and interest option, and what a
// run reads before it prints.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "LevyCore/Statement.h"
#include "host/PrintFrameLib.h"
#include "host/Rtl.h"
#include "support/LedgerKind.h"
#include "support/Texts.h"

namespace levycore {

using host::printframe::TnrwReport;
using host::rtl::TDateTime;
using host::rtl::Variant;

// A report variable, looked up by name once: statements write the same few variables for every line.
class ReportVariable {
public:
  ReportVariable(TnrwReport& report, std::string_view name) : item_(&report.GetParams().Param(name)) {}
  void Set(std::string_view text) { item_->SetAsString(text); }

private:
  host::printframe::TnpqParamItem* item_;
};

// Report variables and sections of a statement, with the text section its headings and blank lines go to.
class StatementPrinter {
public:
  StatementPrinter(TnrwReport& report, int textSection)
      : report_(report), textSection_(textSection), rTexto_(report, "RTexto") {}

  TnrwReport& Report() const noexcept { return report_; }
  ReportVariable Variable(std::string_view name) const { return ReportVariable(report_, name); }
  void Print(int section) { report_.RepPrintSection(section); }
  // RTexto := text, then the text section (no fit test).
  void Texto(std::string_view text);
  // A blank line, only while the text section still fits on the page.
  void LinhaEmBranco();

private:
  TnrwReport& report_;
  int textSection_;
  ReportVariable rTexto_;
};

// The amounts of one debit line or of a total.
struct TRecTotalDebito {
  double ValorDebito = 0;
  double ValorMulta = 0;
  double ValorJuros = 0;
  double ValorTotal = 0;
  double ValorParcial = 0;
};

inline void ZerarTotal(TRecTotalDebito& total) { total = TRecTotalDebito{}; }
inline void SomarTotal(TRecTotalDebito& total, const TRecTotalDebito& line) {
  total.ValorDebito += line.ValorDebito;
  total.ValorMulta += line.ValorMulta;
  total.ValorJuros += line.ValorJuros;
  total.ValorTotal += line.ValorTotal;
  total.ValorParcial += line.ValorParcial;
}

// Fine and interest of the host calculator for the debits of a statement, when the report asks for them.
class FineInterest {
public:
  enum class Result { Multa, Juro };

  // The calculator's inputs for one debit.
  struct Debito {
    int CodigoEmpresa = 0;
    int CodigoEstab = 0;
    int CodigoImposto = 0;
    int VariacaoImposto = 0;
    TDateTime DataVencimento;     // the debit's own due date
    TDateTime VencimentoCalculo;  // the due date the charge runs from (an instalment's first quota, else the above)
    TDateTime DataLimite;         // the base date of the report
    double Saldo = 0;             // the open balance
  };
  struct Valores {
    double Multa = 0;
    double PercMulta = 0;
    double Juros = 0;
    double PercJuros = 0;
  };
  // The order in which the statements feed the calculator: by establishment (with the first-quota due date), by
  // company, and for third parties (always declared in the GFIP).
  enum class Ordem { Estabelecimento, Empresa, Terceiro };

  FineInterest(TnrwReport& report, bool ativo) : report_(report), ativo_(ativo) {}

  bool Ativo() const noexcept { return ativo_; }
  // "" when fine and interest are off, "Erro!" for a failed result (below 0), else "#,##0.00".
  std::string Formatar(double value) const;
  // One result of the calculator as set up. A failure is reported in the message list as
  // "Erro: " + textoErro + " - " + its message; the percentage is then -1 and the amount 0.
  double Calcular(Result which, double& percentual, std::string_view textoErro) const;
  // Sets the calculator up for the debit in the given order and reads the fine, then the interest. A balance that
  // is not above zero (paid, or paid above its amount) bears neither: both and their percentages are 0 and the
  // calculator is not called.
  Valores CalcularDebito(const Debito& debito, Ordem ordem, std::string_view textoErro) const;

private:
  TnrwReport& report_;
  bool ativo_;
};

// TRecTotalDebito as a total line on its section, printed without a fit test: RTexto, the amounts (fine and
// interest as FormatarMultaJuros writes them) and, unless the statement has no paid column, RvalorParcial.
class TotalPrinter {
public:
  TotalPrinter(StatementPrinter& printer, const FineInterest& multaJuros, int section, bool paidColumn = true);
  void ImprimirTotal(std::string_view text, const TRecTotalDebito& total);

private:
  StatementPrinter& printer_;
  const FineInterest& multaJuros_;
  int section_;
  bool paidColumn_;
  ReportVariable rTexto_, rValorDebito_, rValorMulta_, rValorJuros_, rValorTotal_, rValorParcial_;
};

// What a statement of open debits prints with in a run: its text section, the fine and interest of its debits and
// its total lines.
struct Impressao {
  Impressao(TnrwReport& report, int textSection, bool multaJuros, int totalSection, bool paidColumn = true)
      : Texto(report, textSection),
        MultaJuros(report, multaJuros),
        Totais(Texto, MultaJuros, totalSection, paidColumn) {}
  Impressao(const Impressao&) = delete;
  Impressao& operator=(const Impressao&) = delete;

  StatementPrinter Texto;
  FineInterest MultaJuros;
  TotalPrinter Totais;
};

// The amount already paid on a debit: SUM(VALORCREDITO) of its credits through the host's single-value lookup.
class PaidLookup {
public:
  // Which credits count, in the three ways the statements count them:
  //  - PorData: those of the company and key paid up to the date, the social-security ones by their posting date;
  //  - PorDataPagamento: the same, every kind by its payment date;
  //  - PorChave: every credit of the company's key, whatever its date (a debit key is unique only within its
  //    company).
  enum class Creditos { PorData, PorDataPagamento, PorChave };

  PaidLookup(support::Kind kind, Creditos creditos);
  // Null when no credit counts.
  Variant Pago(int codigoEmpresa, int chaveDebito, TDateTime dataFinal);

private:
  std::string table_;
  std::string keyText_;
  std::string dateText_;
  bool anyDate_;
  // The literal of the last date asked for (none yet: every date, the earliest ones too, is then turned into one).
  std::optional<TDateTime> lastDate_;
  std::string lastDateLiteral_;
  std::string condition_;  // the last condition, its memory kept for the next one
};

// The amounts of an open debit's line: the amount shown, the part already paid, fine and interest on the balance and
// the total owed (the amount less the part paid, plus fine and interest).
TRecTotalDebito LinhaDebito(double valorDebito, double valorPago, const FineInterest::Valores& multaJuros);

// The end of every open debit's line: fine and interest with their percentages and the total, looked up once for
// the run (a variable takes its place in the record when it is first looked up).
struct VariaveisMultaJuros {
  explicit VariaveisMultaJuros(const StatementPrinter& p);
  // Fine and interest and their percentages as the calculator formats them, then RValorTotal.
  void Escrever(const FineInterest& calculo, const TRecTotalDebito& linha, const FineInterest::Valores& multaJuros);

  ReportVariable RPercMulta, RValorMulta, RPercJuros, RValorJuros, RValorTotal;
};

// The line of the statements that print a debit's period: RDataVcto, RChave "000000", RDataLctoCtr, RDataFinal,
// RValorDebito, then fine and interest and the total.
struct VariaveisDebitoPeriodo {
  explicit VariaveisDebitoPeriodo(const StatementPrinter& p);
  void Escrever(const FineInterest& calculo, std::string_view dataVencimento, int chave, std::string_view dataLctoCtr,
                std::string_view dataFinal, const TRecTotalDebito& linha, const FineInterest::Valores& multaJuros);

  ReportVariable RDataVcto, RChave, RDataLctoCtr, RDataFinal, RValorDebito;
  VariaveisMultaJuros MultaJuros;
};

inline double ValorPago(const Variant& pago) { return pago.IsNull() ? 0.0 : pago.AsFloat(); }
// The balance rule: a debit is open when nothing was paid, or when its amount less the paid sum is not zero in
// cents.
bool EmAberto(double valorDebito, const Variant& pago);

// A label switched by the fine and interest option: shown exactly when they are on, and/or moved and resized
// (-1 leaves a value as it is).
struct LabelSwitch {
  std::string_view Name;
  bool Visibility = false;
  int LeftWith = -1;
  int LeftWithout = -1;
  int WidthWith = -1;
  int WidthWithout = -1;
};
void ConfigurarColunasMultaJuros(TnrwReport& report, std::span<const LabelSwitch> labels, bool comMultaJuros);

// What every statement of open debits reads before it prints: the period, the fine and interest option
// (pCalcularJurosMulta 1) with its base date (pDataBase), and the tax groups (pCodigoGrupoImposto, trimmed).
struct ParametrosDebitos {
  Periodo Datas;
  bool CalcularJurosMulta = false;
  TDateTime DataBase;
  std::string CodigoGrupoImposto;
};
// The start of a run: the message list set up, the parameters read (the period checked, raising as LerPeriodo does)
// and the labels switched by the option.
ParametrosDebitos IniciarDebitos(TnrwReport& report, std::span<const LabelSwitch> colunasMultaJuros);

}  // namespace levycore
