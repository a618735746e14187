#pragma once
// HTTP through the browser's fetch: a transfer starts at once and the engine's once-a-frame
// poll picks up what has finished, so no frame ever waits on the network. While the device's
// switch is off every new request fails as an unreachable network would.
#include <memory>
#include <vector>

#include "platform/Http.h"

namespace brontix {

class WebDevice;

class WebHttpClient : public HttpClient {
 public:
  explicit WebHttpClient(const WebDevice& device) : device_(device) {}
  ~WebHttpClient() override;

  std::shared_ptr<Transfer> Post(const std::string& url, const Form& form) override;
  std::shared_ptr<Transfer> Get(const std::string& url) override;
  void Poll() override;

 private:
  std::shared_ptr<Transfer> Start(const char* method, const std::string& url, const std::string& body);
  struct Pending {
    int id;
    std::shared_ptr<Transfer> transfer;
  };
  const WebDevice& device_;
  NoNetworkHttpClient offline_;
  std::vector<Pending> pending_;
};

}  // namespace brontix
