/*
 * Turns a client's address text into the string it is counted or compared by. Both public
 * functions go through Parse and hand back unchanged any text it rejects.
 */
#include "server/AddressKey.h"

#include <boost/asio/ip/address.hpp>

namespace brontix::server {
namespace {

namespace ip = boost::asio::ip;

bool Parse(const std::string& text, ip::address* out) {
  boost::system::error_code ec;
  *out = ip::make_address(text, ec);
  if (ec) return false;
  // Unwrapped here so that Of takes the IPv4 branch and does not cut the address to a /64.
  if (out->is_v6() && out->to_v6().is_v4_mapped()) *out = ip::make_address_v4(ip::v4_mapped, out->to_v6());
  return true;
}

}  // namespace

std::string AddressKey::Plain(const std::string& address) {
  ip::address a;
  return Parse(address, &a) ? a.to_string() : address;
}

std::string AddressKey::Of(const std::string& address) {
  ip::address a;
  if (!Parse(address, &a)) return address;
  if (a.is_v4()) return a.to_string();
  auto bytes = a.to_v6().to_bytes();
  // Clears the last eight of the sixteen bytes, so addresses that differ only there share one key.
  for (std::size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
  return ip::address_v6(bytes).to_string() + "/64";
}

}  // namespace brontix::server
