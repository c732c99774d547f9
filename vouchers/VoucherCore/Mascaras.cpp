/*
 * Chooses the inscription kind for the host formatter. It uses the stored kind when
 * TipoInscrFederalGravado yields one, and otherwise the kind the host infers from the inscription
 * text itself.
 */
#include "VoucherCore/Mascaras.h"

#include "host/ServiceCoreLib.h"
#include "host/UiCoreLib.h"

namespace vouchers::core {

namespace uicore = host::uicore;

std::string InscricaoFormatada(std::string_view inscricao, int tipoInscr) {
  const auto gravado = uicore::TipoInscrFederalGravado(tipoInscr);
  return host::servicecore::FormatarInscrFederal(gravado ? *gravado : uicore::TipoInscrFederal(inscricao), inscricao,
                                                 false);
}

}  // namespace vouchers::core
