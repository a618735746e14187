#include "server/StoreText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace brontix::server {

namespace {

template <typename Numbers>
std::string JoinWithCommas(const Numbers& numbers) {
  std::string out;
  for (const auto n : numbers) {
    if (!out.empty()) out.push_back(',');
    out += std::to_string(n);
  }
  return out;
}

}  // namespace

std::string StoreText::EncodeGrid(const Grid& g) { return JoinWithCommas(g); }

Grid StoreText::DecodeGrid(const std::string& text) {
  Grid g{};
  size_t i = 0;
  const char* p = text.c_str();
  while (*p && i < g.size()) {
    char* end = nullptr;
    g[i++] = std::strtoll(p, &end, 10);
    p = (*end == ',') ? end + 1 : end;
  }
  return g;
}

// Sums stay within the int the game reads.
void StoreText::AddInto(Grid& total, const Grid& add) {
  for (size_t i = 0; i < total.size(); ++i) total[i] = std::min<std::int64_t>(total[i] + add[i], INT_MAX);
}

std::string StoreText::EncodeTables(const std::vector<int>& t) { return JoinWithCommas(t); }

std::vector<int> StoreText::DecodeTables(const std::string& text) {
  std::vector<int> out;
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    out.push_back(static_cast<int>(std::strtol(p, &end, 10)));
    if (end == p) break;
    p = (*end == ',') ? end + 1 : end;
  }
  return out;
}

}  // namespace brontix::server
