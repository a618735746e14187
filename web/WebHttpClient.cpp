/*
 * Pairs each browser request, known by a number, with a Transfer shared with the caller. Post and
 * Get start a request and return at once; Poll later asks the page for its state, fills in the
 * transfer, marks it done and drops the request. While the device's switch is off, new requests go
 * to the offline client instead, which Poll also serves.
 */
#include "web/WebHttpClient.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/Log.h"
#include "web/WebDevice.h"

namespace brontix {

// clang-format off
EM_JS(int, js_http_start, (const char* method, const char* url, const char* body), {
  return BrontixPage.httpStart(UTF8ToString(method), UTF8ToString(url), UTF8ToString(body));
});
EM_JS(int, js_http_state, (int id), { return BrontixPage.httpState(id); });
EM_JS(char*, js_http_text, (int id, int error), {
  const s = error ? BrontixPage.httpError(id) : BrontixPage.httpBody(id);
  const n = lengthBytesUTF8(s) + 1;
  const p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
EM_JS(double, js_http_retry_after, (int id), { return BrontixPage.httpRetryAfter(id); });
EM_JS(void, js_http_drop, (int id), { BrontixPage.httpDrop(id); });
// clang-format on

namespace {

// Copies the reply's body or error text into a string and frees the buffer js_http_text allocated
// for it. Poll calls this before it drops the id.
std::string Take(int id, bool error) {
  char* p = js_http_text(id, error);
  std::string s(p ? p : "");
  std::free(p);
  return s;
}

}  // namespace

// Requests still pending are dropped on the page, and this client never marks their transfers
// done.
WebHttpClient::~WebHttpClient() {
  for (auto& p : pending_) js_http_drop(p.id);
}

std::shared_ptr<Transfer> WebHttpClient::Start(const char* method, const std::string& url, const std::string& body) {
  auto t = std::make_shared<Transfer>();
  pending_.push_back({js_http_start(method, url.c_str(), body.c_str()), t});
  return t;
}

std::shared_ptr<Transfer> WebHttpClient::Post(const std::string& url, const Form& form) {
  if (!device_.online) return offline_.Post(url, form);
  return Start("POST", url, form.Encode());
}

std::shared_ptr<Transfer> WebHttpClient::Get(const std::string& url) {
  if (!device_.online) return offline_.Get(url);
  return Start("GET", url, "");
}

void WebHttpClient::Poll() {
  offline_.Poll();
  for (auto it = pending_.begin(); it != pending_.end();) {
    int state = js_http_state(it->id);
    // A negative state is still under way, 0 means no reply came, and the rest are HTTP statuses:
    // 404 sets httpError, 200 fills the body.
    if (state < 0) {
      ++it;
      continue;
    }
    Transfer& t = *it->transfer;
    t.status = state;
    t.retryAfter = js_http_retry_after(it->id);
    if (state == 0) {
      t.networkError = true;
      t.error = "no reply: " + Take(it->id, true);
    } else if (state >= 400) {
      t.httpError = true;
      // As the desktop client: the server's short reason goes with the status.
      t.error = "HTTP " + std::to_string(state) + ": " + Log::Shorten(Take(it->id, false));
    } else {
      t.body = Take(it->id, false);
    }
    t.done = true;
    js_http_drop(it->id);
    it = pending_.erase(it);
  }
}

}  // namespace brontix
