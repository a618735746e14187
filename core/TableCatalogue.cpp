/*
 * Turns JSON language tables into catalogues that answer text and plural lookups, falling back to
 * the msgid without its context when a translation is absent. TableLanguages reads its folder
 * once, in the constructor, and files each table under the language code inside it, not under the
 * file's name. Open then shares ownership of a table, so a catalogue handed out outlives the
 * TableLanguages it came from.
 */
#include "core/TableCatalogue.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace brontix {

std::optional<TableCatalogue> TableCatalogue::Read(const std::string& text, std::string* why) {
  auto fail = [why](const std::string& w) -> std::optional<TableCatalogue> {
    if (why) *why = w;
    return std::nullopt;
  };
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so fails the next test.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return fail("not a JSON object");
  TableCatalogue t;
  if (!j.contains("language") || !j["language"].is_string()) return fail("no language");
  t.language = j["language"].get<std::string>();
  if (j.contains("name") && j["name"].is_string()) t.name = j["name"].get<std::string>();
  if (j.contains("plurals") && j["plurals"].is_array())
    for (const auto& p : j["plurals"]) {
      if (!p.is_number_integer() || p.get<int>() < 0) return fail("a plural form that is not a count");
      t.plurals.push_back(p.get<int>());
    }
  if (!j.contains("texts") || !j["texts"].is_object()) return fail("no texts");
  for (const auto& [id, v] : j["texts"].items()) {
    std::vector<std::string> forms;
    if (v.is_string()) forms.push_back(v.get<std::string>());
    else if (v.is_array())
      for (const auto& f : v) {
        if (!f.is_string()) return fail("a form of \"" + id + "\" that is not text");
        forms.push_back(f.get<std::string>());
      }
    else return fail("\"" + id + "\" is neither a text nor forms");
    t.texts[id] = std::move(forms);
  }
  return t;
}

std::string TableCatalogue::Text(std::string_view msgid) const {
  const auto it = texts.find(std::string(msgid));
  if (msgid.empty() || it == texts.end() || it->second.empty() || it->second[0].empty())
    return std::string(WithoutContext(msgid));
  return it->second[0];
}

size_t TableCatalogue::FormOf(unsigned long n) const {
  // Without a plural table the English rule applies: form 0 for one, form 1 for the rest.
  if (plurals.empty()) return n == 1 ? 0 : 1;
  if (n < plurals.size()) return static_cast<size_t>(plurals[n]);
  // Moves a large count into 100 to 199 with its last two digits kept: 1234 becomes 134. A table
  // too short for that gives form 1.
  const unsigned long same = 100 + n % 100;
  return same < plurals.size() ? static_cast<size_t>(plurals[same]) : 1;
}

std::string TableCatalogue::Plural(std::string_view one, std::string_view many, unsigned long n) const {
  const auto it = texts.find(std::string(one));
  const size_t form = FormOf(n);
  // The table's own rule picks the stored form, but the fallback picks by n == 1, since the msgids
  // come as a singular and a plural.
  if (it == texts.end() || form >= it->second.size() || it->second[form].empty())
    return std::string(WithoutContext(n == 1 ? one : many));
  return it->second[form];
}

TableLanguages::TableLanguages(const std::string& folder) {
  // With an error code, a folder that cannot be opened gives an empty range instead of an
  // exception, which leaves English alone on offer.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto t = TableCatalogue::Read(text)) {
      const std::string code = t->language;
      tables_[code] = std::make_shared<TableCatalogue>(std::move(*t));
    }
  }
}

std::vector<LanguageName> TableLanguages::Available() const {
  std::vector<LanguageName> out{{"en", "English"}};
  for (const auto& [code, t] : tables_)
    if (code != "en") out.push_back({code, t->name});
  return out;
}

std::shared_ptr<const Catalogue> TableLanguages::Open(const std::string& code) const {
  const auto it = tables_.find(code);
  // English gets the plain Catalogue even if a table for "en" was loaded; so does an unknown code,
  // so the result is not null.
  if (code == "en" || it == tables_.end()) return std::make_shared<Catalogue>();
  return it->second;
}

}  // namespace brontix
