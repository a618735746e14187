/*
 * Looks for listed phrases in a text in two ways. The constructor and Holds put list lines and
 * text through the same Fold and Words, so both sides compare alike: first as a run of whole
 * words, then, for longer entries, as letters with the gaps between words removed.
 */
#include "server/ContactFilter.h"

#include <algorithm>

#include "server/TextFold.h"
#include "server/WordList.h"

namespace brontix::server {
namespace {

constexpr std::string_view kBuiltin =
#include "server/ContactWords.inc"
    ;

// A glued-on match of a short word would catch ordinary words ("insta" in "instant").
constexpr size_t kGluedFrom = 6;

// Letters, not bytes: an Urdu letter takes two.
size_t Letters(const std::string& s) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one per code point.
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<std::string> Words(const std::string& folded) {
  std::vector<std::string> out;
  std::string word;
  for (char c : folded) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80) {
      word.push_back(c);
    } else if (!word.empty()) {
      out.push_back(std::move(word));
      // A moved-from string has no promised content; clear makes it a fresh word.
      word.clear();
    }
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

std::string Glued(const std::vector<std::string>& words) {
  std::string s;
  for (const auto& w : words) s += w;
  return s;
}

}  // namespace

ContactFilter::ContactFilter(std::string_view list) {
  for (std::string_view line : WordList::Entries(list)) {
    auto words = Words(TextFold::Fold(line));
    // An entry without words would match every text in Holds, so it is left out.
    if (!words.empty()) entries_.push_back(std::move(words));
  }
}

ContactFilter ContactFilter::Builtin() { return ContactFilter(kBuiltin); }

bool ContactFilter::Holds(std::string_view text) const {
  const auto words = Words(TextFold::Fold(text));
  const std::string glued = Glued(words);
  for (const auto& entry : entries_) {
    if (words.size() >= entry.size())
      for (size_t i = 0; i + entry.size() <= words.size(); ++i)
        if (std::equal(entry.begin(), entry.end(), words.begin() + static_cast<std::ptrdiff_t>(i))) return true;
    // An entry "text me" becomes "textme", six letters, and is found even when a text spaces its
    // letters out.
    const std::string e = Glued(entry);
    if (Letters(e) >= kGluedFrom && glued.find(e) != std::string::npos) return true;
  }
  return false;
}

}  // namespace brontix::server
