/*
 * Gives the machine an identifier and tells whether a network interface is up. The constructor
 * settles id_ and kept_ once: it takes the first line of the stored file if IsUuid accepts it, and
 * otherwise draws a NewUuid and tries to save it. A failed save leaves the new id in use, with
 * kept_ false. Reachability is read from the system at each call and shares no state with the
 * identifier.
 */
#include "core/StoredDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Log.h"

namespace brontix {

namespace fs = std::filesystem;

std::string StoredDevice::NewUuid() {
  std::random_device rd;
  unsigned char b[16];
  for (auto& x : b) x = static_cast<unsigned char>(rd());
  // Only the high four bits are replaced, so 0xAB becomes 0x4B and the third group of the text
  // starts with 4.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // A dash before bytes 4, 6, 8 and 10 gives groups of 8, 4, 4, 4 and 12 digits, the layout
    // IsUuid checks.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[b[i] >> 4];
    out += hex[b[i] & 15];
  }
  return out;
}

bool StoredDevice::IsUuid(const std::string& t) {
  if (t.size() != 36) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

StoredDevice::StoredDevice(const std::string& configDir, Log& log) {
  if (configDir.empty()) {
    id_ = NewUuid();
    kept_ = false;
    log.Write("Device: no configuration folder; the device id lasts for this run only");
    return;
  }
  const fs::path file = fs::path(configDir) / "device-id";
  {
    std::ifstream in(file);
    std::string text;
    if (in && std::getline(in, text) && IsUuid(text)) {
      id_ = text;
      return;
    }
    // A missing or empty file leaves the stream failed, so only a line that was read and refused
    // is logged.
    if (in) log.Write("Device: " + file.string() + " does not hold a device id; making a new one");
  }
  id_ = NewUuid();
  // Written beside and renamed into place, so a crash never leaves half an identifier.
  std::error_code ec;
  fs::create_directories(configDir, ec);
  const fs::path temp = fs::path(configDir) / "device-id.new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << id_ << "\n";
    if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    kept_ = false;
    log.Write("Device: cannot keep the device id in " + configDir + "; it lasts for this run only");
  }
}

Reachability StoredDevice::reachability() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::None;
  Reachability r = Reachability::None;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    if ((i->ifa_flags & IFF_LOOPBACK) && !loopbackCounts) continue;
    if (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6) {
      r = Reachability::LocalNetwork;
      break;
    }
  }
  freeifaddrs(list);
  return r;
}

}  // namespace brontix
