/*
 * Wires a tax picker to a parameter screen in a fixed order: bind the code and variation controls,
 * clear the old group filter, rebuild the picker, and only then restrict it to a group if one is
 * given.
 */
#include "VoucherCore/SeletorImposto.h"

namespace vouchers::core {

void PrepararSeletorImposto(host::ledgercore::TnControleImposto& seletor, host::printframe::TnpqPowerParam& params,
                            std::string_view codigo, std::string_view grupo) {
  seletor.SetCodigoImposto(params.EdFindFieldControl(codigo));
  seletor.SetVariacaoImposto(params.EdFindFieldControl("pVariacaoImposto"));
  seletor.LimparImpostoGrupo();
  seletor.CriarControleImposto();
  if (!grupo.empty()) seletor.AddImpostoGrupo(grupo);
}

}  // namespace vouchers::core
