/*
 * Keeps texts by name through the page's BrontixPage functions, with kPrefix put before each name
 * on the way out.
 */
#include "web/BrowserStore.h"

#include <emscripten.h>

#include <cstdlib>

namespace brontix {

// clang-format off
EM_JS(char*, js_kept_load, (const char* key), {
  const v = BrontixPage.load(UTF8ToString(key));
  if (v === null) return 0;
  const n = lengthBytesUTF8(v) + 1;
  const p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
EM_JS(int, js_kept_store, (const char* key, const char* value), {
  return BrontixPage.store(UTF8ToString(key), UTF8ToString(value)) ? 1 : 0;
});
EM_JS(void, js_kept_forget, (const char* key), { BrontixPage.forget(UTF8ToString(key)); });
// clang-format on

KeptStore::Read BrowserStore::Get(const std::string& name) const {
  char* v = js_kept_load((kPrefix + name).c_str());
  // Null means nothing is kept; a kept empty text still comes back as a one-byte buffer, so it
  // counts as found.
  if (!v) return {};
  Read r{Found::Text, v};
  // The buffer came from _malloc in js_kept_load, so it must be freed here.
  std::free(v);
  return r;
}

bool BrowserStore::Put(const std::string& name, const std::string& text) {
  return js_kept_store((kPrefix + name).c_str(), text.c_str()) != 0;
}

void BrowserStore::Remove(const std::string& name) { js_kept_forget((kPrefix + name).c_str()); }

bool BrowserStore::SetAside(const std::string& name, std::int64_t now) {
  const Read r = Get(name);
  // The copy must be stored before the original is removed, so a refused write loses nothing.
  if (r.found != Found::Text || !Put(name + ".bad-" + Stamp(now), r.text)) return false;
  Remove(name);
  return true;
}

}  // namespace brontix
