#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brontix::server {

// Refuses names and texts that contain a blocked word anywhere, ignoring case.
// Substring matching is deliberate: children find every way to glue words on.
class WordFilter {
 public:
  // One word per line; blank lines and lines starting with '#' are skipped.
  explicit WordFilter(std::string_view list);
  // The list compiled in from server/BlockedWords.txt.
  static WordFilter Builtin();

  bool IsBlocked(std::string_view text) const;
  size_t Size() const { return words_.size(); }

 private:
  std::vector<std::string> words_;  // lower-case
};

}  // namespace brontix::server
