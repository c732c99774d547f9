/*
 * Keeps a process-wide set of object serials marked as host-owned. One mutex guards the set, so
 * marking and checking may run on different threads, and objects are matched by Serial() alone.
 */
#include <mutex>
#include <set>

#include "host/Session.h"

namespace host {

namespace {
struct HostOwnedSet {
  std::mutex mutex;
  std::set<std::uint64_t> serials;
};
HostOwnedSet& Owned() {
  static HostOwnedSet set;
  return set;
}
}  // namespace

void MarkHostOwned(const rtl::TObject& object) {
  auto& o = Owned();
  const std::lock_guard lock(o.mutex);
  o.serials.insert(object.Serial());
}

bool IsHostOwned(const rtl::TObject& object) {
  auto& o = Owned();
  const std::lock_guard lock(o.mutex);
  return o.serials.contains(object.Serial());
}

}  // namespace host
