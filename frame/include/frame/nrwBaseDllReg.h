// The unit every plug-in shares: the registered report class and the two exports the host binds by name.
#pragma once

#include <cstdint>

#include "host/PrintFrameLib.h"

namespace frame {

using host::printframe::TnrwBaseDllClass;

// The plug-in's one report class; empty until the library's start block has run.
extern constinit const TnrwBaseDllClass* FClassDll;

// The library's start block: stores the deliverable's report class. Creates, reads and opens nothing.
void InicializarBiblioteca(const TnrwBaseDllClass& reportClass) noexcept;

struct Registrar {
  explicit Registrar(const TnrwBaseDllClass& reportClass) noexcept { InicializarBiblioteca(reportClass); }
};

}  // namespace frame

extern "C" {
__attribute__((visibility("default"))) void Imprimir(std::int32_t relatorio);
__attribute__((visibility("default"))) const host::printframe::TnrwBaseDllClass* ClassDll() noexcept;
}

// One line per plug-in (its Library.cpp): registers the deliverable's report class when the library loads. The class
// reference is constant-initialised, the registrar defined after it in the same unit, so it runs after it.
#define NRW_REGISTER_REPORT_CLASS(T)                                \
  namespace {                                                       \
  constinit const host::printframe::ClassRef<T> nrwReportClass{#T}; \
  const frame::Registrar nrwRegistrar{nrwReportClass};              \
  }
