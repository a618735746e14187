#include "core/facts/PracticePlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace brontix::facts {
namespace {

// Factors from easiest to hardest for a child.
constexpr int kFactorRank[13] = {0, 0, 2, 5, 6, 3, 8, 10, 9, 7, 1, 4, 11};

bool Learning(const FactState& s) { return s.box < FactBook::kFirstWidenedBox && !s.fluent(); }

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
  std::vector<double> recall(FactBook::kFacts, 0);
  for (int i = 0; i < FactBook::kFacts; ++i)
    if (book.at(i).dueAt(now)) {
      due.push_back(i);
      recall[static_cast<size_t>(i)] = book.Recall(i, now);
    }
  std::stable_sort(due.begin(), due.end(), [&](int a, int b) {
    const FactState &x = book.at(a), &y = book.at(b);
    // A fact still being learnt is likelier forgotten than any that has climbed past it, however
    // overdue: a backlog of known facts must not keep it from its next-day answer.
    if (Learning(x) != Learning(y)) return Learning(x);
    const double rx = recall[static_cast<size_t>(a)], ry = recall[static_cast<size_t>(b)];
    // Within a percent is a tie: the half-lives are estimates.
    if (std::abs(rx - ry) > 0.01) return rx < ry;
    if (x.box != y.box) return x.box < y.box;
    return x.due < y.due;
  });
  return due;
}

std::vector<int> PracticePlan::ChooseNew(const FactBook& book, int count) {
  std::vector<int> unmet;
  for (int i = 0; i < FactBook::kFacts; ++i)
    if (!book.at(i).met() && book.at(i).asked()) unmet.push_back(i);
  std::stable_sort(unmet.begin(), unmet.end(), [](int a, int b) { return Difficulty(a) < Difficulty(b); });
  std::vector<int> chosen;
  for (int f : unmet) {
    if (static_cast<int>(chosen.size()) >= count) break;
    if (std::none_of(chosen.begin(), chosen.end(), [&](int c) { return Interfere(c, f); })) chosen.push_back(f);
  }
  return chosen;
}

std::vector<int> PracticePlan::ChooseSweep(const FactBook& book, int count) {
  std::vector<int> never;
  for (int i = 0; i < FactBook::kFacts; ++i)
    if (!book.at(i).asked()) never.push_back(i);
  std::stable_sort(never.begin(), never.end(), [](int a, int b) { return Difficulty(a) < Difficulty(b); });
  // A rule table is sampled a few facts at a time: enough fast ones place the rest of it.
  auto has = FactBook::FollowsRule;
  std::map<int, int> room;
  for (int table : FactBook::kRuleTables) {
    int known = 0;
    for (int i = 0; i < FactBook::kFacts; ++i)
      if (has(i, table) && !book.at(i).fastDays.empty() && book.at(i).box >= FactBook::kPlacedBox) ++known;
    room[table] = std::max(1, FactBook::kRuleSample - known);
  }
  // One of each fact and its reverse first (a fast answer places both); the reverses only
  // when the sweep has room to spare.
  std::vector<int> chosen, reverses;
  for (int f : never) {
    if (static_cast<int>(chosen.size()) >= count) break;
    if (std::find(chosen.begin(), chosen.end(), FactBook::Reverse(f)) != chosen.end()) {
      reverses.push_back(f);
      continue;
    }
    bool full = false;
    for (auto& [table, left] : room) full |= has(f, table) && left <= 0;
    if (full) continue;
    for (auto& [table, left] : room) left -= has(f, table) ? 1 : 0;
    chosen.push_back(f);
  }
  for (int f : reverses)
    if (static_cast<int>(chosen.size()) < count) chosen.push_back(f);
  return chosen;
}

std::vector<PlannedQuestion> PracticePlan::Build(const FactBook& book, std::int64_t now, const Draw& draw,
                                                 std::vector<Form> forms) {
  if (forms.empty()) forms = {Form::Product, Form::Missing, Form::Division};
  const std::vector<int> due = DueReviews(book, now);
  bool unlearnt = false;
  for (int i = 0; i < FactBook::kFacts; ++i) unlearnt |= !book.at(i).met();

  // Reviews take the session first, but never all of it while facts wait to be learnt. Each
  // new fact then costs its two showings; the known facts around them are the reviews, or
  // other known facts when the reviews are too few.
  const int reviewSlots = std::min<int>(static_cast<int>(due.size()), unlearnt ? kMaxReviews : kQuestions);
  const int perNew = 2 + kKnownPerNew;
  int newCount = std::min({kMaxNew, (kQuestions - kKnownBeforeNew) / perNew, (kQuestions - reviewSlots) / 2});
  int asked = 0, met = 0;
  for (int i = 0; i < FactBook::kFacts; ++i) {
    asked += book.at(i).asked() ? 1 : 0;
    met += book.at(i).met() ? 1 : 0;
  }
  // While the sweep mostly finds facts the child knows, it goes on before any new fact is
  // taught: placing a fact takes one question, teaching it five. While it mostly finds facts
  // the child does not know, it pauses once enough of them wait to be taught.
  const bool placing = met * 4 >= asked * 3;
  const bool sweeping = asked < FactBook::kFacts && (placing || asked - met < kMaxWaiting);
  // The room such a sweep leaves goes to the facts it found unknown, rather than to known
  // facts asked before they are due.
  if (sweeping && placing) {
    const int left = kQuestions - reviewSlots - static_cast<int>(ChooseSweep(book, kQuestions).size());
    newCount = std::max(0, std::min(newCount, (left - kKnownBeforeNew) / perNew));
  }
  // A child still struggling with many facts just met gets fewer new ones: the room goes to
  // the facts in hand instead.
  int struggling = 0;
  for (int i = 0; i < FactBook::kFacts; ++i) struggling += book.at(i).box == 1 ? 1 : 0;
  if (struggling > kMaxStruggling) newCount = std::min(newCount, struggling > 2 * kMaxStruggling ? 0 : 1);
  // Until 3 facts are known the easiest new ones rehearse each other; from then on known
  // facts go round between the new ones.
  const std::vector<int> fresh = ChooseNew(book, newCount);

  // Known facts in the order they are wanted: the reviews chosen, then those due soonest.
  std::vector<int> known(due.begin(), due.begin() + reviewSlots);
  std::vector<int> rest;
  for (int i = 0; i < FactBook::kFacts; ++i)
    if (book.at(i).met() && !book.at(i).dueAt(now)) rest.push_back(i);
  const size_t reviews = known.size();
  std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) { return book.at(a).due < book.at(b).due; });
  known.insert(known.end(), rest.begin(), rest.end());

  std::vector<PlannedQuestion> out;
  auto ask = [&](int fact, bool isNew, bool sweep = false) {
    const Form form = forms[static_cast<size_t>(draw(0, static_cast<int>(forms.size()) - 1))];
    out.push_back({fact, form, isNew, sweep});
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

  if (!fresh.empty()) askKnown(kKnownBeforeNew);
  for (int f : fresh) {
    current = f;
    ask(f, true);
    introduced.push_back(f);
    askKnown(2);
    ask(f, true);
    askKnown(kKnownPerNew - 2);
  }
  current = -1;
  // The rest of the time: the reviews not asked yet, the sweep, then the known facts due
  // soonest, then round again with the facts just met among them.
  while (static_cast<int>(out.size()) < kQuestions && nextKnown < reviews) askKnown(1);
  // Shuffled, so the hard end of a sweep does not come as a run of misses that stops it.
  std::vector<int> sweep;
  if (sweeping) sweep = ChooseSweep(book, kQuestions - static_cast<int>(out.size()));
  for (int i = static_cast<int>(sweep.size()) - 1; i > 0; --i)
    std::swap(sweep[static_cast<size_t>(i)], sweep[static_cast<size_t>(draw(0, i))]);
  for (int f : sweep) ask(f, false, true);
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
