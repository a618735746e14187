/*
 * Lists possible asset folders in order of preference and picks the first that holds
 * levels/official.json. File system errors go into an error code and count as not found, so they
 * throw nothing.
 */
#include "frontend/AssetLocator.h"

#include <filesystem>

namespace brontix {

namespace fs = std::filesystem;

std::vector<std::string> AssetLocator::Candidates(const std::string& programPath) {
  std::vector<std::string> out;
  if (!programPath.empty()) {
    // For /opt/b/bin/brontix, dir is /opt/b/bin, and folding the ".." gives /opt/b/share/brontix.
    const fs::path dir = fs::path(programPath).parent_path();
    // Installed as <prefix>/games/brontix or <prefix>/bin/brontix, the assets sit in
    // <prefix>/share/brontix; that also holds for a package unpacked anywhere.
    out.push_back((dir / ".." / "share" / "brontix").lexically_normal().string());
    out.push_back((dir / "assets").string());
  }
#ifdef BRONTIX_SOURCE_ASSETS
  out.push_back(BRONTIX_SOURCE_ASSETS);
#endif
  out.push_back("/usr/share/brontix");
  out.push_back("assets");
  return out;
}

std::string AssetLocator::Find(const std::string& programPath) {
  std::error_code ec;
  for (const auto& dir : Candidates(programPath))
    if (fs::is_regular_file(fs::path(dir) / "levels" / "official.json", ec)) return dir;
  return "";
}

std::string AssetLocator::ProgramPath() {
  std::error_code ec;
  // On Linux this link names the running executable, whatever the working directory or the command
  // typed.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

}  // namespace brontix
