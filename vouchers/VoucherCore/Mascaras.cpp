#include "VoucherCore/Mascaras.h"

#include "host/ServiceCoreLib.h"
#include "host/UiCoreLib.h"

namespace vouchers::core {

namespace uicore = host::uicore;

std::string InscricaoFormatada(std::string_view inscricao, int tipoInscr) {
  const auto tipo = tipoInscr >= 1 && tipoInscr <= 3 ? static_cast<uicore::TnTipoInscrFederal>(tipoInscr - 1)
                                                     : uicore::TipoInscrFederal(inscricao);
  return host::servicecore::FormatarInscrFederal(tipo, inscricao, false);
}

}  // namespace vouchers::core
