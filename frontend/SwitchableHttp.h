#pragma once
// The HTTP client behind the network switch: while the device is offline every new request
// fails as an unreachable network would; requests already under way finish normally.
#include <memory>

#include "frontend/SwitchableDevice.h"
#include "platform/Http.h"

namespace brontix {

class SwitchableHttp : public HttpClient {
 public:
  SwitchableHttp(std::unique_ptr<HttpClient> inner, const SwitchableDevice& device)
      : inner_(std::move(inner)), device_(device) {}
  std::shared_ptr<Transfer> Post(const std::string& url, const Form& form) override {
    return device_.online ? inner_->Post(url, form) : offline_.Post(url, form);
  }
  std::shared_ptr<Transfer> Get(const std::string& url) override {
    return device_.online ? inner_->Get(url) : offline_.Get(url);
  }
  void Poll() override {
    inner_->Poll();
    offline_.Poll();
  }

 private:
  std::unique_ptr<HttpClient> inner_;
  NoNetworkHttpClient offline_;
  const SwitchableDevice& device_;
};

}  // namespace brontix
