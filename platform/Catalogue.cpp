/*
 * Supplies the source-language texts and fills their placeholders. Text and Plural both drop the
 * context through WithoutContext; Plural takes the first form only for 1, so 0 gets the second.
 * FillText copies the pattern from left to right and never scans an inserted value.
 */
#include "platform/Catalogue.h"

namespace brontix {

std::string_view WithoutContext(std::string_view msgid) {
  const auto cut = msgid.find('\004');
  return cut == std::string_view::npos ? msgid : msgid.substr(cut + 1);
}

std::string Catalogue::Text(std::string_view msgid) const { return std::string(WithoutContext(msgid)); }

std::string Catalogue::Plural(std::string_view one, std::string_view many, unsigned long n) const {
  return std::string(WithoutContext(n == 1 ? one : many));
}

std::string FillText(std::string_view pattern, TextArgs args) {
  // The empty name marks the extra value as absent.
  return FillText(pattern, args, {std::string_view(), std::string()});
}

std::string FillText(std::string_view pattern, TextArgs args, const std::pair<std::string_view, std::string>& more) {
  std::string out;
  out.reserve(pattern.size() + 16);
  size_t i = 0;
  while (i < pattern.size()) {
    const size_t open = pattern.find('{', i);
    if (open == std::string_view::npos) break;
    const size_t close = pattern.find('}', open + 1);
    if (close == std::string_view::npos) break;
    // In "Hi {name}!" open is 3 and close is 8: "Hi " is copied, the value follows, and i becomes
    // 9, leaving "!" for the tail.
    out.append(pattern.substr(i, open - i));
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    const std::pair<std::string_view, std::string>* found = nullptr;
    for (const auto& a : args)
      if (a.first == name) found = &a;
    if (!found && !more.first.empty() && more.first == name) found = &more;
    if (found) out += found->second;
    else out.append(pattern.substr(open, close - open + 1));
    i = close + 1;
  }
  out.append(pattern.substr(i));
  return out;
}

}  // namespace brontix
