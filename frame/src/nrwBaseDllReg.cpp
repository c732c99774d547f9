#include "frame/nrwBaseDllReg.h"

#include <memory>

namespace frame {

constinit const TnrwBaseDllClass* FClassDll = nullptr;

void InicializarBiblioteca(const TnrwBaseDllClass& reportClass) noexcept { FClassDll = &reportClass; }

}  // namespace frame

// The host hands its report as a 32-bit handle. The handle is widened with its sign and resolved through the
// host's registry of live objects, so zero, a stale handle or any other object is rejected without touching memory.
void Imprimir(std::int32_t relatorio) {
  using namespace host;
  const std::int64_t ref = relatorio;
  auto* report = dynamic_cast<printframe::TnrwReport*>(rtl::ObjectFromRef(ref));
  if (report == nullptr) {
    throw rtl::Exception("Erro: Endereço: " + rtl::IntToHex(static_cast<std::uint32_t>(relatorio), 8) +
                         " nao é de relatório.");
  }
  if (frame::FClassDll == nullptr) throw rtl::Exception("FClassDll está nil.");
  // The instance lives for this call only and is freed whether the run returns or raises.
  const std::unique_ptr<printframe::TnrwBaseDll> instance = frame::FClassDll->Create(*report);
  instance->ImprimirInterno();
}

const host::printframe::TnrwBaseDllClass* ClassDll() noexcept { return frame::FClassDll; }
