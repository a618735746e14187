/*
 * Parses the index of catalogues once into ready JSON for the browser and a lookup of single texts
 * for the server. A request then goes through Choose, which settles on a language code, and that
 * code is handed to Script or Text. English needs no catalogue: its msgids are the texts, so each
 * lookup that finds nothing ends there.
 */
#include "server/PortalTexts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace brontix::server {
namespace {

#include "server/PortalTextsIndex.inc"

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The "=" is part of the match, so a cookie called brontix_lang2 is not taken for brontix_lang.
std::string Cookie(const std::string& header, const std::string& name) {
  std::istringstream in(header);
  for (std::string part; std::getline(in, part, ';');) {
    part.erase(0, part.find_first_not_of(' '));
    if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
  }
  return "";
}

}  // namespace

const PortalTexts& PortalTexts::Built() {
  static const PortalTexts texts = [] {
    // Read once, on the first call; a later change of the variable has no effect. A file that
    // cannot be read gives an empty string, which parses to nothing and leaves English only.
    if (const char* file = std::getenv("BRONTIX_PAGE_TEXTS"); file && *file) {
      std::ifstream in(file);
      return PortalTexts(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    return PortalTexts(kPortalTextsIndex);
  }();
  return texts;
}

PortalTexts::PortalTexts(const std::string& indexJson) {
  nlohmann::json list = nlohmann::json::array({{{"code", "en"}, {"name", "English"}}});
  // With exceptions off, broken JSON comes back as a discarded value, which is no object, so the
  // loop is skipped.
  const nlohmann::json index = nlohmann::json::parse(indexJson, nullptr, false);
  if (index.is_object())
    for (const auto& [code, table] : index.items()) {
      if (code == "en" || !table.is_object() || !table.contains("texts")) continue;
      tables_[code] = table.dump();
      // Plural entries are not strings and are passed over; an empty translation is too, so Text
      // falls back to the msgid instead of writing a blank.
      if (table["texts"].is_object())
        for (const auto& [msgid, text] : table["texts"].items())
          if (text.is_string() && !text.get_ref<const std::string&>().empty()) singles_[code][msgid] = text;
      list.push_back({{"code", code}, {"name", table.value("name", code)}});
    }
  languages_ = list.dump();
}

std::string PortalTexts::Choose(const std::string& cookieHeader, const std::string& acceptLanguage) const {
  if (const std::string chosen = Cookie(cookieHeader, kCookie); Has(chosen)) return chosen;
  // "cy-GB,cy;q=0.9,en;q=0.8": the highest weight first, the order given among equals.
  std::vector<std::pair<double, std::string>> wanted;
  std::istringstream in(acceptLanguage);
  for (std::string part; std::getline(in, part, ',');) {
    std::string tag = part.substr(0, part.find(';'));
    tag.erase(std::remove(tag.begin(), tag.end(), ' '), tag.end());
    // No weight counts as 1, and q=0 means the reader refuses that language, so it is dropped.
    double q = 1;
    if (const auto at = part.find("q="); at != std::string::npos) q = std::atof(part.c_str() + at + 2);
    if (!tag.empty() && q > 0) wanted.emplace_back(q, Lower(tag));
  }
  std::stable_sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [q, tag] : wanted) {
    // The tag is in lower case by now: "pt-br" is tried as "pt_BR", then as "pt", before the next
    // wanted language gets its turn.
    std::string code = tag;
    std::replace(code.begin(), code.end(), '-', '_');
    if (const auto cut = code.find('_'); cut != std::string::npos) {
      const std::string region = code.substr(0, cut) + "_" + [&] {
        std::string r = code.substr(cut + 1);
        for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return r;
      }();
      if (Has(region)) return region;
      code = code.substr(0, cut);
    }
    if (Has(code)) return code;
  }
  return "en";
}

std::string PortalTexts::Text(const std::string& code, const std::string& msgid) const {
  if (const auto table = singles_.find(code); table != singles_.end())
    if (const auto it = table->second.find(msgid); it != table->second.end()) return it->second;
  // A msgid with a context is "context\004text"; only the part after the mark is shown.
  const auto context = msgid.find('\004');
  return context == std::string::npos ? msgid : msgid.substr(context + 1);
}

std::string PortalTexts::Script(const std::string& code) const {
  const auto it = tables_.find(code);
  const std::string table = it == tables_.end() ? R"({"language":"en","name":"English","texts":{}})" : it->second;
  // The JSON of a table is a script's value as it stands; "</" never closes anything here, as
  // the file is a script of its own.
  return "window.brontixTexts = Object.assign(" + table + ", {\"languages\": " + languages_ + "});\n";
}

}  // namespace brontix::server
