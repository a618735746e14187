#include "frontend/GettextCatalogue.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>

namespace brontix {

namespace {
constexpr const char* kDomain = "brontix";
}

GettextCatalogue::GettextCatalogue(std::string language, const std::string& localeDir)
    : language_(std::move(language)) {
  // gettext ignores LANGUAGE in the "C" locale, which is where a game started from a bare
  // environment sits; C.UTF-8 is always there and changes nothing else.
  const char* now = std::setlocale(LC_MESSAGES, nullptr);
  if (!now || std::string(now) == "C" || std::string(now) == "POSIX") std::setlocale(LC_MESSAGES, "C.UTF-8");
  setenv("LANGUAGE", language_.c_str(), 1);
  bindtextdomain(kDomain, localeDir.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  // Setting the domain again drops what gettext remembered of the last language.
  textdomain(textdomain(nullptr));
}

std::string GettextCatalogue::Text(std::string_view msgid) const {
  // gettext's entry for "" is the catalogue's header, never a shown text.
  if (msgid.empty()) return "";
  const std::string id(msgid);
  const char* shown = dgettext(kDomain, id.c_str());
  // Untranslated, gettext hands back the msgid itself, context and all.
  if (shown == id.c_str()) return std::string(WithoutContext(msgid));
  return shown;
}

std::string GettextCatalogue::Plural(std::string_view one, std::string_view many, unsigned long n) const {
  const std::string a(one), b(many);
  const char* shown = dngettext(kDomain, a.c_str(), b.c_str(), n);
  if (shown == a.c_str() || shown == b.c_str()) return std::string(WithoutContext(shown == a.c_str() ? one : many));
  return shown;
}

}  // namespace brontix
