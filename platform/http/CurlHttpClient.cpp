#include "platform/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "platform/Log.h"

namespace brontix {

namespace {

// One transfer under way: the easy handle and everything it points into.
struct Pending {
  CURL* easy = nullptr;
  std::shared_ptr<Transfer> transfer;
  std::string body;
  std::string payload;  // the form, kept alive for curl
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  size_t maxBytes = 0;
  bool tooLarge = false;
  bool held = false;  // someone besides the client has kept the transfer
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* p = static_cast<Pending*>(user);
  const size_t n = size * count;
  if (p->body.size() + n > p->maxBytes) {
    p->tooLarge = true;
    return 0;  // curl stops the transfer with a write error
  }
  p->body.append(data, n);
  return n;
}

void Fail(Transfer& t, bool network, std::string why) {
  t.networkError = network;
  t.httpError = !network;
  t.error = std::move(why);
  t.body.clear();
  t.done = true;
}

}  // namespace

struct CurlHttpClient::Impl {
  Options options;
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Pending>> pending;

  std::shared_ptr<Transfer> Start(const std::string& url, const std::string* payload) {
    auto p = std::make_unique<Pending>();
    p->transfer = std::make_shared<Transfer>();
    p->maxBytes = options.maxReplyBytes;
    p->easy = curl_easy_init();
    if (!p->easy || !multi) {
      if (p->easy) curl_easy_cleanup(p->easy);
      Fail(*p->transfer, true, "cannot start a transfer");
      return p->transfer;
    }
    CURL* e = p->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // Only web addresses: a setting must never make the game read local files.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    if (options.totalTimeoutMs > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, p.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, p->errorBuffer);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "brontix");
    if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
    if (payload) {
      p->payload = *payload;
      // A long form (a level's result) would otherwise wait for "100 Continue" first.
      p->headers = curl_slist_append(p->headers, "Expect:");
      p->headers = curl_slist_append(p->headers, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, p->headers);
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, p->payload.c_str());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(p->payload.size()));
    } else {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (CURLMcode rc = curl_multi_add_handle(multi, e); rc != CURLM_OK) {
      Fail(*p->transfer, true, curl_multi_strerror(rc));
      Release(*p);
      return p->transfer;
    }
    auto t = p->transfer;
    pending.push_back(std::move(p));
    return t;
  }

  void Release(Pending& p) {
    if (p.easy) {
      if (multi) curl_multi_remove_handle(multi, p.easy);
      curl_easy_cleanup(p.easy);
      p.easy = nullptr;
    }
    if (p.headers) {
      curl_slist_free_all(p.headers);
      p.headers = nullptr;
    }
  }

  void Finish(Pending& p, CURLcode result) {
    Transfer& t = *p.transfer;
    long status = 0;
    curl_easy_getinfo(p.easy, CURLINFO_RESPONSE_CODE, &status);
    t.status = status;
    curl_off_t retryAfter = 0;
    if (curl_easy_getinfo(p.easy, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0)
      t.retryAfter = static_cast<double>(retryAfter);
    if (result != CURLE_OK) {
      std::string why = p.tooLarge ? "reply larger than " + std::to_string(p.maxBytes) + " bytes"
                        : p.errorBuffer[0] ? std::string(p.errorBuffer)
                                           : std::string(curl_easy_strerror(result));
      Fail(t, true, std::move(why));
    } else if (status >= 400) {
      // The server's own words go to the error text (for the log), not to the reply.
      Fail(t, false, "HTTP " + std::to_string(status) + ": " + Log::Shorten(p.body));
    } else {
      t.body = std::move(p.body);
      t.done = true;
    }
    Release(p);
  }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  impl_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& p : impl_->pending) impl_->Release(*p);
  impl_->pending.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::shared_ptr<Transfer> CurlHttpClient::Post(const std::string& url, const Form& form) {
  const std::string payload = form.Encode();
  return impl_->Start(url, &payload);
}

std::shared_ptr<Transfer> CurlHttpClient::Get(const std::string& url) { return impl_->Start(url, nullptr); }

void CurlHttpClient::Poll() {
  if (!impl_->multi || impl_->pending.empty()) return;
  // A transfer its routine let go of (the routine was stopped with its scene) would otherwise
  // hold a connection to a server that may never answer, for the rest of the run. One that
  // nobody ever kept (posted and forgotten) still goes through.
  std::erase_if(impl_->pending, [&](const std::unique_ptr<Pending>& p) {
    if (p->transfer.use_count() > 1) p->held = true;
    else if (p->held) return impl_->Release(*p), true;
    return false;
  });
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(impl_->pending.begin(), impl_->pending.end(),
                           [&](const std::unique_ptr<Pending>& p) { return p->easy == msg->easy_handle; });
    if (it == impl_->pending.end()) continue;
    // Finish removes the handle, which ends msg's life: copy what is needed first.
    const CURLcode result = msg->data.result;
    impl_->Finish(**it, result);
    impl_->pending.erase(it);
  }
}

size_t CurlHttpClient::InFlight() const { return impl_->pending.size(); }

}  // namespace brontix
