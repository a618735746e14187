/*
 * Parses an address range and tests whether an address falls in it. Bytes brings both sides to 16
 * bytes, so Holds compares IPv4 and IPv6 with one loop over the first bits_ bits.
 */
#include "server/Cidr.h"

#include <boost/asio/ip/address.hpp>
#include <charconv>

namespace brontix::server {
namespace {

namespace ip = boost::asio::ip;

// The address as 16 bytes, IPv4 v4-mapped; false when it is none.
bool Bytes(const std::string& text, std::array<unsigned char, 16>* out, bool* v4) {
  boost::system::error_code ec;
  const ip::address a = ip::make_address(text, ec);
  if (ec) return false;
  *v4 = a.is_v4();
  const ip::address_v6 six = a.is_v4() ? ip::make_address_v6(ip::v4_mapped, a.to_v4()) : a.to_v6();
  const auto b = six.to_bytes();
  std::copy(b.begin(), b.end(), out->begin());
  return true;
}

}  // namespace

std::optional<Cidr> Cidr::Parse(const std::string& text) {
  const auto slash = text.find('/');
  Cidr c;
  bool v4 = false;
  // Without a slash, npos makes substr take the whole text.
  if (!Bytes(text.substr(0, slash), &c.bytes_, &v4)) return std::nullopt;
  const int most = v4 ? 32 : 128;
  int bits = most;
  if (slash != std::string::npos) {
    const std::string n = text.substr(slash + 1);
    const auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), bits);
    if (n.empty() || ec != std::errc() || p != n.data() + n.size() || bits < 0 || bits > most) return std::nullopt;
  }
  c.bits_ = bits + (v4 ? 96 : 0);
  return c;
}

bool Cidr::Holds(const std::string& address) const {
  std::array<unsigned char, 16> b{};
  bool v4 = false;
  if (!Bytes(address, &b, &v4)) return false;
  for (int i = 0; i < bits_; ++i) {
    // Bits count from the highest: i = 10 is bit 5 of byte 1.
    const int byte = i / 8, bit = 7 - i % 8;
    if (((b[byte] >> bit) & 1) != ((bytes_[byte] >> bit) & 1)) return false;
  }
  return true;
}

}  // namespace brontix::server
