#include "web/WebDevice.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>

#include "core/KeptStore.h"

#include "core/StoredDevice.h"
#include "platform/Log.h"

namespace brontix {

// clang-format off
EM_JS(char*, js_load, (const char* key), {
  const v = BrontixPage.load(UTF8ToString(key));
  if (v === null) return 0;
  const n = lengthBytesUTF8(v) + 1;
  const p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
EM_JS(int, js_store, (const char* key, const char* value), {
  return BrontixPage.store(UTF8ToString(key), UTF8ToString(value)) ? 1 : 0;
});
EM_JS(int, js_online, (), { return BrontixPage.online() ? 1 : 0; });
// clang-format on

std::string StoredSetting(const std::string& key) {
  char* v = js_load(key.c_str());
  if (!v) return "";
  std::string out(v);
  std::free(v);
  return out;
}

bool StoreSetting(const std::string& key, const std::string& value) {
  return js_store(key.c_str(), value.c_str()) != 0;
}

WebDevice::WebDevice(KeptStore& store, Log& log) {
  const KeptStore::Read r = store.Get(StoredDevice::kFile);
  id_ = r.text;
  if (r.found == KeptStore::Found::Text && StoredDevice::IsUuid(id_)) return;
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
