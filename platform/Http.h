#pragma once
// HTTP requests that never block a frame: a client starts transfers, the engine polls it
// once per frame, and a routine awaits a transfer with `co_await WaitTransfer(t)`.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Routine.h"

namespace brontix {

// An ordered form of name/value fields, sent URL-encoded as UTF-8.
struct Form {
  std::vector<std::pair<std::string, std::string>> fields;
  Form& Add(std::string name, std::string value) {
    fields.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  // "a=1&b=x%20y": every byte outside A-Z a-z 0-9 - _ . ~ is percent-encoded.
  std::string Encode() const;
  // The value of the first field of that name, or null.
  const std::string* Find(const std::string& name) const;
  friend bool operator==(const Form&, const Form&) = default;
};

std::string UrlEncode(const std::string& text);

// One request under way or finished.
struct Transfer {
  bool done = false;
  bool networkError = false;  // no reply at all (refused, unreachable, timed out)
  bool httpError = false;     // a reply with status 400 or above
  long status = 0;
  std::string error;          // what went wrong, for the log
  std::string body;           // the reply text; empty after a failed transfer
  double retryAfter = -1;     // seconds the server asked us to wait before the next try, or -1
  bool failed() const { return networkError || httpError; }
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual std::shared_ptr<Transfer> Post(const std::string& url, const Form& form) = 0;
  virtual std::shared_ptr<Transfer> Get(const std::string& url) = 0;
  // Moves transfers along; called once per frame, never blocks.
  virtual void Poll() = 0;
};

// A client with no network: every transfer fails on the next poll.
class NoNetworkHttpClient : public HttpClient {
 public:
  std::shared_ptr<Transfer> Post(const std::string&, const Form&) override { return Queue(); }
  std::shared_ptr<Transfer> Get(const std::string&) override { return Queue(); }
  void Poll() override;

 private:
  std::shared_ptr<Transfer> Queue();
  std::vector<std::shared_ptr<Transfer>> pending_;
};

// Waits until the transfer has finished, well or badly.
inline WaitUntil WaitTransfer(std::shared_ptr<Transfer> t) {
  return WaitUntil([t = std::move(t)] { return t->done; });
}

}  // namespace brontix
