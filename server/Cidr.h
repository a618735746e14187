#pragma once

#include <array>
#include <optional>
#include <string>

namespace brontix::server {

// An address range such as 10.0.0.0/8 or 2001:db8::/32 (a bare address is its own range).
// IPv4 ranges also hold the v4-mapped IPv6 form of their addresses.
class Cidr {
 public:
  static std::optional<Cidr> Parse(const std::string& text);
  bool Holds(const std::string& address) const;

 private:
  std::array<unsigned char, 16> bytes_{};  // IPv4 as v4-mapped IPv6
  int bits_ = 128;
};

}  // namespace brontix::server
