// Base object, the live-object registry with its handles, the event-owner registry and the exception classes.
#include <cxxabi.h>

#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "host/Rtl.h"

namespace host::rtl {
namespace {

// Process-wide bookkeeping of live objects, their handles and the event slots each object installed.
struct Registry {
  std::mutex mutex;
  std::uint64_t lastSerial = 0;
  std::map<std::uint64_t, const TObject*> live;  // by serial, so creation order is the map order
  std::unordered_map<const TObject*, std::int32_t> refOf;
  std::unordered_map<std::int64_t, TObject*> byRef;
  std::int64_t nextRef = 0x40000000;
  std::multimap<const TObject*, EventSlotBase*> slots;  // owner -> slots it installed
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Built when the library loads, so it outlives every object of the program and of the plug-ins.
[[maybe_unused]] const Registry& kRegistryAtLoad = TheRegistry();

constexpr std::int64_t kLastRef = std::numeric_limits<std::int32_t>::max();

void EraseSlot(Registry& r, const TObject* owner, const EventSlotBase* slot) {
  auto [first, last] = r.slots.equal_range(owner);
  for (auto it = first; it != last; ++it) {
    if (it->second == slot) {
      r.slots.erase(it);
      return;
    }
  }
}

// "ns::Outer<int>::TName<ns::X>" -> "TName".
std::string UnqualifiedName(std::string_view full) {
  std::string flat;
  int depth = 0;
  for (char c : full) {
    if (c == '<') {
      ++depth;
    } else if (c == '>') {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      flat += c;
    }
  }
  const auto cut = flat.rfind("::");
  return cut == std::string::npos ? flat : flat.substr(cut + 2);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
TObject::TObject() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  serial_ = ++r.lastSerial;
  r.live.emplace(serial_, this);
}

TObject::~TObject() {
  ClearEventsOwnedBy(this);
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.live.erase(serial_);
  if (auto it = r.refOf.find(this); it != r.refOf.end()) {
    r.byRef.erase(it->second);
    r.refOf.erase(it);
  }
}

std::string TObject::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  return UnqualifiedName(status == 0 && demangled ? demangled.get() : mangled);
}

std::uint64_t CurrentSerial() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.lastSerial;
}

std::vector<const TObject*> LiveObjectsSince(std::uint64_t serial) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<const TObject*> result;
  for (auto it = r.live.upper_bound(serial); it != r.live.end(); ++it) result.push_back(it->second);
  return result;
}

std::int32_t ObjectRef(const TObject& obj) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (auto it = r.refOf.find(&obj); it != r.refOf.end()) return it->second;
  if (r.nextRef > kLastRef) throw Exception("Não há mais referências de objeto disponíveis.");
  const auto ref = static_cast<std::int32_t>(r.nextRef);
  r.nextRef += 8;
  r.refOf.emplace(&obj, ref);
  // The registry hands back the object as its owner created it; only the lookup key is const.
  r.byRef.emplace(ref, const_cast<TObject*>(&obj));
  return ref;
}

TObject* ObjectFromRef(std::int64_t ref) noexcept {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.byRef.find(ref);
  return it == r.byRef.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------------------------
// Exceptions: the destructors live here so each class has one type information, in this library.
Exception::Exception(std::string message) : message_(std::move(message)) {}
Exception::~Exception() = default;
EConvertError::~EConvertError() = default;
EDatabaseError::~EDatabaseError() = default;
EInvalidCast::~EInvalidCast() = default;
EVariantError::~EVariantError() = default;

// ---------------------------------------------------------------------------------------------------------------
// Events.
EventSlotBase::~EventSlotBase() {
  if (owner_ == nullptr) return;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  EraseSlot(r, owner_, this);
}

void EventSlotBase::Bind(const TObject* owner) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (owner_ != nullptr) EraseSlot(r, owner_, this);
  owner_ = owner;
  anonymous_ = owner == nullptr;
  if (owner != nullptr) r.slots.emplace(owner, this);
}

void EventSlotBase::Clear() {
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (owner_ != nullptr) EraseSlot(r, owner_, this);
    owner_ = nullptr;
    anonymous_ = false;
  }
  // Outside the lock: dropping a handler may destroy what it captured, objects with events of their own included.
  Reset();
}

void ClearEventsOwnedBy(const TObject* owner) {
  if (owner == nullptr) return;
  Registry& r = TheRegistry();
  // One slot at a time: resetting a handler may destroy other slots of the same owner, which then leave the
  // registry themselves.
  for (;;) {
    EventSlotBase* slot = nullptr;
    {
      std::lock_guard lock(r.mutex);
      auto it = r.slots.find(owner);
      if (it == r.slots.end()) return;
      slot = it->second;
      r.slots.erase(it);
      slot->owner_ = nullptr;
      slot->anonymous_ = false;
    }
    slot->Reset();
  }
}

}  // namespace host::rtl
