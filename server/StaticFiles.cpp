/*
 * Serves files from one folder for GET requests that no route takes. A request path first passes a
 * purely textual check in Resolve; Inside then follows links and accepts only a regular file under
 * the resolved root. Bytes, size and time come from that real path, while the type and cache rule
 * come from the name asked for. The installed handler captures this object by pointer, so it must
 * outlive the handler.
 */
#include "server/StaticFiles.h"

#include "server/HttpServer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace brontix::server {
namespace {

bool PlainSegmentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

std::string Extension(const std::string& file) {
  const auto dot = file.rfind('.');
  const auto slash = file.rfind('/');
  // A dot before the last slash belongs to a folder: "a.b/file" has no extension, while
  // "art/x.tar.gz" gives "gz". Case is kept, so "PNG" does not match "png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return file.substr(dot + 1);
}

std::optional<std::string> ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

StaticFiles::StaticFiles(std::string root) : root_(std::move(root)) {
  std::error_code ec;
  const auto real = std::filesystem::canonical(root_, ec);
  // The closing slash makes the prefix test in Inside stop at a folder boundary: without it, root
  // "/srv/web" would also accept "/srv/web-old/x". When the root cannot be resolved, realRoot_
  // stays empty and Inside refuses every file.
  if (!ec) realRoot_ = real.string() + (real.string().ends_with('/') ? "" : "/");
}

std::optional<std::string> StaticFiles::Inside(const std::string& file) const {
  std::error_code ec;
  const auto real = std::filesystem::canonical(file, ec);
  // canonical also fails for a missing file, so absent and outside files look the same to the
  // caller.
  if (ec || realRoot_.empty() || !real.string().starts_with(realRoot_)) return std::nullopt;
  if (!std::filesystem::is_regular_file(real, ec)) return std::nullopt;
  return real.string();
}

std::optional<std::string> StaticFiles::Resolve(const std::string& path) const {
  if (path.empty() || path[0] != '/') return std::nullopt;
  std::string rel = path.substr(1);
  if (rel.empty()) rel = "index.html";
  if (rel.size() > 200) return std::nullopt;
  // Segment by segment: each non-empty, plain, and never starting with a dot (no "..", no
  // hidden files); "//" and a trailing "/" are refused too.
  size_t start = 0;
  while (true) {
    const size_t slash = rel.find('/', start);
    // For "img/a.png" the first pass takes "img" and moves start to 4; the second takes "a.png",
    // finds no further slash and ends the loop.
    const std::string seg = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (seg.empty() || seg[0] == '.') return std::nullopt;
    for (char c : seg)
      if (!PlainSegmentChar(c)) return std::nullopt;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return root_ + "/" + rel;
}

std::string StaticFiles::TypeFor(const std::string& file) {
  const std::string ext = Extension(file);
  if (ext == "html") return "text/html; charset=utf-8";
  if (ext == "js") return "text/javascript; charset=utf-8";
  if (ext == "wasm") return "application/wasm";
  if (ext == "svg") return "image/svg+xml";
  if (ext == "png") return "image/png";
  if (ext == "ogg") return "audio/ogg";
  if (ext == "wav") return "audio/wav";
  if (ext == "ttf") return "font/ttf";
  if (ext == "otf") return "font/otf";
  if (ext == "json") return "application/json";
  if (ext == "css") return "text/css; charset=utf-8";
  if (ext == "txt") return "text/plain; charset=utf-8";
  // "data" files end up here too, although CacheFor names that extension.
  return "application/octet-stream";
}

std::string StaticFiles::CacheFor(const std::string& file) {
  // The page and the program change with every build: ask again each time (the ETag makes
  // that cheap). Art, sounds and fonts change rarely.
  const std::string ext = Extension(file);
  if (ext == "html" || ext == "js" || ext == "wasm" || ext == "data") return "no-cache";
  return "public, max-age=3600";
}

void StaticFiles::Install(HttpServer& server) const {
  server.SetFallbackGet([this](const HttpRequest& req, HttpResponse& res) {
    const auto asked = Resolve(req.path);
    if (!asked) {
      res.status = 400;
      res.SetContent("refused path", "text/plain");
      return;
    }
    // A link may point out of the folder: what is served is the real file, and only inside it.
    const auto file = Inside(*asked);
    std::error_code ec;
    if (!file) {
      res.status = 404;
      res.SetContent("not found", "text/plain");
      return;
    }
    const auto size = std::filesystem::file_size(*file, ec);
    const auto stamp = std::filesystem::last_write_time(*file, ec).time_since_epoch().count();
    // The quotes are part of the tag, and the comparison below is on the whole string.
    const std::string etag = "\"" + std::to_string(size) + "-" + std::to_string(stamp) + "\"";
    // Set before the 304 branch, so that a "not modified" answer carries these headers as well.
    res.SetHeader("Cache-Control", CacheFor(*asked));
    res.SetHeader("ETag", etag);
    res.SetHeader("X-Content-Type-Options", "nosniff");
    if (req.Header("if-none-match") == etag) {
      res.status = 304;
      res.SetContent("", TypeFor(*asked));
      return;
    }
    const std::string type = TypeFor(*asked);
    // The program, its data and the fonts may have a compressed twin from the build.
    const std::string ext = Extension(*asked);
    const bool twinned = ext == "wasm" || ext == "data" || ext == "ttf" || ext == "otf";
    // The twin passes through Inside too, so a ".gz" link leading out of the folder is ignored.
    const auto twin = twinned ? Inside(*asked + ".gz") : std::nullopt;
    if (twin && req.Header("accept-encoding").find("gzip") != std::string::npos) {
      // An unreadable twin falls through to the plain file; the type stays that of the
      // uncompressed name.
      if (auto body = ReadAll(*twin)) {
        res.SetHeader("Content-Encoding", "gzip");
        res.SetHeader("Vary", "Accept-Encoding");
        res.SetContent(std::move(*body), type);
        return;
      }
    }
    auto body = ReadAll(*file);
    if (!body) {
      res.status = 404;
      res.SetContent("not found", "text/plain");
      return;
    }
    res.SetContent(std::move(*body), type);
  });
}

}  // namespace brontix::server
