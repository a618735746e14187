#pragma once
// A catalogue held as a table: what scripts/po-to-json makes of a po file, for the browser
// (which has no gettext) and for tests. JSON: {"language", "name", "plurals": [the form of each
// count from 0 to 199], "texts": {msgid (with "context\u0004" in front when it has one): the
// text, or the list of plural forms under the singular msgid}}.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Catalogue.h"
#include "platform/Languages.h"

namespace brontix {

class TableCatalogue : public Catalogue {
 public:
  std::string language = "en";
  std::string name = "English";
  std::vector<int> plurals;                               // form of n, for n < plurals.size()
  std::map<std::string, std::vector<std::string>> texts;  // msgid -> its one text, or its forms

  // The table in a JSON text; nothing when it does not read as one.
  static std::optional<TableCatalogue> Read(const std::string& json, std::string* why = nullptr);

  std::string Language() const override { return language; }
  std::string Text(std::string_view msgid) const override;
  std::string Plural(std::string_view one, std::string_view many, unsigned long n) const override;
  // The plural form of n: above the table, the form of a count with the same last two digits
  // (past 199 every language's rule only looks at those).
  size_t FormOf(unsigned long n) const;
};

// The tables in a folder (one <code>.json each), as the web build packs them.
class TableLanguages : public Languages {
 public:
  explicit TableLanguages(const std::string& folder);
  std::vector<LanguageName> Available() const override;
  std::shared_ptr<const Catalogue> Open(const std::string& code) const override;

 private:
  std::map<std::string, std::shared_ptr<const TableCatalogue>> tables_;
};

}  // namespace brontix
