// Federal tax payment vouchers (DARF) from the registered federal debits: for each company of the selection and
// each tax group asked for, the voucher origin gathers the rows and a host voucher layout prints them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OrigemDebitoFederal.h"
#include "host/LedgerCoreLib.h"
#include "host/PrintFrameLib.h"

namespace plugins::NationalTaxVoucher {

class TNationalTaxVoucher : public host::printframe::TnrwBaseDll {
public:
  explicit TNationalTaxVoucher(host::printframe::TnrwReport& report);
  ~TNationalTaxVoucher() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamEnter(host::rtl::TObject* sender, host::printframe::TnpqParamItem& item) override;
  void DoParamExit(host::rtl::TObject* sender, host::printframe::TnpqParamItem& item) override;
  void DepoisConfigurar(host::printframe::TWinControl* parent) override;

  // Every ".." of a company list as ";".
  std::string LimpaCodigoEmpresa(const std::string& texto) const;
  void ProgressoConfigurar();

  // The company list was already split by the separator event: the run then takes the companies from
  // pCodigoEmpresa alone.
  bool FFezQuebra = false;

private:
  struct TExecucao;

  bool onBeforeExecute();
  std::string MontaSqlCodigoEmpresa(host::printframe::TnpqPowerParam& params) const;
  void DoSQLSeparadorEvent(host::printframe::TnpqPowerParam& params, const std::string& consultFields,
                           const std::string& tabela, const std::string& filtro, int recNoSeparador,
                           std::string& sqlOriginal);
  void ConfiguraAvisoDarf(const TnOrigemDebitoFederal& origem);
  void Executar(TExecucao& execucao);
  void AbrirEmpresas(TExecucao& execucao);
  void Limpar(TExecucao& execucao);

  std::unique_ptr<host::ledgercore::TnControleImposto> FControleImposto;
  TVariaveisUnidade unidade_;
};

}  // namespace plugins::NationalTaxVoucher
