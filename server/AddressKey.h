#pragma once

#include <string>

namespace brontix::server {

// What the throttles count a client by. An IPv4 address is itself (also when it arrives
// v4-mapped on an IPv6 socket); an IPv6 address stands for its /64, which one home or phone
// usually holds whole. Text that is no address is kept as it is.
class AddressKey {
 public:
  static std::string Of(const std::string& address);
  // The address as one plain form, v4-mapped read as IPv4, for comparing with a setting.
  static std::string Plain(const std::string& address);
};

}  // namespace brontix::server
