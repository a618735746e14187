// The check's form over 10,000 seeds: every form keeps every rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "play/TablesCheckForm.h"

namespace brontix {
namespace {

using Form = TablesCheckForm;

// How many scored questions have one of the numbers as their first (or second) factor.
int Count(const Form& f, std::initializer_list<int> numbers, bool second = false) {
  // Each question adds at most one, whichever of the numbers it matches, so a list such as {2, 5,
  // 10} gives the three tables' counts added together.
  return static_cast<int>(std::count_if(f.questions.begin(), f.questions.end(), [&](const CheckQuestion& q) {
    return std::find(numbers.begin(), numbers.end(), second ? q.n2 : q.n1) != numbers.end();
  }));
}

// Both ends are in range.
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// 3 x 4 and 4 x 3 count as the same pair.
bool SamePair(const CheckQuestion& a, const CheckQuestion& b) {
  return (a.n1 == b.n1 && a.n2 == b.n2) || (a.n1 == b.n2 && a.n2 == b.n1);
}

// The name is also the key under which failures are counted, so no two rules may share one: the
// second to break would go unreported.
struct Rule {
  std::string name;
  std::function<bool(const Form&)> holds;
};

// The published limits, for the first factor and again for the second.
struct Limit {
  std::initializer_list<int> numbers;
  int lo, hi;
  // True makes a separate rule for each number; false makes one rule for their counts added up.
  bool each;
};
// 5 is bound twice: 1 to 3 times alone, and 3 to 7 together with 2 and 10. Alone the three can
// reach at most 2 + 3 + 2 = 7, so only the lower end of the group's limit asks for more than the
// single limits do.
const Limit kLimits[] = {
    {{6, 7, 8, 9, 12}, 2, 4, true},
    {{3, 4, 5, 11}, 1, 3, true},
    {{2, 10}, 0, 2, true},
    {{2, 5, 10}, 3, 7, false},
};

// Five fixed rules come first. The limits then add 5 + 4 + 2 single rules and one for the group,
// 12 for each factor, which makes 29 in all.
std::vector<Rule> Rules() {
  std::vector<Rule> rules = {
      {"25 scored questions and 3 practice ones",
       [](const Form& f) { return f.questions.size() == 25 && f.practice.size() == 3; }},
      {"every factor from 2 to 12",
       [](const Form& f) {
         for (const auto* list : {&f.questions, &f.practice})
           for (const CheckQuestion& q : *list)
             if (!InRange(q.n1, 2, 12) || !InRange(q.n2, 2, 12)) return false;
         return true;
       }},
      {"no question twice, in either order",
       [](const Form& f) {
         // Pairs go in with the smaller factor first, so 8 x 3 and 3 x 8 both become (3, 8) and
         // the second insert reports a repeat.
         std::set<std::pair<int, int>> seen;
         for (const CheckQuestion& q : f.questions)
           if (!seen.insert({std::min(q.n1, q.n2), std::max(q.n1, q.n2)}).second) return false;
         return true;
       }},
      {"no practice question twice, in either order",
       [](const Form& f) {
         // Starting j after i compares each pair once and no question with itself: for three
         // questions 0-1, 0-2 and 1-2.
         for (size_t i = 0; i < f.practice.size(); ++i)
           for (size_t j = i + 1; j < f.practice.size(); ++j)
             if (SamePair(f.practice[i], f.practice[j])) return false;
         return true;
       }},
      {"no practice question is a scored one or its reverse",
       [](const Form& f) {
         for (const CheckQuestion& p : f.practice)
           for (const CheckQuestion& q : f.questions)
             if (SamePair(p, q)) return false;
         return true;
       }},
  };
  for (bool second : {false, true}) {
    const std::string factor = second ? " as the second factor" : " as the first factor";
    for (const Limit& l : kLimits) {
      const std::string range = " " + std::to_string(l.lo) + " to " + std::to_string(l.hi) + " times";
      if (l.each) {
        // The rules run long after these loops have ended, so the lambdas capture by value.
        for (int n : l.numbers)
          rules.push_back({std::to_string(n) + factor + range,
                           [=](const Form& f) { return InRange(Count(f, {n}, second), l.lo, l.hi); }});
      } else {
        // Copying an initializer_list does not copy its numbers, so the rule gets a vector of its
        // own.
        std::vector<int> group(l.numbers);
        rules.push_back({"the group together" + factor + range, [=](const Form& f) {
                           int sum = 0;
                           for (int n : group) sum += Count(f, {n}, second);
                           return InRange(sum, l.lo, l.hi);
                         }});
      }
    }
  }
  return rules;
}

TEST(TablesCheckForm, EveryFormOfTenThousandSeedsKeepsEveryRule) {
  const std::vector<Rule> rules = Rules();
  // Counts the failures of each rule. Only the first seed that breaks a rule is reported, so one
  // fault does not print thousands of messages.
  std::map<std::string, int> broken;
  std::map<int, std::set<int>> countsSeen;  // table -> how many questions it had in some form
  std::map<int, std::set<int>> secondSeen;
  std::set<int> groupTotals;                // the 2, 5 and 10 tables together
  std::set<int> positionsOfSix;             // the 6 table is not always at the same places
  for (uint32_t seed = 1; seed <= 10000; ++seed) {
    // A new generator for each seed, so the seed in a failure message is enough to draw that form
    // again.
    SeededRandom random(seed);
    const Form f = Form::Draw(random);
    for (const Rule& r : rules)
      if (!r.holds(f) && broken[r.name]++ == 0) ADD_FAILURE() << r.name << " broken with seed " << seed;
    // The rule on sizes has already reported such a form. It is left out here because the loop
    // over positions reads questions 0 to 24.
    if (f.questions.size() != 25) continue;
    for (int t = 2; t <= 12; ++t) {
      // The rules only show that no form goes outside the limits; a draw that gave every form the
      // same counts could pass them. These sets gather what did turn up, to be compared with the
      // full range afterwards.
      countsSeen[t].insert(Count(f, {t}));
      secondSeen[t].insert(Count(f, {t}, true));
    }
    groupTotals.insert(Count(f, {2, 5, 10}));
    for (int i = 0; i < 25; ++i)
      if (f.questions[static_cast<size_t>(i)].n1 == 6) positionsOfSix.insert(i);
  }
  // Every count the limits allow turns up in some form.
  for (int t : {6, 7, 8, 9, 12}) {
    EXPECT_EQ(countsSeen[t], (std::set<int>{2, 3, 4})) << "table " << t;
    EXPECT_EQ(secondSeen[t], (std::set<int>{2, 3, 4})) << "second factor " << t;
  }
  for (int t : {3, 4, 5, 11}) EXPECT_EQ(countsSeen[t], (std::set<int>{1, 2, 3})) << "table " << t;
  for (int t : {2, 10}) EXPECT_EQ(countsSeen[t], (std::set<int>{0, 1, 2})) << "table " << t;
  EXPECT_EQ(groupTotals, (std::set<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(positionsOfSix.size(), 25u) << "the questions are shuffled";
}

TEST(TablesCheckForm, TheSameSeedGivesTheSameFormAndAnotherSeedAnother) {
  // Two generators with the same seed are needed for equal forms, as drawing from one moves it on.
  SeededRandom a(42), b(42), c(43);
  const Form fa = Form::Draw(a), fb = Form::Draw(b), fc = Form::Draw(c);
  EXPECT_EQ(fa.questions, fb.questions);
  EXPECT_EQ(fa.practice, fb.practice);
  EXPECT_NE(fa.questions, fc.questions);
}

}  // namespace
}  // namespace brontix
