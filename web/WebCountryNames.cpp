#include "web/WebCountryNames.h"

#include <emscripten.h>

#include <cstdlib>

namespace brontix {

// clang-format off
// A browser without the language answers in its own: that is no better than the stored name.
EM_JS(char*, js_country_name, (const char* code, const char* language), {
  const lang = UTF8ToString(language);
  let name = "";
  try {
    const names = new Intl.DisplayNames([lang], {type: "region", fallback: "none"});
    if (names.resolvedOptions().locale.split("-")[0] === lang.split(/[-_]/)[0])
      name = names.of(UTF8ToString(code)) || "";
  } catch (e) {
    name = "";
  }
  if (!name) return 0;
  const n = lengthBytesUTF8(name) + 1;
  const p = _malloc(n);
  stringToUTF8(name, p, n);
  return p;
});
// clang-format on

std::string WebCountryNames::Lookup(const std::string& code, std::string_view language) const {
  char* name = js_country_name(code.c_str(), std::string(language).c_str());
  if (!name) return packed_.Name(code, language);
  std::string kept = name;
  std::free(name);
  return kept;
}

}  // namespace brontix
