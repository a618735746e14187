#include "play/TablesCheckForm.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/Random.h"

namespace brontix {

namespace {

std::vector<int> Tables(const TablesCheckForm::Rule& r) {
  std::vector<int> out;
  for (int t : r.tables)
    if (t) out.push_back(t);
  return out;
}

// How many questions each table 2..12 gets (index = table); empty when the draw left the last
// group with a count it cannot hold.
std::vector<int> DrawCounts(Random& random) {
  std::vector<int> count(TablesCheckForm::kMaxFactor + 1, 0);
  int used = 0;
  const auto& rules = TablesCheckForm::kRules;
  for (size_t g = 0; g + 1 < rules.size(); ++g) {
    const auto tables = Tables(rules[g]);
    if (rules[g].each) {
      for (int t : tables) used += count[t] = random.Range(rules[g].lo, rules[g].hi);
    } else {
      const int n = random.Range(rules[g].lo, rules[g].hi);
      for (int i = 0; i < n; ++i) ++count[tables[random.Range(0, static_cast<int>(tables.size()) - 1)]];
      used += n;
    }
  }
  const auto& last = rules.back();
  const int rest = TablesCheckForm::kQuestions - used;
  if (rest < last.lo || rest > last.hi) return {};
  const auto tables = Tables(last);
  for (int i = 0; i < rest; ++i) ++count[tables[random.Range(0, static_cast<int>(tables.size()) - 1)]];
  return count;
}

// The second factors for those counts, never a pair twice in either order; empty when a table
// ran out of partners.
std::vector<CheckQuestion> DrawPairs(Random& random, const std::vector<int>& count) {
  std::set<std::pair<int, int>> used;
  std::vector<CheckQuestion> out;
  for (int t = TablesCheckForm::kMinFactor; t <= TablesCheckForm::kMaxFactor; ++t) {
    for (int i = 0; i < count[t]; ++i) {
      std::vector<int> free;
      for (int m = TablesCheckForm::kMinFactor; m <= TablesCheckForm::kMaxFactor; ++m)
        if (!used.count({std::min(t, m), std::max(t, m)})) free.push_back(m);
      if (free.empty()) return {};
      const int m = free[static_cast<size_t>(random.Range(0, static_cast<int>(free.size()) - 1))];
      used.insert({std::min(t, m), std::max(t, m)});
      out.push_back({t, m});
    }
  }
  return out;
}

template <class T>
void Shuffle(Random& random, std::vector<T>& v) {
  for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
    std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(random.Range(0, i))]);
}

}  // namespace

TablesCheckForm TablesCheckForm::Draw(Random& random) {
  TablesCheckForm form;
  // A draw that breaks a rule is drawn again; few are (the counts can overrun 25).
  for (;;) {
    const auto counts = DrawCounts(random);
    if (counts.empty()) continue;
    form.questions = DrawPairs(random, counts);
    if (form.questions.size() == static_cast<size_t>(kQuestions)) break;
  }
  Shuffle(random, form.questions);
  while (form.practice.size() < static_cast<size_t>(kPractice)) {
    CheckQuestion q{random.Range(kMinFactor, kMaxFactor), random.Range(kMinFactor, kMaxFactor)};
    if (std::find(form.practice.begin(), form.practice.end(), q) == form.practice.end()) form.practice.push_back(q);
  }
  return form;
}

}  // namespace brontix
