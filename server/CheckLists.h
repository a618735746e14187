#pragma once
// A check's questions, answers and times as three comma lists in question order
// ("6x7,8x3", "42,", "5100,6000"): the form's fields and the stored columns alike.
#include <string>
#include <vector>

#include "server/Store.h"

namespace brontix::server {

struct CheckLists {
  std::string questions, answers, times;

  static CheckLists Of(const std::vector<CheckAnswer>& answers);
  // Entries that do not read give 0; the lists are the server's own when read back.
  std::vector<CheckAnswer> Answers() const;
  // "a,,b" -> {"a", "", "b"}; the empty text is one empty entry.
  static std::vector<std::string> Split(const std::string& text);
  // {"a", "b"} -> "a,b"; and back, where the empty text is no entry at all.
  static std::string Join(const std::vector<std::string>& entries);
  static std::vector<std::string> Names(const std::string& text);
};

}  // namespace brontix::server
