/*
 * Looks up a country's name in a per-language JSON table, loaded from disk on the first request
 * for that language and answered from memory afterwards. A refused language name, an absent table
 * and an unlisted code all give an empty string.
 */
#include "core/TableCountryNames.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace brontix {

namespace {
// A language code names a file: letters, digits, "_" and "-" only, so it cannot leave the folder.
bool FileName(std::string_view language) {
  for (char c : language)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return !language.empty();
}
}  // namespace

std::string TableCountryNames::Lookup(const std::string& code, std::string_view language) const {
  if (!FileName(language)) return {};
  auto found = read_.find(language);
  if (found == read_.end()) {
    std::map<std::string, std::string> table;
    std::ifstream in(folder_ + "/" + std::string(language) + ".json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object())
      for (const auto& [key, value] : j.items())
        if (value.is_string()) table[key] = value.get<std::string>();
    // Stored even when the file was missing or malformed: the empty table keeps later lookups from
    // trying the disk again.
    found = read_.emplace(std::string(language), std::move(table)).first;
  }
  auto name = found->second.find(code);
  return name == found->second.end() ? std::string() : name->second;
}

}  // namespace brontix
