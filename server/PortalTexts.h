#pragma once
// The teacher and parent pages' texts in each language: the catalogues of po/ (as
// scripts/po-to-json makes them, built into the server), served as texts.js in the language
// the reader chose in the pages' header (a cookie), else the first of their browser's
// Accept-Language that has one, else English.
#include <map>
#include <string>

namespace brontix::server {

class PortalTexts {
 public:
  static constexpr const char* kCookie = "brontix_lang";

  // The catalogues built in; a JSON index file given instead (BRONTIX_PAGE_TEXTS, for tests).
  static const PortalTexts& Built();
  // From the index JSON ({"cy": {language, name, plurals, texts}, ...}); nothing usable, English only.
  explicit PortalTexts(const std::string& indexJson);

  // The language for a reader: the cookie's choice, else Accept-Language's first with a catalogue.
  std::string Choose(const std::string& cookieHeader, const std::string& acceptLanguage) const;
  // "window.brontixTexts = {...};": the chosen catalogue and the list of languages for the chooser.
  std::string Script(const std::string& code) const;
  bool Has(const std::string& code) const { return code == "en" || tables_.count(code) > 0; }
  // A text the server writes itself (the class CSV's columns) in that language; the msgid, without
  // its context, when the catalogue has none.
  std::string Text(const std::string& code, const std::string& msgid) const;

 private:
  std::map<std::string, std::string> tables_;  // code -> its table's JSON
  std::map<std::string, std::map<std::string, std::string>> singles_;  // code -> msgid -> text, plurals left out
  std::string languages_;                      // [{"code", "name"}...] as JSON, English first
};

}  // namespace brontix::server
