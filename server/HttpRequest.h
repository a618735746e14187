#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brontix::server {

// One request as the routes see it: the path, the decoded query and form fields,
// and the headers (names in lower case).
struct HttpRequest {
  std::string method;
  std::string path;
  std::string body;
  std::vector<std::pair<std::string, std::string>> params;   // query first, then the form
  std::vector<std::pair<std::string, std::string>> headers;
  std::string remoteAddress;  // the peer's IP address as text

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
