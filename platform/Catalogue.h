#pragma once
// The translations of every shown text. The base class is the source language (British
// English): each text is its own msgid. A front end gives the game state the catalogue of
// the chosen language (gettext on the desktop, a table in the browser).
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// Marks a text for the translators' template where it is written; the lookup happens where
// it is shown. NC_ adds a context, joined the way gettext keeps it ("context\004text").
#define N_(text) text
#define NC_(context, text) context "\004" text

namespace brontix {

// Named values for "{name}" placeholders, which translators may move in the sentence.
using TextArgs = std::initializer_list<std::pair<std::string_view, std::string>>;

class Catalogue {
 public:
  virtual ~Catalogue() = default;
  // The language code this catalogue shows ("en", "cy", ...).
  virtual std::string Language() const { return "en"; }
  // The shown text of a msgid (which may start with "context\004"); the msgid itself when untranslated.
  virtual std::string Text(std::string_view msgid) const;
  // The shown form for the count n; English's rule when untranslated.
  virtual std::string Plural(std::string_view one, std::string_view many, unsigned long n) const;
};

// The msgid without its context.
std::string_view WithoutContext(std::string_view msgid);
// pattern with each "{name}" replaced by its value; unknown names stay as written.
std::string FillText(std::string_view pattern, TextArgs args);
// The same with one more value, filled in the same pass (so a value is never filled again).
std::string FillText(std::string_view pattern, TextArgs args, const std::pair<std::string_view, std::string>& more);

}  // namespace brontix
