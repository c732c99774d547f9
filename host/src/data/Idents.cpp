#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/Events.h"
#include "host/PrintFrameLib.h"

namespace host::datacore {

// The host keeps the values it stored for its runs among the saved defaults, under "<section>.<key>".
void ExcluirIdent(std::string_view section, std::string_view key) {
  const std::string ident = std::string(section) + "." + std::string(key);
  auto& saved = printframe::nDMDBXDataModel().Padroes;
  const auto it = saved.find(ident);
  const bool existed = it != saved.end();
  if (existed) saved.erase(it);
  // Also called while no database is open (the parameter screen's instance): nothing to record then.
  if (const auto* db = FindCurrentDatabase(); db != nullptr && db->Logging()) {
    db->Log({{fields::kType, events::kIdent},
             {fields::kOp, "ExcluirIdent"},
             {fields::kSection, section},
             {fields::kKey, key},
             {fields::kExisted, existed}});
  }
}

}  // namespace host::datacore
