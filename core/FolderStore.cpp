#include "core/FolderStore.h"

#include <filesystem>

#include "core/KeptFile.h"

namespace brontix {

namespace fs = std::filesystem;

KeptStore::Read FolderStore::Get(const std::string& name) const {
  std::error_code ec;
  const fs::file_status st = fs::status(Path(name), ec);
  if (st.type() == fs::file_type::not_found) return {};
  // A folder, a device or a file we may not read is there but does not read.
  if (ec || st.type() != fs::file_type::regular) return {Found::Unreadable, {}};
  auto text = KeptFile(Path(name)).Read();
  if (!text) return {Found::Unreadable, {}};
  return {Found::Text, std::move(*text)};
}

bool FolderStore::Put(const std::string& name, const std::string& text) { return KeptFile(Path(name)).Write(text); }

void FolderStore::Remove(const std::string& name) {
  std::error_code ec;
  if (fs::is_regular_file(Path(name), ec)) fs::remove(Path(name), ec);
}

bool FolderStore::SetAside(const std::string& name, std::int64_t now) {
  std::error_code ec;
  std::string target = Path(name) + ".bad-" + Stamp(now);
  // Two in the same second keep both.
  for (int n = 2; fs::exists(target, ec); ++n) target = Path(name) + ".bad-" + Stamp(now) + "-" + std::to_string(n);
  fs::rename(Path(name), target, ec);
  return !ec;
}

}  // namespace brontix
