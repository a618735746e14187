/*
 * Keeps one device id across runs in a file of the configuration folder, and scans the network
 * interfaces to tell whether a network is up. The constructor settles the id and both flags, and
 * the header's accessors only hand back what it stored. Each path through it leaves an id in
 * place, even when there is no folder or the write fails.
 */
#include "core/StoredDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <ctime>

#include "core/FolderStore.h"
#include "core/Uuid.h"
#include "platform/Log.h"

namespace brontix {

std::string StoredDevice::NewUuid() { return Uuid::New(); }

bool StoredDevice::IsUuid(const std::string& t) { return Uuid::Is(t); }

StoredDevice::StoredDevice(const std::string& configDir, Log& log) {
  if (configDir.empty()) {
    id_ = NewUuid();
    kept_ = false;
    log.Write("Device: no configuration folder; the device id lasts for this run only");
    return;
  }
  FolderStore store(configDir);
  const KeptStore::Read r = store.Get(kFile);
  // Only the first line counts, so the newline written by Put below does not fail the check;
  // without one, the whole text is taken.
  const std::string text = r.text.substr(0, r.text.find('\n'));
  if (r.found == KeptStore::Found::Text && IsUuid(text)) {
    id_ = text;
    return;
  }
  id_ = NewUuid();
  if (r.found != KeptStore::Found::Missing) {
    // The players linked to the old id are out of reach now: kept for whoever looks, and said.
    lost_ = true;
    const bool moved = store.SetAside(kFile, std::time(nullptr));
    log.Write("Device: " + store.folder() + "/" + kFile + " does not hold a device id; " + (moved ? "moved aside, " : "") +
              "making a new one");
  }
  if (!store.Put(kFile, id_ + "\n")) {
    kept_ = false;
    log.Write("Device: cannot keep the device id in " + configDir + "; it lasts for this run only");
  }
}

Reachability StoredDevice::reachability() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::None;
  Reachability r = Reachability::None;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // An interface can be listed without an address, so the pointer is tested before its family is
    // read.
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    if ((i->ifa_flags & IFF_LOOPBACK) && !loopbackCounts) continue;
    if (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6) {
      r = Reachability::LocalNetwork;
      break;
    }
  }
  freeifaddrs(list);
  return r;
}

}  // namespace brontix
