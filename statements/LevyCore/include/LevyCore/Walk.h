// What the statements print around the establishment walk (support::EstablishmentWalk): the establishment heading
// and total texts, and the FGTS amounts declared per employee of one establishment with their period totals.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "LevyCore/Debit.h"
#include "LevyCore/Statement.h"
#include "support/EstablishmentWalk.h"
#include "support/Query.h"

namespace levycore {

using support::EstablishmentWalk;

// The heading of the walk's establishment, "Filial: " + code "0000" + "  " + NOMEESTAB + " - " + APELIDOESTAB,
// and a blank line.
void ImprimirFilial(StatementPrinter& printer, const EstablishmentWalk& walk);
// "*** Total Filial: " + code "0000" + "  " + APELIDOESTAB.
std::string TextoTotalFilial(const EstablishmentWalk& walk);
inline constexpr std::string_view kTextoTotalEmpresa = "*** Total Empresa ";

// The FGTS amounts declared per employee of one establishment and period that are not yet part of a debit, with
// the employee's name: an amount whose employee has no record keeps its code and counts, with an empty name.
inline constexpr std::string_view kSqlFuncionariosPorFuncionario =
    " select DF.CODIGOESTAB ,DF.DATALCTOCTR ,DF.VALORDEVIDO ,DF.VALORADICDEVIDO ,DF.CodigoFuncContr ,F.NOMEFUNC from "
    "DEBITOFGTSFUNC DF left join FUNCIONARIO F on F.CODIGOEMPRESA = DF.CODIGOEMPRESA and F.CodigoFuncContr = "
    "DF.CodigoFuncContr where DF.CHAVEDEBITOFGTS is null and DF.CODIGOEMPRESA = :pCodigoEmpresa and DF.CODIGOESTAB = "
    ":pCodigoEstab and DF.DATALCTOCTR between :pDataInicial and :pDataFinal order by DF.CODIGOESTAB ,DF.DATALCTOCTR "
    ",DF.CodigoFuncContr ";

// The FGTS amounts declared per employee of one establishment and period that are not yet part of a debit, as the
// statement's own query gives them (per employee, or summed per period). The query is released when this goes.
class DeclaredEmployees {
public:
  DeclaredEmployees(std::string_view sql, const Variant& values, support::SqlOptions options, bool perEmployee);
  DeclaredEmployees(const DeclaredEmployees&) = delete;
  DeclaredEmployees& operator=(const DeclaredEmployees&) = delete;
  ~DeclaredEmployees();

  TnClientDataSet& DataSet() const noexcept { return *dataset_; }
  bool PerEmployee() const noexcept { return perEmployee_; }
  // The current row.
  TDateTime DataLctoCtr() const;
  std::string DataLctoCtrTexto() const;
  double Valor() const;  // VALORDEVIDO + VALORADICDEVIDO
  // PreencherEsquerda(code, 10, " ") + " - " + NOMEFUNC (per employee only).
  std::string Funcionario() const;

private:
  support::DataSetPtr dataset_;
  bool perEmployee_;
  int ixDATALCTOCTR = -1;
  int ixVALORDEVIDO = -1;
  int ixVALORADICDEVIDO = -1;
  int ixNOMEFUNC = -1;
  int ixCodigoFuncContr = -1;
};

// The declared amounts from the first row, each as a line whose ValorDebito and ValorTotal are the amount. Per
// employee, the period total goes before the first line of each later period (`ultimo` false) and after the last line
// when its period summed above zero (`ultimo` true).
void ImprimirFuncionariosDeclarados(DeclaredEmployees& funcionarios,
                                    const std::function<void(const TRecTotalDebito& linha)>& linha,
                                    const std::function<void(const TRecTotalDebito& total, bool ultimo)>& totalPeriodo);

}  // namespace levycore
