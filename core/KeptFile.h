#pragma once
// A small file in the config folder, read whole and replaced whole: the new text is written
// to a file beside it made with mode 0600, flushed to disk and renamed over it, and the folder
// flushed, so a crash leaves the old file or the new one. The game's one way to write a file.
#include <optional>
#include <string>

namespace brontix {

class KeptFile {
 public:
  explicit KeptFile(std::string path) : path_(std::move(path)) {}

  // The whole text; nothing when the file is missing or unreadable.
  std::optional<std::string> Read() const;
  // False (the old file untouched) when the folder or the disk refuses.
  bool Write(const std::string& text) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace brontix
