/*
 * Picks the start language by trying candidates from the strongest wish to the weakest and taking
 * the first that has a catalogue. FromEnvironment turns the desktop's variables into a list of raw
 * locale names, and Choose passes each wished name through Code before testing it. The override
 * and the kept choice skip Code, so they must already be spelled as catalogue codes.
 */
#include "core/LanguageChoice.h"

#include <cctype>

#include "core/KeptStore.h"
#include "platform/Languages.h"

namespace brontix {

std::string LanguageChoice::Code(const std::string& systemName, const Languages& available) {
  std::string name = systemName.substr(0, systemName.find_first_of(".@"));
  for (char& c : name)
    if (c == '-') c = '_';
  const auto cut = name.find('_');
  std::string lang = name.substr(0, cut);
  for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "pt-br.UTF-8" has become "pt_br" by here and is tried as "pt_BR"; without that catalogue the
  // result is plain "pt", which the caller still has to test.
  if (cut != std::string::npos) {
    std::string region = name.substr(cut + 1);
    for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (available.Has(lang + "_" + region)) return lang + "_" + region;
  }
  return lang;
}

std::vector<std::string> LanguageChoice::FromEnvironment(const char* language, const char* lcAll,
                                                         const char* lcMessages, const char* lang) {
  std::vector<std::string> out;
  // As gettext reads them: the first locale variable set decides, and "C" means no wish.
  const char* locale = lcAll && *lcAll ? lcAll : lcMessages && *lcMessages ? lcMessages : lang;
  const std::string named = locale ? locale : "";
  // Returns before LANGUAGE is looked at, so a "C.UTF-8" locale gives an empty list whatever
  // LANGUAGE holds.
  if (named.empty() || named == "C" || named == "POSIX" || named.rfind("C.", 0) == 0) return out;
  if (language && *language) {
    std::string list = language;
    size_t start = 0;
    // "cy::en" gives "cy" and "en"; the empty piece between the colons is skipped.
    while (start <= list.size()) {
      const size_t end = list.find(':', start);
      const std::string one = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!one.empty()) out.push_back(one);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  // Added last, so the locale itself is tried only after the LANGUAGE entries.
  out.push_back(named);
  return out;
}

std::string LanguageChoice::Choose(const std::string& asked, const KeptStore* kept,
                                   const std::vector<std::string>& wished, const Languages& available) {
  if (!asked.empty() && available.Has(asked)) return asked;
  if (kept) {
    const KeptStore::Read r = kept->Get(kKeptName);
    // A kept code that has no catalogue now is passed over, and the wishes decide.
    if (r.found == KeptStore::Found::Text && available.Has(r.text)) return r.text;
  }
  for (const std::string& w : wished)
    if (const std::string code = Code(w, available); available.Has(code)) return code;
  return "en";
}

std::string LanguageChoice::Check(const std::string& code, const Languages& available) {
  if (available.Has(code)) return "";
  return "there is no catalogue for the language '" + code + "'; this game has " + available.List();
}

void LanguageChoice::Keep(KeptStore& kept, const std::string& code) { kept.Put(kKeptName, code); }

}  // namespace brontix
