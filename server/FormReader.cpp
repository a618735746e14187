/*
 * Turns the fields of one request into checked values. Text is the base of the other getters: it
 * demands that the field is present and valid UTF-8, and the getters for numbers, lists, shown
 * text and device ids add their own tests to the string it returns. Nothing is trimmed or clamped
 * to fit, so a value that breaks a rule ends in an exception, not in a nearby value.
 */
#include "server/FormReader.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "server/BadInput.h"
#include "server/TextFold.h"

namespace brontix::server {
namespace {

// Decodes each sequence to its code point, since byte patterns alone do not show a bad value. C3
// A9 gives (3 << 6) | 0x29 = 0xE9; C0 80 gives 0, below the 0x80 that two bytes must reach, and is
// refused. Empty text is valid.
bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so a sequence cut off by the end of the text
    // stops here, before the loop could read past it.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// from_chars takes no leading space or plus sign and reports overflow in ec. The test on p refuses
// a tail: "12x" fails although 12 was read.
bool ParseInt64(const std::string& text, std::int64_t* out) {
  if (text.empty()) return false;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && p == text.data() + text.size();
}

[[noreturn]] void Bad(const std::string& what, const std::string& name) {
  throw BadInput(what + " '" + name + "'");
}

}  // namespace

std::string FormReader::Text(const char* name) const {
  if (!request_.HasParam(name)) Bad("missing field", name);
  std::string v = request_.Param(name);
  if (!ValidUtf8(v)) Bad("text is not UTF-8 in field", name);
  return v;
}

std::string FormReader::OptionalText(const char* name) const {
  return request_.HasParam(name) ? Text(name) : std::string();
}

std::string FormReader::NonEmptyText(const char* name) const {
  std::string v = Text(name);
  if (v.empty()) Bad("empty field", name);
  return v;
}

std::int64_t FormReader::Int64(const char* name, std::int64_t lo, std::int64_t hi) const {
  const std::string text = Text(name);
  std::int64_t v = 0;
  if (!ParseInt64(text, &v)) Bad("not a whole number in field", name);
  if (v < lo || v > hi) Bad("out of range in field", name);
  return v;
}

// The cast loses nothing, because Int64 has held the value between two ints.
int FormReader::Int(const char* name, int lo, int hi) const { return static_cast<int>(Int64(name, lo, hi)); }

double FormReader::Decimal(const char* name, double lo, double hi) const {
  const std::string text = Text(name);
  // strtod would also take "nan", "inf" and hex; the game sends plain decimals.
  if (text.empty() || text.find_first_not_of("0123456789.-+eE") != std::string::npos)
    Bad("not a number in field", name);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // "1-2" has only allowed characters but strtod stops at the minus, and "1e999" overflows to
  // infinity; both are refused here.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) Bad("not a number in field", name);
  if (v < lo || v > hi) Bad("out of range in field", name);
  return v;
}

std::vector<int> FormReader::IntList(const char* name, int lo, int hi) const {
  const std::string text = Text(name);
  std::vector<int> out;
  size_t pos = 0;
  for (;;) {
    const size_t comma = text.find(',', pos);
    const std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    std::int64_t v = 0;
    // An empty part fails too, so "", "3,,4" and "3," are refused.
    if (!ParseInt64(part, &v)) Bad("not a list of whole numbers in field", name);
    if (v < lo || v > hi) Bad("out of range in field", name);
    out.push_back(static_cast<int>(v));
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  return out;
}

std::array<std::int64_t, 12> FormReader::GridRow(const std::string& name) const {
  // Called for its checks alone: a missing field or broken UTF-8 keeps its own message, which the
  // catch below would replace.
  Text(name.c_str());
  std::vector<int> values;
  try {
    values = IntList(name.c_str(), 0, INT_MAX);
  } catch (const BadInput&) {
    Bad("not twelve whole numbers from 0 in field", name);
  }
  if (values.size() != 12) Bad("not twelve whole numbers from 0 in field", name);
  std::array<std::int64_t, 12> row{};
  for (size_t i = 0; i < 12; ++i) row[i] = values[i];
  return row;
}

std::string FormReader::ShownText(const char* name) const {
  std::string v = Text(name);
  if (TextFold::HasControlOrFormat(v)) Bad("control or format characters in field", name);
  return v;
}

std::string FormReader::DeviceId(const char* name) const {
  const std::string t = NonEmptyText(name);
  // The length is tested first, so that t[14] and t[19] exist when they are read.
  bool ok = t.size() == 36 && t[14] == '4' && std::string("89abAB").find(t[19]) != std::string::npos;
  for (size_t i = 0; ok && i < t.size(); ++i)
    ok = (i == 8 || i == 13 || i == 18 || i == 23) ? t[i] == '-' : std::isxdigit(static_cast<unsigned char>(t[i])) != 0;
  if (!ok) throw BadInput(std::string("not a device id in field '") + name + "'");
  return t;
}

}  // namespace brontix::server
