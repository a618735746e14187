#pragma once
// The desktop's catalogue: GNU gettext's lookups in the "brontix" domain of a locale folder.
// gettext keeps its language in the process (the LANGUAGE variable and LC_MESSAGES); the game
// state holds the one catalogue, and making a catalogue points the process's gettext at its
// language, so a second one made later takes over from the first.
#include <string>

#include "platform/Catalogue.h"

namespace brontix {

class GettextCatalogue : public Catalogue {
 public:
  GettextCatalogue(std::string language, const std::string& localeDir);
  std::string Language() const override { return language_; }
  std::string Text(std::string_view msgid) const override;
  std::string Plural(std::string_view one, std::string_view many, unsigned long n) const override;

 private:
  std::string language_;
};

}  // namespace brontix
