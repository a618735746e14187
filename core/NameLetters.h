#pragma once
// Header only: the game's name field and the server hold the typed part of a name to one rule.
#include <cstdint>
#include <string>
#include <string_view>

namespace brontix {

// The part of a name a child types: letters only, A-Z and the accented Latin letters names use.
class NameLetters {
 public:
  static constexpr size_t kMaxLetters = 12;

  static bool IsLetter(std::uint32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;  // Latin-1 letters, not x and divide
    if (c >= 0x100 && c <= 0x17F) return true;                   // Latin Extended-A: Ł, Ő, Š, ...
    return c >= 0x218 && c <= 0x21B;                             // Romanian Ș ș Ț ț
  }

  // Decodes one UTF-8 character at i; false (and i unchanged) when the bytes are not one.
  static bool Next(std::string_view s, size_t& i, std::uint32_t& c) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    if (i >= s.size()) return false;
    const unsigned char lead = b(i);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    c = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      if ((b(i + k) & 0xC0) != 0x80) return false;
      c = (c << 6) | (b(i + k) & 0x3F);
    }
    i += n;
    return true;
  }

  static void Append(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {  // every name letter is below U+0800
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }

  // 1 to 12 letters and nothing else.
  static bool Valid(std::string_view typed) {
    size_t i = 0, count = 0;
    std::uint32_t c = 0;
    while (i < typed.size()) {
      if (!Next(typed, i, c) || !IsLetter(c)) return false;
      ++count;
    }
    return count >= 1 && count <= kMaxLetters;
  }

  // Capitals of the name letters, accented ones too ("zoë" → "ZOË"); ß stays as it is.
  static std::string Upper(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
      const size_t from = i;
      std::uint32_t c = 0;
      if (!Next(text, i, c)) {
        out.push_back(text[i++]);
        continue;
      }
      if (c >= 'a' && c <= 'z') c -= 0x20;
      else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c -= 0x20;
      else if (c == 0xFF) c = 0x178;
      else if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) c &= ~1u;  // pairs: capital first
      else if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 0) c -= 1;  // capital odd
      else if (c >= 0x218 && c <= 0x21B) c &= ~1u;
      else {
        out.append(text.substr(from, i - from));
        continue;
      }
      Append(out, c);
    }
    return out;
  }

  // What is left of text once every character that is not a name letter is dropped, at most 12 letters.
  static std::string Kept(std::string_view text) {
    std::string out;
    size_t i = 0, count = 0;
    while (i < text.size() && count < kMaxLetters) {
      const size_t from = i;
      std::uint32_t c = 0;
      if (!Next(text, i, c)) {
        ++i;
        continue;
      }
      if (!IsLetter(c)) continue;
      out.append(text.substr(from, i - from));
      ++count;
    }
    return out;
  }
};

}  // namespace brontix
