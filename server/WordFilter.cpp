#include "server/WordFilter.h"

#include <algorithm>

namespace brontix::server {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

constexpr std::string_view kBuiltin =
#include "server/BlockedWords.inc"
    ;

}  // namespace

WordFilter::WordFilter(std::string_view list) {
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t end = list.find('\n', pos);
    if (end == std::string_view::npos) end = list.size();
    std::string_view line = list.substr(pos, end - pos);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.empty() && line.front() != '#') words_.push_back(Lower(line));
    pos = end + 1;
  }
}

WordFilter WordFilter::Builtin() { return WordFilter(kBuiltin); }

bool WordFilter::IsBlocked(std::string_view text) const {
  const std::string lower = Lower(text);
  return std::any_of(words_.begin(), words_.end(),
                     [&](const std::string& w) { return lower.find(w) != std::string::npos; });
}

}  // namespace brontix::server
