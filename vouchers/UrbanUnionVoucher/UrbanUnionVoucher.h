// UrbanUnionVoucher: the urban union-contribution collection voucher, one page per registered union debit of the
// kind the model picks (employer, employees, self-employed and liberal professionals), printed through the report's
// own sections with the bank collection code and its digitable line. Fine, interest and correction come from the
// host calculator (and are stored on the debit as its forecast) or are typed in.
#pragma once

#include <string>
#include <string_view>

#include "host/DataCoreLib.h"
#include "host/PrintFrameLib.h"

namespace plugins::UrbanUnionVoucher {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwReport;
using host::printframe::TWinControl;
using host::rtl::TObject;

class TUrbanUnionVoucher final : public host::printframe::TnrwBaseDll {
public:
  explicit TUrbanUnionVoucher(TnrwReport& report);
  ~TUrbanUnionVoucher() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamChange(TObject* sender, TnpqParamItem& item) override;
  void DepoisConfigurar(TWinControl* parent) override;

private:
  struct Execucao;

  void AbrirDebitos(const Execucao& execucao);
  void GuardarIndicesCampos(int modelo);
  void Calcular(Execucao& execucao);
  void ImprimirGuia(Execucao& execucao);
  // The collection code of the voucher being printed, with the due-date factor FFatorVencimento.
  std::string MontarCodigoBarra(double valor, int tipoEntid, std::string_view codigoEntid, std::string_view codigoAtiv,
                                std::string_view inscricao) const;

  host::datacore::DataSetPtr cPrincipal;
  std::string FSQL;
  std::string FFatorVencimento;

  // Positions of the debit statement's columns.
  int ixChaveDebitoSind = -1, ixCodigoEmpresa = -1, ixCodigoEstab = -1, ixCodigoSind = -1, ixNomeSind = -1;
  int ixCodigoEntid = -1, ixNumeroAgencia = -1, ixLogradSind = -1, ixEnderSind = -1, ixBairroSind = -1;
  int ixComplSind = -1, ixNumeroSind = -1, ixMunicSind = -1, ixCepSind = -1, ixSiglaEstadoSind = -1;
  int ixDescrTipoLograd = -1, ixEnderEstab = -1, ixBairroEstab = -1, ixComplEstab = -1, ixNumeroEstab = -1;
  int ixMunicEstab = -1, ixCepEstab = -1, ixSiglaEstadoEstab = -1, ixCodigoAtivFederal = -1, ixTipoEntid = -1;
  int ixTipoInscr = -1, ixInscrFederal = -1, ixInscrFederalSind = -1, ixValorDebito = -1, ixDataVencimento = -1;
  int ixCodigoImposto = -1, ixVariacaoImposto = -1, ixValorPago = -1;
  int ixFuncContrib = -1, ixTotalRem = -1, ixTotalFunc = -1;  // employees' contribution
  int ixCapitalEmpresa = -1, ixCapitalEstab = -1;             // employer contribution
};

}  // namespace plugins::UrbanUnionVoucher
