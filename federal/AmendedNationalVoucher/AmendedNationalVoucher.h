// AmendedNationalVoucher: the request to amend federal vouchers paid with wrong data. Each row of the main dataset
// is one paid voucher, the data as paid (DE) beside the corrected data (PARA); each row prints one form section
// with the pairs of items the request asks to change, and check marks tell which documents are attached.
#pragma once

#include <string>
#include <string_view>

#include "host/PrintFrameLib.h"

namespace plugins::AmendedNationalVoucher {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwReport;
using host::rtl::TObject;

class TAmendedNationalVoucher final : public host::printframe::TnrwBaseDll {
public:
  explicit TAmendedNationalVoucher(TnrwReport& report);
  ~TAmendedNationalVoucher() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamChange(TObject* sender, TnpqParamItem& item) override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

  // Whether the attached documents (pDocumentosAnexos) hold the option, without regard to case.
  bool VerificarOpcao(std::string_view opcao);

private:
  // One paid voucher of the main dataset: the rule by the attached documents, then its section.
  void ImprimirLinha(bool copiaAnexada, bool copiaSimples);
  void RegraCopia(bool copiaSimples);
  void RegraAlteracao();
  void AtribuirParDePara(std::string_view colunaDe, std::string_view colunaPara, std::string_view variavelDe,
                         std::string_view variavelPara);
  void LimparParDePara(std::string_view variavel1, std::string_view variavel2);
  void AtribuirInscricaoDePara();
  void AtribuirAliquotaDePara();
};

}  // namespace plugins::AmendedNationalVoucher
