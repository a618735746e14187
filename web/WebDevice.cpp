/*
 * Settles the device's identifier once, in the constructor: a stored UUID is kept as it is, and in
 * every other case a new one is made and stored.
 */
#include "web/WebDevice.h"

#include <emscripten.h>

#include <ctime>

#include "core/KeptStore.h"
#include "core/StoredDevice.h"
#include "platform/Log.h"

namespace brontix {

// clang-format off
EM_JS(int, js_online, (), { return BrontixPage.online() ? 1 : 0; });
// clang-format on

WebDevice::WebDevice(KeptStore& store, Log& log) {
  const KeptStore::Read r = store.Get(StoredDevice::kFile);
  id_ = r.text;
  if (r.found == KeptStore::Found::Text && StoredDevice::IsUuid(id_)) return;
  // A missing entry just means nothing was stored yet; anything else is set aside first, because
  // the Put below writes under the same name.
  if (r.found != KeptStore::Found::Missing) {
    lost_ = true;
    store.SetAside(StoredDevice::kFile, static_cast<std::int64_t>(std::time(nullptr)));
    log.Write("Device: the device id does not read; making a new one");
  }
  id_ = StoredDevice::NewUuid();
  if (!store.Put(StoredDevice::kFile, id_))
    log.Write("Device: the browser keeps no storage; the device id lasts for this visit only");
}

Reachability WebDevice::reachability() const {
  return online && js_online() ? Reachability::LocalNetwork : Reachability::None;
}

}  // namespace brontix
