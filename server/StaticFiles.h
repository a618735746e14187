#pragma once
// The web version's files, served at "/" beside the API when the server is given a folder:
// GET only, a type for each extension, and only plain relative paths inside that folder
// (no "..", no hidden or absolute names, no odd characters), and only files whose real path,
// links followed, is still inside the folder's. The program, its data and fonts
// with a ".gz" twin go compressed to a browser that accepts gzip.
#include <optional>
#include <string>

namespace brontix::server {

class HttpServer;

class StaticFiles {
 public:
  explicit StaticFiles(std::string root);

  // The file under the root that a request path names ("/" is index.html), or nothing when
  // the path is refused.
  std::optional<std::string> Resolve(const std::string& path) const;
  // The file's real path (links followed) when it is a file that lies inside the root's.
  std::optional<std::string> Inside(const std::string& file) const;
  // The Content-Type for a file name; application/octet-stream when the extension is unknown.
  static std::string TypeFor(const std::string& file);
  // How long a browser may keep a file without asking again.
  static std::string CacheFor(const std::string& file);

  // Answers the GET requests no route of the server takes.
  void Install(HttpServer& server) const;

 private:
  std::string root_;
  std::string realRoot_;  // the root with its links resolved, ending in "/"
};

}  // namespace brontix::server
