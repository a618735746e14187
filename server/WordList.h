#pragma once

#include <string_view>
#include <vector>

namespace brontix::server {

// The entries of a word list kept as text beside the code: one a line, trimmed; blank lines and
// lines starting with '#' are skipped.
class WordList {
 public:
  static std::vector<std::string_view> Entries(std::string_view list) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos <= list.size()) {
      size_t end = list.find('\n', pos);
      if (end == std::string_view::npos) end = list.size();
      std::string_view line = list.substr(pos, end - pos);
      pos = end + 1;
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      if (!line.empty() && line.front() != '#') out.push_back(line);
    }
    return out;
  }
};

}  // namespace brontix::server
