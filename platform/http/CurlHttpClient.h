#pragma once
// The game's real HTTP client, on libcurl's multi interface: Post and Get only queue a
// transfer, Poll (once per frame) moves every transfer along without waiting, so a server
// that is slow or never answers leaves the frames running. Any number of transfers may be
// under way at once. Transfers still under way when the client goes are dropped unfinished,
// and so is one that was kept and then let go by everyone else (its routine ended).
#include <memory>
#include <string>

#include "platform/Http.h"

namespace brontix {

class CurlHttpClient : public HttpClient {
 public:
  struct Options {
    // Giving up on a server that does not take the connection.
    long connectTimeoutMs = 10000;
    // Giving up on the whole transfer, reply included (0: no limit); it then fails as a
    // network error, so a server that takes a request and never answers strands nobody.
    long totalTimeoutMs = 0;
    // Replies larger than this fail rather than filling memory.
    size_t maxReplyBytes = 16 * 1024 * 1024;
    // Certificate authorities to trust for https:// instead of the system's (a school's own).
    std::string caFile;
  };

  CurlHttpClient();
  explicit CurlHttpClient(Options options);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  // Posts the form URL-encoded (application/x-www-form-urlencoded, UTF-8).
  std::shared_ptr<Transfer> Post(const std::string& url, const Form& form) override;
  std::shared_ptr<Transfer> Get(const std::string& url) override;
  void Poll() override;

  // Transfers not finished yet.
  size_t InFlight() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brontix
