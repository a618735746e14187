/*
 * Encodes form fields for a request, and backs a client whose transfers stay pending from the
 * request until the next Poll marks them failed, sharing each with its caller.
 */
#include "platform/Http.h"

namespace brontix {

std::string UrlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that a byte above 127 still gives table indexes from 0 to 15: 0xC3 becomes %C3.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string Form::Encode() const {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Each field adds at least '=', so out is empty only before the first.
    if (!out.empty()) out += '&';
    out += UrlEncode(name);
    out += '=';
    out += UrlEncode(value);
  }
  return out;
}

const std::string* Form::Find(const std::string& name) const {
  for (const auto& f : fields)
    if (f.first == name) return &f.second;
  return nullptr;
}

std::shared_ptr<Transfer> NoNetworkHttpClient::Queue() {
  auto t = std::make_shared<Transfer>();
  pending_.push_back(t);
  return t;
}

void NoNetworkHttpClient::Poll() {
  for (auto& t : pending_) {
    t->networkError = true;
    t->error = "no network";
    t->done = true;
  }
  pending_.clear();
}

}  // namespace brontix
