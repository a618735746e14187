/*
 * Decodes urlencoded text into name and value pairs and finds fields and headers by exact name.
 * AddParams cuts the text at '&' and at a field's first '=' before Decode touches it, so an
 * escaped %26 or %3D stays inside its value. Lookups scan from the front, so the field added first
 * wins.
 */
#include "server/HttpRequest.h"

namespace brontix::server {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A broken escape stays as it was typed rather than failing the whole form.
std::string Decode(const std::string& s, size_t from, size_t to) {
  std::string out;
  out.reserve(to - from);
  for (size_t i = from; i < to; ++i) {
    const char c = s[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < to && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      // "%2F" gives 2 * 16 + 15 = 47, which is '/'.
      out.push_back(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

bool HttpRequest::HasParam(const std::string& name) const {
  for (const auto& [k, v] : params)
    if (k == name) return true;
  return false;
}

std::string HttpRequest::Param(const std::string& name) const {
  for (const auto& [k, v] : params)
    if (k == name) return v;
  return {};
}

std::string HttpRequest::Header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (k == name) return v;
  return {};
}

void HttpRequest::AddParams(const std::string& encoded) {
  size_t pos = 0;
  while (pos <= encoded.size()) {
    size_t end = encoded.find('&', pos);
    if (end == std::string::npos) end = encoded.size();
    if (end > pos) {
      // The search may run past this field: in "a&b=1" the first '=' lies beyond end, so a gets an
      // empty value.
      const size_t eq = encoded.find('=', pos);
      if (eq == std::string::npos || eq > end)
        params.emplace_back(Decode(encoded, pos, end), "");
      else
        params.emplace_back(Decode(encoded, pos, eq), Decode(encoded, eq + 1, end));
    }
    pos = end + 1;
  }
}

}  // namespace brontix::server
