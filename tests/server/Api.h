#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brontix::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Reply {
  int status = 0;  // 0 when the transfer failed
  std::string body;
  std::string retryAfter;  // the Retry-After header, when sent
};

// Posts forms the way the game does: URL-encoded, "apikey" first.
class Api {
 public:
  // With a CA file: HTTPS, trusting only the certificates it holds.
  Api(int port, std::string key, std::string caFile = "")
      : port_(port), key_(std::move(key)), caFile_(std::move(caFile)) {}

  // The same client as seen through a trusted proxy that names this address in X-Real-IP.
  Api As(std::string address) const {
    Api a = *this;
    a.realIp_ = std::move(address);
    return a;
  }

  Reply Post(const std::string& path, const Fields& fields) const;
  // Without the key field at all.
  Reply PostRaw(const std::string& path, const std::string& body) const;
  Reply Get(const std::string& pathAndQuery) const;

  static std::string Encode(const Fields& fields);

 private:
  int port_;
  std::string key_;
  std::string caFile_;
  std::string realIp_;
};

}  // namespace brontix::test
