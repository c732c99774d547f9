// WageDuesList: the payroll debits, one line per debit with its key, employee, posting and due dates, movement type,
// situation and amount; grouped by company and the chosen breaks, every group closing with its count and total.
// On the parameter screen the accumulated-debit sub-list can be chosen only when grouping by company alone.
#pragma once

#include <cstdint>
#include <string>

#include "PayrollCore/PayrollList.h"

namespace plugins::WageDuesList {

using ledgers::payroll::TnClientDataSet;
using ledgers::payroll::TnDoubleArray;
using ledgers::payroll::TnMapDebitoFolha;
using ledgers::payroll::TnpqParamItem;
using ledgers::payroll::TnQuebra;
using ledgers::payroll::TnQuebras;
using ledgers::payroll::TnrwReport;
using ledgers::payroll::TObject;

// The order of the lines inside the deepest group.
enum class TnOrdear {
  tnoCodigoFuncContr,
  tnoNomeFunc,
  tnoDataLacto,
  tnoDataVencto,
  tnoTpMovtoComDataLacto,
  tnoTpMovtoComDataVencto,
  tnoTpMovtoComNomeFunc,
  ChaveDebitoCodigoFunc,
  ChaveDebitoNomeFunc,
};

// The main dataset's columns: one row per debit.
class TnMapQuery final : public TnMapDebitoFolha {};

class TWageDuesList final : public ledgers::payroll::TPayrollList {
public:
  explicit TWageDuesList(TnrwReport& report);
  ~TWageDuesList() override;

  std::string Versao() override;
  void DoParamChange(TObject* sender, TnpqParamItem& item) override;

private:
  TnMapDebitoFolha& MapearCampos(TnClientDataSet& dataSet) override;
  void AdicionarTotalizadores(TnQuebra& quebra) override;
  std::string_view ColunasOrdenacao(std::int64_t ordenar) const override;
  void ImprimirDetalhe() override;
  void PreencherTotais(const TnDoubleArray& totais) override;
  std::string_view SqlDebitosAcumulados() const override;
  void VincularDebitosAcumulados(TnClientDataSet& dataSet) override;
  void PreencherDebitoAcumulado(TnClientDataSet& dataSet) override;

  TnMapQuery* FMapQuery = nullptr;  // owned by the main dataset

  // Positions of the sub-list's columns.
  int ixChaveDebitoFolha = 0;
  int ixCodigoFuncContr = 0;
  int ixNomeFunc = 0;
  int ixDataLctoCtr = 0;
  int ixDataVencimento = 0;
  int ixValorDebito = 0;
};

}  // namespace plugins::WageDuesList
