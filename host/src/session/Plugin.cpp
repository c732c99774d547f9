#include <dlfcn.h>

#include <filesystem>

#include "host/Session.h"

namespace host {

namespace {
std::string BuildDir() {
  if (const char* dir = std::getenv("NRW_BUILD_DIR"); dir != nullptr && *dir != '\0') return dir;
  // The runner lives in <build>/bin and libnhost in <build>/lib.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&BuildDir), &info) != 0 && info.dli_fname != nullptr) {
    return std::filesystem::path(info.dli_fname).parent_path().parent_path().string();
  }
  return ".";
}
}  // namespace

std::string Plugin::Resolve(std::string_view nameOrPath) {
  const std::string s(nameOrPath);
  if (s.find('/') != std::string::npos) return s;
  // A file name alone is a file here, not a name for the loader to look up on its own search path.
  if (s.ends_with(".so")) return "./" + s;
  return BuildDir() + "/plugins/lib" + s + ".so";
}

Plugin::Plugin(const std::string& path) : path_(path) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) throw rtl::Exception(std::string("Não foi possível carregar o relatório: ") + dlerror());
  imprimir_ = reinterpret_cast<void (*)(std::int32_t)>(dlsym(handle_, "Imprimir"));
  classDll_ = reinterpret_cast<const printframe::TnrwBaseDllClass* (*)() noexcept>(dlsym(handle_, "ClassDll"));
  if (imprimir_ == nullptr || classDll_ == nullptr) {
    dlclose(handle_);
    throw rtl::Exception("A biblioteca " + path + " não exporta Imprimir e ClassDll.");
  }
  // A library without a registered class is loaded: Imprimir reports that on its own when it is called.
  if (const auto* reportClass = classDll_();
      reportClass != nullptr && reportClass->InterfaceVersion != printframe::kInterfaceVersion) {
    const std::uint32_t version = reportClass->InterfaceVersion;
    dlclose(handle_);
    throw rtl::Exception("A biblioteca " + path + " foi compilada para a versão " + std::to_string(version) +
                         " da interface de relatórios; este programa usa a versão " +
                         std::to_string(printframe::kInterfaceVersion) + ". Compile o relatório novamente.");
  }
}

Plugin::~Plugin() { dlclose(handle_); }

}  // namespace host
