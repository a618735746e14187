#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "server/HttpRequest.h"

namespace brontix::server {

// Reads and checks the fields of one URL-encoded form. Every getter throws
// BadInput naming the field, so a handler validates all before writing.
class FormReader {
 public:
  explicit FormReader(const HttpRequest& request) : request_(request) {}

  // Any text, valid UTF-8 (it goes back out in JSON).
  std::string Text(const char* name) const;
  std::string NonEmptyText(const char* name) const;
  // Empty when the form leaves the field out.
  std::string OptionalText(const char* name) const;
  // Text other people read: control and format characters (bidirectional overrides,
  // zero-width characters, soft hyphens, escapes, NUL) are refused, never stripped.
  std::string ShownText(const char* name) const;
  int Int(const char* name, int lo, int hi) const;
  std::int64_t Int64(const char* name, std::int64_t lo, std::int64_t hi) const;
  double Decimal(const char* name, double lo, double hi) const;
  // A comma-joined list of integers in [lo, hi]; at least one.
  std::vector<int> IntList(const char* name, int lo, int hi) const;
  // A device id as the game makes it: a version-4 UUID (any case).
  std::string DeviceId(const char* name) const;
  // Exactly twelve non-negative ints joined by commas.
  std::array<std::int64_t, 12> GridRow(const std::string& name) const;

 private:
  const HttpRequest& request_;
};

}  // namespace brontix::server
