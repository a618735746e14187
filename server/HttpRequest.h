#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace brontix::server {

// One request as the routes see it: the path, its fields and the headers (names in lower
// case). A GET's fields are its query; a POST's come from its body only, so that no secret
// travels in a URL, which logs and browser histories keep.
struct HttpRequest {
  std::string method;
  std::string path;
  std::string body;
  std::vector<std::pair<std::string, std::string>> params;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string remoteAddress;  // the client's IP address as text (the proxy's word for it when trusted)
  bool secure = false;        // came over TLS, to this server or to the trusted proxy in front
  std::chrono::steady_clock::time_point received = std::chrono::steady_clock::now();

  bool HasParam(const std::string& name) const;
  // The first value of the field; empty when it is missing.
  std::string Param(const std::string& name) const;
  // Empty when the header is missing; name in lower case.
  std::string Header(const std::string& name) const;

  // Decodes "a=1&b=x%20y" (with '+' as a space) onto params.
  void AddParams(const std::string& encoded);
};

// One reply; plain text unless a route says otherwise.
struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;

  void SetContent(std::string text, std::string type) {
    body = std::move(text);
    contentType = std::move(type);
  }
  void SetHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

}  // namespace brontix::server
