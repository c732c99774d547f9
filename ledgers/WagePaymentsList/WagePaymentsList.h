// WagePaymentsList: the payments of payroll debits, one line per payment with its debit's key, employee, due date,
// movement type and situation, the payment and write-off dates, the debit amount and the amount paid; grouped by
// company and the chosen breaks, every group closing with its count, the debit amounts (each debit once) and the
// payments.
#pragma once

#include <cstdint>
#include <string>

#include "PagamentosPorDebito.h"
#include "PayrollCore/PayrollList.h"

namespace plugins::WagePaymentsList {

using ledgers::payroll::TField;
using ledgers::payroll::TnClientDataSet;
using ledgers::payroll::TnDoubleArray;
using ledgers::payroll::TnMapDebitoFolha;
using ledgers::payroll::TnQuebra;
using ledgers::payroll::TnQuebras;
using ledgers::payroll::TnrwReport;

// The order of the lines inside the deepest group.
enum class TnOrdear {
  tnoCodigoFuncContr,
  tnoNomeFunc,
  tnoDataLacto,
  tnoDataVencto,
  tnoTpMovtoComDataLacto,
  tnoTpMovtoComDataBaixa,
  tnoTpMovtoComDataVencto,
  tnoTpMovtoComNomeFunc,
  tnoChaveDebComCodFunc,
  tnoChaveDebNomeFunc,
};

// The main dataset's columns: one row per payment of a debit.
class TnMapQuery final : public ledgers::payroll::TnMapDebitoFolha {
public:
  TField* DataBaixa = nullptr;
  TField* DataPagamento = nullptr;
  TField* ValorCredito = nullptr;
  TField* ValorDebitoEditado = nullptr;  // written: the debit amount on the first payment of each debit

  void Mapear(host::uicore::FieldBinder& bind) override;
};

class TWagePaymentsList final : public ledgers::payroll::TPayrollList {
public:
  explicit TWagePaymentsList(TnrwReport& report);
  ~TWagePaymentsList() override;

  std::string Versao() override;

private:
  TnMapDebitoFolha& MapearCampos(TnClientDataSet& dataSet) override;
  void AdicionarTotalizadores(TnQuebra& quebra) override;
  std::string_view ColunasOrdenacao(std::int64_t ordenar) const override;
  void AntesDoBloco() override { AtualizarDebitoEditado(); }
  void ImprimirDetalhe() override;
  void AoFecharGrupo() override;
  void PreencherTotais(const TnDoubleArray& totais) override;
  std::string_view SqlDebitosAcumulados() const override;
  void VincularDebitosAcumulados(TnClientDataSet& dataSet) override;
  void PreencherDebitoAcumulado(TnClientDataSet& dataSet) override;

  void AtualizarDebitoEditado();
  std::string_view Situacao() const;

  TnMapQuery* FMapQuery = nullptr;  // owned by the main dataset
  // The payments listed so far of each debit of the group open at the deepest level; a debit is there from its
  // first payment on. Every break column is a column of the debit, so all payments of a debit fall in one deepest
  // group, and the table is emptied when that group closes. The company is the outermost level, so one group's
  // debits are told apart by their keys.
  PagamentosPorDebito FPagoPorDebito;
  // The current row's amounts, read once for the row, and the sum of its debit's payments, this row's included.
  double FValorDebito = 0;
  double FValorCredito = 0;
  double FPagoDebito = 0;

  // Positions of the sub-list's columns.
  int ixChaveDebitoFolha = 0;
  int ixCodigoFuncContr = 0;
  int ixNomeFunc = 0;
  int ixDataLctoCtr = 0;
  int ixDataVencimento = 0;
  int ixDataBaixa = 0;
  int ixValorDebito = 0;
};

}  // namespace plugins::WagePaymentsList
