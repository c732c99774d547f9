// The tax-code picker of a voucher's parameter screen.
#pragma once

#include <string_view>

#include "host/LedgerCoreLib.h"
#include "host/PrintFrameLib.h"

namespace vouchers::core {

// Binds the picker to the screen controls of the tax code (`codigo`) and of pVariacaoImposto and builds it anew;
// with a group it offers only that group's codes.
void PrepararSeletorImposto(host::ledgercore::TnControleImposto& seletor, host::printframe::TnpqPowerParam& params,
                            std::string_view codigo, std::string_view grupo = {});

}  // namespace vouchers::core
