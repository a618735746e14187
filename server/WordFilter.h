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

  // Matches after Normalise, so "5H1T" and full-width letters are caught too.
  bool IsBlocked(std::string_view text) const;
  // Lower case ASCII, full-width forms folded, digits and symbols read as the
  // letters they stand for (0 o, 1 i, 3 e, 4 a, 5 s, 7 t, @ a, $ s, ...).
  static std::string Normalise(std::string_view text);
  size_t Size() const { return words_.size(); }

 private:
  std::vector<std::string> words_;  // lower-case
};

}  // namespace brontix::server
