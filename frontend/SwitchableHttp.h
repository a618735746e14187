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
    return Kept(device_.online ? inner_->Post(url, form) : offline_.Post(url, form));
  }
  std::shared_ptr<Transfer> Get(const std::string& url) override {
    return Kept(device_.online ? inner_->Get(url) : offline_.Get(url));
  }
  // Whether a transfer handed out is still on its way.
  bool Waiting() {
    std::erase_if(out_, [](const std::weak_ptr<Transfer>& w) {
      auto t = w.lock();
      return !t || t->done;
    });
    return !out_.empty();
  }
  void Poll() override {
    inner_->Poll();
    offline_.Poll();
  }

 private:
  std::shared_ptr<Transfer> Kept(std::shared_ptr<Transfer> t) {
    out_.push_back(t);
    return t;
  }

  std::unique_ptr<HttpClient> inner_;
  std::vector<std::weak_ptr<Transfer>> out_;
  NoNetworkHttpClient offline_;
  const SwitchableDevice& device_;
};

}  // namespace brontix
