#include "core/facts/PracticePlan.h"

#include <algorithm>
#include <cstdlib>

namespace brontix::facts {
namespace {

// Factors from easiest to hardest for a child.
constexpr int kFactorRank[13] = {0, 0, 2, 5, 6, 3, 8, 10, 9, 7, 1, 4, 11};

}  // namespace

bool PracticePlan::Interfere(int a, int b) {
  if (a == b) return true;
  const int am = FactBook::M(a), at = FactBook::T(a), bm = FactBook::M(b), bt = FactBook::T(b);
  if (am * at == bm * bt) return true;
  auto near = [](int x, int y) { return std::abs(x - y) == 1; };
  return (am == bm && near(at, bt)) || (at == bt && near(am, bm)) || (am == bt && near(at, bm)) ||
         (at == bm && near(am, bt));
}

int PracticePlan::Difficulty(int fact) {
  const int rm = kFactorRank[FactBook::M(fact)], rt = kFactorRank[FactBook::T(fact)];
  return std::max(rm, rt) * 100 + std::min(rm, rt) * 10 + (FactBook::M(fact) > FactBook::T(fact) ? 1 : 0);
}

std::vector<int> PracticePlan::DueReviews(const FactBook& book, std::int64_t now) {
  std::vector<int> due;
  for (int i = 0; i < FactBook::kFacts; ++i)
    if (book.at(i).dueAt(now)) due.push_back(i);
  std::stable_sort(due.begin(), due.end(), [&](int a, int b) {
    const FactState &x = book.at(a), &y = book.at(b);
    if (x.due != y.due) return x.due < y.due;
    return x.box < y.box;
  });
  return due;
}

std::vector<int> PracticePlan::ChooseNew(const FactBook& book, int count) {
  std::vector<int> unmet;
  for (int i = 0; i < FactBook::kFacts; ++i)
    if (!book.at(i).met()) unmet.push_back(i);
  std::stable_sort(unmet.begin(), unmet.end(), [](int a, int b) { return Difficulty(a) < Difficulty(b); });
  std::vector<int> chosen;
  for (int f : unmet) {
    if (static_cast<int>(chosen.size()) >= count) break;
    if (std::none_of(chosen.begin(), chosen.end(), [&](int c) { return Interfere(c, f); })) chosen.push_back(f);
  }
  return chosen;
}

std::vector<PlannedQuestion> PracticePlan::Build(const FactBook& book, std::int64_t now, const Draw& draw,
                                                 std::vector<Form> forms) {
  if (forms.empty()) forms = {Form::Product, Form::Missing, Form::Division};
  const std::vector<int> due = DueReviews(book, now);

  // Reviews take the session first; each new fact then costs two questions and its known ones.
  const int reviewSlots = std::min<int>(static_cast<int>(due.size()), kQuestions);
  const int perNew = 2 + kKnownPerNew;
  int newCount = std::min(kMaxNew, (kQuestions - kKnownBeforeNew) / perNew);
  if (reviewSlots > kQuestions - kKnownBeforeNew - newCount * perNew)
    newCount = std::max(0, (kQuestions - reviewSlots) / perNew);
  // Until 3 facts are known the easiest new ones rehearse each other; from then on known
  // facts go round between the new ones.
  const std::vector<int> fresh = ChooseNew(book, newCount);

  // Known facts in the order they are wanted: due ones, then those due soonest.
  std::vector<int> known(due.begin(), due.begin() + reviewSlots);
  std::vector<int> rest;
  for (int i = 0; i < FactBook::kFacts; ++i)
    if (book.at(i).met() && !book.at(i).dueAt(now)) rest.push_back(i);
  std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) { return book.at(a).due < book.at(b).due; });
  known.insert(known.end(), rest.begin(), rest.end());

  std::vector<PlannedQuestion> out;
  auto ask = [&](int fact, bool isNew) {
    const Form form = forms[static_cast<size_t>(draw(0, static_cast<int>(forms.size()) - 1))];
    out.push_back({fact, form, isNew});
  };
  size_t nextKnown = 0;
  std::vector<int> introduced;  // stand in for known facts while too few are known
  int current = -1;             // the new fact being introduced
  auto askKnown = [&](int n) {
    for (int i = 0; i < n; ++i) {
      if (nextKnown < known.size()) {
        ask(known[nextKnown++], false);
        continue;
      }
      if (known.size() >= kKnownPerNew) {
        // Round again, never the fact just asked.
        size_t k = nextKnown++ % known.size();
        if (!out.empty() && out.back().fact == known[k]) k = nextKnown++ % known.size();
        ask(known[k], false);
        continue;
      }
      // Never the fact being introduced, nor the one just asked.
      std::vector<int> pool;
      for (int f : introduced)
        if (f != current && (out.empty() || out.back().fact != f)) pool.push_back(f);
      if (pool.empty()) return;
      ask(pool[static_cast<size_t>(draw(0, static_cast<int>(pool.size()) - 1))], false);
    }
  };

  askKnown(kKnownBeforeNew);
  for (int f : fresh) {
    current = f;
    ask(f, true);
    introduced.push_back(f);
    askKnown(2);
    ask(f, true);
    askKnown(kKnownPerNew - 2);
  }
  current = -1;
  // The rest of the time: the reviews not asked yet, then the known facts due soonest, then
  // round again with the facts just met among them.
  while (static_cast<int>(out.size()) < kQuestions && nextKnown < known.size()) askKnown(1);
  nextKnown = 0;
  std::vector<int> round = known;
  round.insert(round.end(), introduced.begin(), introduced.end());
  for (size_t k = 0; static_cast<int>(out.size()) < kQuestions && !round.empty(); ++k) {
    const int f = round[k % round.size()];
    if (round.size() > 1 && !out.empty() && out.back().fact == f) continue;
    ask(f, false);
  }
  return out;
}

}  // namespace brontix::facts
