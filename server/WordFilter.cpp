/*
 * Decides whether a text holds a blocked word by folding it to one plain spelling and searching
 * that for every entry. The constructor splits a newline-separated list into lower-case words,
 * which later checks only read. Normalise first turns full-width characters into ASCII and then
 * swaps look-alikes for letters, so one entry covers many spellings.
 */
#include "server/WordFilter.h"

#include <algorithm>
#include <cstdint>

namespace brontix::server {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Full-width forms (U+FF01..U+FF5E) stand for ASCII 0x21..0x7E.
bool FullWidth(std::string_view s, size_t i, char* ascii) {
  // A full-width form takes three UTF-8 bytes, so all must be present. On false, ascii is left
  // untouched and the caller keeps its own byte.
  if (i + 2 >= s.size() || static_cast<unsigned char>(s[i]) != 0xEF) return false;
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  const auto b2 = static_cast<unsigned char>(s[i + 2]);
  std::uint32_t cp = 0;
  // For example, EF BC A1 gives 0xFF21, which becomes 0x41, 'A'.
  if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) cp = 0xFF00 + (b2 - 0x80);
  else if (b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) cp = 0xFF40 + (b2 - 0x80);
  else return false;
  *ascii = static_cast<char>(cp - 0xFF01 + 0x21);
  return true;
}

// Digits and symbols children use for letters.
char Letter(char c) {
  switch (c) {
    case '0': return 'o';
    case '1': case '!': case '|': return 'i';
    case '3': return 'e';
    case '4': case '@': return 'a';
    case '5': case '$': return 's';
    case '7': case '+': return 't';
    case '8': return 'b';
    case '9': return 'g';
    default: return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
}

constexpr std::string_view kBuiltin =
#include "server/BlockedWords.inc"
    ;

}  // namespace

WordFilter::WordFilter(std::string_view list) {
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t end = list.find('\n', pos);
    if (end == std::string_view::npos) end = list.size();
    std::string_view line = list.substr(pos, end - pos);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // An empty entry would be found in every text and block them all, so blank lines must stay
    // out.
    if (!line.empty() && line.front() != '#') words_.push_back(Lower(line));
    pos = end + 1;
  }
}

WordFilter WordFilter::Builtin() { return WordFilter(kBuiltin); }

std::string WordFilter::Normalise(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // The loop's own ++i takes the third byte. Folding before Letter lets a full-width 5 become
    // '5' and then 's'.
    if (FullWidth(text, i, &c)) i += 2;
    out.push_back(Letter(c));
  }
  return out;
}

bool WordFilter::IsBlocked(std::string_view text) const {
  const std::string lower = Normalise(text);
  return std::any_of(words_.begin(), words_.end(),
                     [&](const std::string& w) { return lower.find(w) != std::string::npos; });
}

}  // namespace brontix::server
