/*
 * Thin adapters for the report plug-ins: phone and federal registration texts formatted through
 * the service core, a warning logged on the current database, and report settings read from the
 * report's definition.
 */
#include "host/Database.h"
#include "host/Events.h"
#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/ServiceCoreLib.h"
#include "host/Session.h"

namespace host::printframe {

std::string FormatarDddFone(std::string_view ddd, std::string_view numero, bool comDdd) {
  // Without comDdd the area code is passed empty, so only the number is formatted.
  return servicecore::FormatarFone(comDdd ? ddd : std::string_view(), numero, "");
}

std::string FormatarInscrFed(int tipoInscr, std::string_view inscricaoFormatada, bool comTipo) {
  if (!comTipo) return std::string(inscricaoFormatada);
  static constexpr const char* kTipos[] = {"CPF: ", "CNPJ: ", "CEI: "};  // by kind: CPF, CNPJ, CEI
  const auto kind = uicore::TipoInscrFederalGravado(tipoInscr);
  // A kind the stored-type lookup does not return gets no prefix, and the formatted text is
  // returned as given.
  const std::string tipo = kind ? kTipos[static_cast<std::size_t>(*kind)] : "";
  return tipo + std::string(inscricaoFormatada);
}

void AvisosGRCSU(TWinControl*) {
  if (auto* db = FindCurrentDatabase()) db->Log({{fields::kType, events::kAviso}, {fields::kOp, "AvisosGRCSU"}});
}

std::string PegarConfiguracaoRelatorio(const TnrwReport& report, std::string_view name, std::string_view fallback) {
  return HostAccess::Definition(report).Setting(name, fallback);
}

}  // namespace host::printframe
