/*
 * Provides shared pieces of the establishment walks: the branch heading and total caption, and the
 * employees declared on a debit. DeclaredEmployees owns the query it opens and destroys it with
 * itself. When built per employee it also binds the name and code columns.
 * ImprimirFuncionariosDeclarados walks that query, hands each row to the caller as a debit line
 * and, per employee, emits a total each time the posting date changes.
 */
#include "LevyCore/Walk.h"

#include <optional>

#include "host/DataCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/Texts.h"

namespace levycore {

using namespace host;

void ImprimirFilial(StatementPrinter& printer, const EstablishmentWalk& walk) {
  printer.Texto("Filial: " + support::FormatarCodigo(walk.CodigoEstab()) + "  " + walk.NomeEstab() + " - " +
                walk.ApelidoEstab());
  printer.LinhaEmBranco();
}

std::string TextoTotalFilial(const EstablishmentWalk& walk) {
  return "*** Total Filial: " + support::FormatarCodigo(walk.CodigoEstab()) + "  " + walk.ApelidoEstab();
}

// ---------------------------------------------------------------------------------------------------------------

DeclaredEmployees::DeclaredEmployees(std::string_view sql, const Variant& values, support::SqlOptions options,
                                     bool perEmployee)
    : dataset_(support::Open(sql, values, options)), perEmployee_(perEmployee) {
  support::BindColumns(
      *dataset_,
      {{"DATALCTOCTR", ixDATALCTOCTR}, {"VALORDEVIDO", ixVALORDEVIDO}, {"VALORADICDEVIDO", ixVALORADICDEVIDO}});
  // Name and employee code are bound only per employee, so Funcionario is usable only in that
  // mode.
  if (perEmployee_) support::BindColumns(*dataset_, {{"NOMEFUNC", ixNOMEFUNC}, {"CodigoFuncContr", ixCodigoFuncContr}});
}

DeclaredEmployees::~DeclaredEmployees() { datacore::DestruirSQL(dataset_); }

TDateTime DeclaredEmployees::DataLctoCtr() const { return dataset_->Fields(ixDATALCTOCTR).AsDateTime(); }
std::string DeclaredEmployees::DataLctoCtrTexto() const { return dataset_->Fields(ixDATALCTOCTR).AsString(); }

double DeclaredEmployees::Valor() const {
  // The amount owed is the due value plus the additional due value of the row.
  return dataset_->Fields(ixVALORDEVIDO).AsFloat() + dataset_->Fields(ixVALORADICDEVIDO).AsFloat();
}

std::string DeclaredEmployees::Funcionario() const {
  // Right-aligns the employee code in ten characters, padded with spaces on the left.
  return uicore::PreencherEsquerda(dataset_->Fields(ixCodigoFuncContr).AsString(), 10, " ") + " - " +
         dataset_->Fields(ixNOMEFUNC).AsString();
}

void ImprimirFuncionariosDeclarados(
    DeclaredEmployees& funcionarios, const std::function<void(const TRecTotalDebito& linha)>& linha,
    const std::function<void(const TRecTotalDebito& total, bool ultimo)>& totalPeriodo) {
  TRecTotalDebito total;
  std::optional<TDateTime> periodo;
  auto& ds = funcionarios.DataSet();
  // Every row is handed to the caller as a line; period totals are kept only in per-employee mode.
  for (ds.First(); !ds.Eof(); ds.Next()) {
    // A declared amount is owed in full: it counts in the debit column and in the open total alike.
    TRecTotalDebito valor;
    valor.ValorDebito = funcionarios.Valor();
    valor.ValorTotal = valor.ValorDebito;
    if (funcionarios.PerEmployee()) {
      const TDateTime data = funcionarios.DataLctoCtr();
      // An empty optional never equals a date, so the first row opens a period without printing a
      // total.
      if (periodo != data) {
        if (periodo) {
          // A date change prints the finished period before the new period's first line; for
          // example, dates A, A, B print A1, A2, total A, B1, then total B as the last.
          totalPeriodo(total, false);
          ZerarTotal(total);
        }
        periodo = data;
      }
      SomarTotal(total, valor);
    }
    linha(valor);
  }
  // The final period is flagged as last and is printed only if it holds a positive debit.
  if (funcionarios.PerEmployee() && total.ValorDebito > 0) totalPeriodo(total, true);
}

}  // namespace levycore
