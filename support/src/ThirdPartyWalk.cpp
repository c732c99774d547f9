/*
 * Walks the main dataset one third party per row. Run binds the party columns, calls the step for
 * each row and reports progress, while the accessors read the row Run is on. Carregar passes the
 * party's detail query to a ReusableQuery, so the first call opens it and later calls re-run it
 * with new values.
 */
#include "support/ThirdPartyWalk.h"

namespace support {

ThirdPartyWalk::ThirdPartyWalk(TnrwReport& report, TnClientDataSet* main) : report_(report), main_(main) {}

ThirdPartyWalk::~ThirdPartyWalk() = default;

void ThirdPartyWalk::Run(ThirdPartySteps& steps) {
  if (main_ == nullptr || !main_->Active()) return;
  BindColumns(
      *main_,
      {{"CODIGOTERC", ixCODIGOTERC}, {"NOMETERC", ixNOMETERC}, {"APELIDOTERC", ixAPELIDOTERC}, {"CPFTERC", ixCPFTERC}});
  const int registros = main_->RecordCount();
  int registro = 0;
  for (main_->First(); !main_->Eof(); main_->Next()) {
    // The code is stored before the step so that CodigoTerceiro is valid inside it.
    FCodigoTerceiro = main_->Fields(ixCODIGOTERC).AsInteger();
    steps.ImprimirTerceiro();
    report_.CSLShowProgress(++registro, registros);
  }
}

std::string ThirdPartyWalk::NomeTerceiro() const { return main_->Fields(ixNOMETERC).AsString(); }
std::string ThirdPartyWalk::CpfTerceiro() const { return main_->Fields(ixCPFTERC).AsString(); }
std::string ThirdPartyWalk::TextoTerceiro() const {
  // The code is read as the dataset's own text, not from the stored integer; 15 and "X" give "15
  // X".
  return main_->Fields(ixCODIGOTERC).AsString() + "  " + NomeTerceiro();
}

TnClientDataSet& ThirdPartyWalk::Carregar(const std::function<std::string()>& sql, const Variant& values,
                                          SqlOptions options) {
  return query_.Load(sql, values, options);
}

}  // namespace support
