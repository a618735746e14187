#include "play/TablesCheckForm.h"

#include <algorithm>
#include <utility>

#include "platform/Random.h"

namespace brontix {

namespace {

using Counts = std::array<int, TablesCheckForm::kMaxFactor + 1>;
constexpr int kMin = TablesCheckForm::kMinFactor, kMax = TablesCheckForm::kMaxFactor;

// The limits of one number when the groups are taken one table at a time.
std::pair<int, int> EachLimits(int n) {
  for (const auto& r : TablesCheckForm::kRules)
    if (r.each && std::find(r.tables.begin(), r.tables.end(), n) != r.tables.end()) return {r.lo, r.hi};
  return {0, TablesCheckForm::kQuestions};
}

// A count for every number, drawn within its own limits until the groups and the total fit.
Counts DrawCounts(Random& random) {
  for (;;) {
    Counts c{};
    for (int n = kMin; n <= kMax; ++n) {
      const auto [lo, hi] = EachLimits(n);
      c[static_cast<size_t>(n)] = random.Range(lo, hi);
    }
    if (TablesCheckForm::CountsKeepRules(c)) return c;
  }
}

// 25 questions with the row counts as first factors and the column counts as second ones,
// never a pair twice in either order. The number that needs most goes first, so a fill rarely
// paints itself into a corner; empty when it does.
std::vector<CheckQuestion> DrawPairs(Random& random, Counts rows, Counts cols) {
  bool used[kMax + 1][kMax + 1] = {};  // by the smaller factor first
  std::vector<CheckQuestion> out;
  for (int q = 0; q < TablesCheckForm::kQuestions; ++q) {
    std::vector<int> most;
    for (int n = kMin; n <= kMax; ++n) {
      if (rows[static_cast<size_t>(n)] == 0) continue;
      if (!most.empty() && rows[static_cast<size_t>(n)] < rows[static_cast<size_t>(most[0])]) continue;
      if (!most.empty() && rows[static_cast<size_t>(n)] > rows[static_cast<size_t>(most[0])]) most.clear();
      most.push_back(n);
    }
    const int a = most[static_cast<size_t>(random.Range(0, static_cast<int>(most.size()) - 1))];
    // A partner is picked in proportion to what it still needs.
    int total = 0;
    for (int b = kMin; b <= kMax; ++b)
      if (!used[std::min(a, b)][std::max(a, b)]) total += cols[static_cast<size_t>(b)];
    if (total == 0) return {};
    int pick = random.Range(1, total), b = kMin;
    for (;; ++b) {
      if (used[std::min(a, b)][std::max(a, b)]) continue;
      if ((pick -= cols[static_cast<size_t>(b)]) <= 0) break;
    }
    used[std::min(a, b)][std::max(a, b)] = true;
    --rows[static_cast<size_t>(a)];
    --cols[static_cast<size_t>(b)];
    out.push_back({a, b});
  }
  return out;
}

template <class T>
void Shuffle(Random& random, std::vector<T>& v) {
  for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
    std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(random.Range(0, i))]);
}

bool SamePair(const CheckQuestion& x, const CheckQuestion& y) {
  return x == y || (x.n1 == y.n2 && x.n2 == y.n1);
}

}  // namespace

bool TablesCheckForm::CountsKeepRules(const Counts& count) {
  int total = 0;
  for (int n = kMin; n <= kMax; ++n) total += count[static_cast<size_t>(n)];
  if (total != kQuestions) return false;
  for (const Rule& r : kRules) {
    int group = 0;
    for (int t : r.tables) {
      if (!t) continue;
      group += count[static_cast<size_t>(t)];
      if (r.each && (count[static_cast<size_t>(t)] < r.lo || count[static_cast<size_t>(t)] > r.hi)) return false;
    }
    if (!r.each && (group < r.lo || group > r.hi)) return false;
  }
  return true;
}

TablesCheckForm TablesCheckForm::Draw(Random& random) {
  TablesCheckForm form;
  while (form.questions.size() != static_cast<size_t>(kQuestions)) {
    const Counts rows = DrawCounts(random), cols = DrawCounts(random);
    form.questions = DrawPairs(random, rows, cols);
  }
  Shuffle(random, form.questions);
  // Practice is for the keypad and the pace, so it never gives away a scored answer.
  auto taken = [&form](const CheckQuestion& q) {
    for (const auto* list : {&form.questions, &form.practice})
      for (const CheckQuestion& other : *list)
        if (SamePair(q, other)) return true;
    return false;
  };
  while (form.practice.size() < static_cast<size_t>(kPractice)) {
    const CheckQuestion q{random.Range(kMinFactor, kMaxFactor), random.Range(kMinFactor, kMaxFactor)};
    if (!taken(q)) form.practice.push_back(q);
  }
  return form;
}

}  // namespace brontix
