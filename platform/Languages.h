#pragma once
// The languages this device has catalogues for, and a way to open one. The front end knows
// where catalogues live (gettext's folders on the desktop, tables in the browser).
#include <memory>
#include <string>
#include <vector>

#include "platform/Catalogue.h"

namespace brontix {

struct LanguageName {
  std::string code;  // "cy", as the catalogue's file is named
  std::string name;  // the language's name in itself: "Cymraeg"
};

class Languages {
 public:
  virtual ~Languages() = default;
  // Every language with a catalogue, English first, then by code.
  virtual std::vector<LanguageName> Available() const = 0;
  // The catalogue of code; English (the msgids) for "en" or a code that has none.
  virtual std::shared_ptr<const Catalogue> Open(const std::string& code) const = 0;

  bool Has(const std::string& code) const;
  // "en (English), cy (Cymraeg)": what a message about a bad code offers instead.
  std::string List() const;
};

// Only English: a device without catalogues, and the tests that need no others.
class EnglishOnly : public Languages {
 public:
  std::vector<LanguageName> Available() const override { return {{"en", "English"}}; }
  std::shared_ptr<const Catalogue> Open(const std::string&) const override { return std::make_shared<Catalogue>(); }
};

}  // namespace brontix
