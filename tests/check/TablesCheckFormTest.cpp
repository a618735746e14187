// The check's form over 10,000 seeds: every form keeps every rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/Random.h"
#include "play/TablesCheckForm.h"

namespace brontix {
namespace {

using Form = TablesCheckForm;

// A question belongs to the table of its first factor alone: 6 × 7 counts for the 6 table and not
// for the 7. Each question is therefore counted for one table, and the counts of separate tables
// can be added up.
int Count(const Form& f, std::initializer_list<int> tables) {
  return static_cast<int>(std::count_if(f.questions.begin(), f.questions.end(), [&](const CheckQuestion& q) {
    return std::find(tables.begin(), tables.end(), q.n1) != tables.end();
  }));
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The name doubles as the key under which breaks are counted, so two rules may not share one.
struct Rule {
  const char* name;
  std::function<bool(const Form&)> holds;
};

const Rule kRules[] = {
    {"25 scored questions and 3 practice ones",
     [](const Form& f) { return f.questions.size() == 25 && f.practice.size() == 3; }},
    {"every factor from 2 to 12",
     [](const Form& f) {
       // The range holds for the practice questions as well, so both lists are walked.
       for (const auto* list : {&f.questions, &f.practice})
         for (const CheckQuestion& q : *list)
           if (!InRange(q.n1, 2, 12) || !InRange(q.n2, 2, 12)) return false;
       return true;
     }},
    {"no question twice, in either order",
     [](const Form& f) {
       // Each pair is stored with its smaller factor first: 3 × 7 and 7 × 3 both become (3, 7),
       // and the second insert reports that it is already there. Practice questions are left out,
       // so one may come again among the scored ones.
       std::set<std::pair<int, int>> seen;
       for (const CheckQuestion& q : f.questions)
         if (!seen.insert({std::min(q.n1, q.n2), std::max(q.n1, q.n2)}).second) return false;
       return true;
     }},
    {"the 6 table 2 to 4 times", [](const Form& f) { return InRange(Count(f, {6}), 2, 4); }},
    {"the 7 table 2 to 4 times", [](const Form& f) { return InRange(Count(f, {7}), 2, 4); }},
    {"the 8 table 2 to 4 times", [](const Form& f) { return InRange(Count(f, {8}), 2, 4); }},
    {"the 9 table 2 to 4 times", [](const Form& f) { return InRange(Count(f, {9}), 2, 4); }},
    {"the 12 table 2 to 4 times", [](const Form& f) { return InRange(Count(f, {12}), 2, 4); }},
    {"the 2, 5 and 10 tables 3 to 7 times together", [](const Form& f) { return InRange(Count(f, {2, 5, 10}), 3, 7); }},
    {"the 3, 4 and 11 tables make up the rest",
     [](const Form& f) {
       // The three groups together cover 2 to 12 once each, so their counts must add up to 25.
       // With 15 questions from the first group and 5 from the second, 5 are left for these
       // tables.
       return Count(f, {3, 4, 11}) == 25 - Count(f, {6, 7, 8, 9, 12}) - Count(f, {2, 5, 10});
     }},
    {"no practice question twice",
     [](const Form& f) {
       // These are compared with the question's own ==, without sorting the factors as the rule
       // for scored questions does.
       return !(f.practice[0] == f.practice[1] || f.practice[0] == f.practice[2] || f.practice[1] == f.practice[2]);
     }},
};

TEST(TablesCheckForm, EveryFormOfTenThousandSeedsKeepsEveryRule) {
  // Breaks are counted by rule, and a failure is reported at the first one with its seed. A rule
  // that fails for all seeds then gives one message, not 10,000.
  std::map<std::string, int> broken;
  std::map<int, std::set<int>> countsSeen;  // table -> how many questions it had in some form
  std::set<int> groupTotals;                // the 2, 5 and 10 tables together
  std::set<int> positionsOfSix;             // the 6 table is not always at the same places
  for (uint32_t seed = 1; seed <= 10000; ++seed) {
    SeededRandom random(seed);
    const Form f = Form::Draw(random);
    for (const Rule& r : kRules)
      if (!r.holds(f) && broken[r.name]++ == 0) ADD_FAILURE() << r.name << " broken with seed " << seed;
    // The position loop below reads places 0 to 24, so a form of another length, already reported
    // above, must not get there.
    if (f.questions.size() != 25) continue;
    for (int t = 2; t <= 12; ++t) countsSeen[t].insert(Count(f, {t}));
    groupTotals.insert(Count(f, {2, 5, 10}));
    for (int i = 0; i < 25; ++i)
      if (f.questions[static_cast<size_t>(i)].n1 == 6) positionsOfSix.insert(i);
  }
  // Comparing whole sets checks two things: no count outside 2 to 4 turned up, and each of the
  // three did. A form that drew every table 3 times would keep the rules but fail here.
  for (int t : {6, 7, 8, 9, 12}) EXPECT_EQ(countsSeen[t], (std::set<int>{2, 3, 4})) << "table " << t;
  EXPECT_EQ(groupTotals, (std::set<int>{3, 4, 5, 6, 7}));
  EXPECT_TRUE(countsSeen[2].count(0) && countsSeen[11].count(0)) << "a table of a group may be left out";
  // A question from the 6 table has stood at each of the 25 places in some form, which a fixed
  // order of tables could not give.
  EXPECT_EQ(positionsOfSix.size(), 25u) << "the questions are shuffled";
}

TEST(TablesCheckForm, TheSameSeedGivesTheSameFormAndAnotherSeedAnother) {
  // The generators a and b start from the same seed but are separate, because a draw uses up
  // numbers: a second form from a would not repeat the first.
  SeededRandom a(42), b(42), c(43);
  const Form fa = Form::Draw(a), fb = Form::Draw(b), fc = Form::Draw(c);
  EXPECT_EQ(fa.questions, fb.questions);
  EXPECT_EQ(fa.practice, fb.practice);
  EXPECT_NE(fa.questions, fc.questions);
}

}  // namespace
}  // namespace brontix
