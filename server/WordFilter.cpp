#include "server/WordFilter.h"

#include <algorithm>

#include "server/TextFold.h"
#include "server/WordList.h"

namespace brontix::server {
namespace {

constexpr std::string_view kBuiltin =
#include "server/BlockedWords.inc"
    ;

}  // namespace

WordFilter::WordFilter(std::string_view list) {
  for (std::string_view line : WordList::Entries(list)) {
    if (line.front() == '+') innocent_.push_back(Normalise(line.substr(1)));
    else words_.push_back(Normalise(line));
  }
}

WordFilter WordFilter::Builtin() { return WordFilter(kBuiltin); }

std::string WordFilter::Normalise(std::string_view text) { return TextFold::Fold(text); }

bool WordFilter::IsBlocked(std::string_view text) const {
  std::string folded = Normalise(text);
  // Each innocent word leaves a gap, so the letters either side cannot meet across it.
  for (const auto& w : innocent_)
    for (size_t at = folded.find(w); !w.empty() && at != std::string::npos; at = folded.find(w, at + 1))
      folded.replace(at, w.size(), " ");
  return std::any_of(words_.begin(), words_.end(),
                     [&](const std::string& w) { return folded.find(w) != std::string::npos; });
}

}  // namespace brontix::server
