#include "tests/server/Api.h"

#include <httplib.h>

namespace brontix::test {
namespace {

std::string Escape(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would break both isalnum and the hex index below.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // High four bits first: a space, 0x20, becomes %20.
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

Reply From(const httplib::Result& r) {
  // A failed transfer has no response to read, so status stays 0.
  if (!r) return {};
  return {r->status, r->body, r->get_header_value("Retry-After")};
}

}  // namespace

std::string Api::Encode(const Fields& fields) {
  std::string body;
  for (const auto& [k, v] : fields) {
    if (!body.empty()) body.push_back('&');
    body += Escape(k) + "=" + Escape(v);
  }
  return body;
}

Reply Api::Post(const std::string& path, const Fields& fields) const {
  Fields all = {{"apikey", key_}};
  // Order and repeated names survive as given.
  all.insert(all.end(), fields.begin(), fields.end());
  return PostRaw(path, Encode(all));
}

Reply Api::PostRaw(const std::string& path, const std::string& body) const {
  if (!caFile_.empty()) {
    httplib::SSLClient c("127.0.0.1", port_);
    c.set_ca_cert_path(caFile_.c_str());
    // A certificate the CA file doesn't vouch for fails the handshake, giving status 0.
    c.enable_server_certificate_verification(true);
    return From(c.Post(path.c_str(), body, "application/x-www-form-urlencoded"));
  }
  httplib::Client c("127.0.0.1", port_);
  // Longer than any wait the server allows itself, so its own answer is what a test sees.
  c.set_read_timeout(30, 0);
  httplib::Headers headers;
  if (!realIp_.empty()) headers.emplace("X-Real-IP", realIp_);
  return From(c.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded"));
}

Reply Api::Get(const std::string& pathAndQuery) const {
  httplib::Client c("127.0.0.1", port_);
  return From(c.Get(pathAndQuery.c_str()));
}

}  // namespace brontix::test
