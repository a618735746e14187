#pragma once
// The web version's files, served at "/" beside the API when the server is given a folder:
// GET only, a type for each extension, and only plain relative paths inside that folder
// (no "..", no hidden or absolute names, no odd characters). The program, its data and fonts
// with a ".gz" twin go compressed to a browser that accepts gzip.
#include <optional>
#include <string>

namespace brontix::server {

class HttpServer;

class StaticFiles {
 public:
  explicit StaticFiles(std::string root) : root_(std::move(root)) {}

  // The file under the root that a request path names ("/" is index.html), or nothing when
  // the path is refused.
  std::optional<std::string> Resolve(const std::string& path) const;
  // The Content-Type for a file name; application/octet-stream when the extension is unknown.
  static std::string TypeFor(const std::string& file);
  // How long a browser may keep a file without asking again.
  static std::string CacheFor(const std::string& file);

  // Answers the GET requests no route of the server takes.
  void Install(HttpServer& server) const;

 private:
  std::string root_;
};

}  // namespace brontix::server
