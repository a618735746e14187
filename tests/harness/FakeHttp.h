#pragma once
// An HTTP client for tests: it records every request and leaves it under way until the test
// answers it, so a reply can land on exactly the frame the test chooses.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Http.h"

namespace brontix {

class FakeHttp : public HttpClient {
 public:
  // Makes the engine's HTTP client a new fake and returns it (the engine owns it).
  static FakeHttp& Install(Engine& e) {
    auto* http = new FakeHttp;
    e.SetHttp(std::unique_ptr<HttpClient>(http));
    return *http;
  }

  struct Request {
    std::string url;
    Form form;
    std::shared_ptr<Transfer> transfer;
    std::string Field(const std::string& name) const {
      const std::string* v = form.Find(name);
      return v ? *v : std::string("<absent>");
    }
  };

  std::shared_ptr<Transfer> Post(const std::string& url, const Form& form) override {
    requests.push_back({url, form, std::make_shared<Transfer>()});
    return requests.back().transfer;
  }
  std::shared_ptr<Transfer> Get(const std::string& url) override { return Post(url, Form{}); }
  void Poll() override {}

  // Requests whose URL ends with the path, in the order sent.
  std::vector<Request*> To(const std::string& path) {
    std::vector<Request*> out;
    for (auto& r : requests)
      if (r.url.size() >= path.size() && r.url.compare(r.url.size() - path.size(), path.size(), path) == 0)
        out.push_back(&r);
    return out;
  }
  static void Reply(Request* r, std::string body) {
    if (!r) return ADD_FAILURE() << "no request to answer";
    r->transfer->status = 200;
    r->transfer->body = std::move(body);
    r->transfer->done = true;
  }
  static void Fail(Request* r) {
    if (!r) return ADD_FAILURE() << "no request to fail";
    r->transfer->networkError = true;
    r->transfer->error = "Could not connect to server";
    r->transfer->done = true;
  }

  std::deque<Request> requests;  // a deque: pointers to requests stay good as more come
};

}  // namespace brontix
