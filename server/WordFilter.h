#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brontix::server {

// Refuses names and texts that contain a blocked word anywhere, ignoring case.
// Substring matching is deliberate: children find every way to glue words on.
class WordFilter {
 public:
  // One word per line; blank lines and lines starting with '#' are skipped. A line "+word"
  // names an innocent word that holds a blocked one ("+scunthorpe"): it is set aside first.
  explicit WordFilter(std::string_view list);
  // The list compiled in from server/BlockedWords.txt.
  static WordFilter Builtin();

  // Matches after Normalise, so "5H1T", "f u c k", look-alike and full-width letters are caught too.
  bool IsBlocked(std::string_view text) const;
  // TextFold's reading, shared with the contact filter.
  static std::string Normalise(std::string_view text);
  size_t Size() const { return words_.size(); }

 private:
  std::vector<std::string> words_;     // folded
  std::vector<std::string> innocent_;  // folded
};

}  // namespace brontix::server
