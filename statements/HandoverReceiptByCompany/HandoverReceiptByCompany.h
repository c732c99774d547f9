// HandoverReceiptByCompany: the handover receipt as one block per establishment, companies in the order of their
// names: the establishment's heading with address and telephone, a line for the date of receipt, one line per
// federal, state or municipal debit of the period and the block's total. The observation lines typed on the screen
// print under every page header.
#pragma once

#include <string>
#include <vector>

#include "HandoverCore/Handover.h"
#include "host/DataCoreLib.h"
#include "support/Query.h"

namespace plugins::HandoverReceiptByCompany {

using host::datacore::DataSetPtr;
using host::printframe::TnrwReport;
using host::rtl::TDateTime;
using host::uicore::TnClientDataSet;

class THandoverReceiptByCompany final : public handovercore::THandoverDll {
public:
  explicit THandoverReceiptByCompany(TnrwReport& report);
  ~THandoverReceiptByCompany() override;

  std::string Versao() override;
  void ImprimirInterno() override;

private:
  // After section 1: section 8, one section 13 per observation line, then section 9.
  void DoImprimirObservacao(TnrwReport& Sender, int Section);
  // Opens the establishments with debits, in the order of the blocks, and builds the debit statement of one.
  void CarregarDados();
  // The block of one establishment's debits; `feitos` counts the debits printed in the run.
  void ImprimirFilial(TnClientDataSet& ds, int& feitos, int quantidade);
  void ImprimirCabecalhoFilial();
  void FinalizarImpressao();

  TDateTime FDataInicial;
  TDateTime FDataFinal;
  std::vector<std::string> FObservacao;
  std::string FSQLFilial;  // the debit statement of one establishment
  int FCodigoEmpresa = -1;
  int FCodigoEstab = -1;
  int ixNomeEmpresa = 0;
  int ixCodigoEmpresa = 0;
  int ixCodigoEstab = 0;
  int ixDescrImposto = 0;
  int ixDataVencimento = 0;
  int ixDataLctoCtr = 0;
  int ixDataFinal = 0;
  int ixValorDebito = 0;
  bool FListarValorLiquido = false;
  DataSetPtr curEmpresa;
  DataSetPtr curFiliais;            // the establishments with debits: company name and code, establishment, debits
  support::ReusableQuery curDados;  // the debits of one establishment
};

}  // namespace plugins::HandoverReceiptByCompany
