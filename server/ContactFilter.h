#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brontix::server {

// Finds words that ask a child to get in touch outside the game ("snap", "add me", "txt me").
// Whole words, so "snapdragon" and "instant" pass; long entries are found glued on too.
class ContactFilter {
 public:
  // One entry per line; blank lines and lines starting with '#' are skipped.
  explicit ContactFilter(std::string_view list);
  // The list compiled in from server/ContactWords.txt.
  static ContactFilter Builtin();

  bool Holds(std::string_view text) const;
  size_t Size() const { return entries_.size(); }

 private:
  std::vector<std::vector<std::string>> entries_;  // each a run of folded words
};

}  // namespace brontix::server
