#pragma once
// The real curl client for tests that count frames: each poll waits (briefly, on loopback)
// until every transfer under way has finished, so a reply always lands on the frame after its
// request. Only for servers that answer; a silent one is tested with the plain client.
#include <memory>

#include "platform/http/CurlHttpClient.h"

namespace brontix::test {

class SettledHttp : public HttpClient {
 public:
  std::shared_ptr<Transfer> Post(const std::string& url, const Form& form) override {
    return client.Post(url, form);
  }
  std::shared_ptr<Transfer> Get(const std::string& url) override { return client.Get(url); }
  void Poll() override;

  CurlHttpClient client;
};

}  // namespace brontix::test
