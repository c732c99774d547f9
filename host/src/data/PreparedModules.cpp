// The host's prepared modules: one instance per registered name, made on first use and kept for the process.
#include <map>
#include <memory>
#include <mutex>

#include "host/DataCoreLib.h"
#include "host/Session.h"

namespace host::datacore {

namespace {

struct Prepared {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<printframe::TDataModule>, rtl::CaseInsensitiveLess> modules;
};

Prepared& PreparedModules() {
  static Prepared prepared;
  return prepared;
}

}  // namespace

printframe::TDataModule* PrepararDM(std::string_view name, std::string_view, bool, bool, std::string_view) {
  // A name the host no longer registers gives nil, even when an instance was made before.
  if (!printframe::ModuleRegistered(name)) return nullptr;
  printframe::TDataModule* result = nullptr;
  {
    auto& p = PreparedModules();
    const std::lock_guard lock(p.mutex);
    if (const auto it = p.modules.find(name); it != p.modules.end()) {
      result = it->second.get();
    } else {
      const auto before = rtl::CurrentSerial();
      auto module = printframe::CreateModule(name);
      if (!module) return nullptr;
      // The module and every object it holds are the host's: the run that first asks for them does not leak them.
      for (const auto* object : rtl::LiveObjectsSince(before)) MarkHostOwned(*object);
      result = module.get();
      p.modules.emplace(std::string(name), std::move(module));
    }
  }
  result->AoPreparar();
  return result;
}

}  // namespace host::datacore
