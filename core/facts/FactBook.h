#pragma once
// The 144 fact states of one player and the rules that move them. A fact is m x t with m and
// t from 1 to 12; its missing-number and division forms are the same fact.
//
// Rules: the first answer ever to a fact places it: right within the fluency time puts it in
// box 3, due in a few days (its reverse too, when never asked, and once two facts of the 1, the
// 10 or the 11 table are known that way the rest that follows that table's rule); slow or wrong
// leaves it in box 0, a new fact for the normal introduction. After that a right answer in
// time moves a due (or not yet learnt) fact up a box and pushes its due date out by 1, 2, 4, 8
// or 16 days, from box 3 widened when the child plays less often than daily, shortened when its
// answers are getting slower; after a miss the same day it keeps its box, due tomorrow (a fact
// still in box 3 or higher, in 3 days, when it can be fluent again); a
// right answer to a fact not due yet leaves its box alone. A wrong or slow answer puts the
// fact back in box 1, due now, or, if it was fluent, down one box and no longer fluent. A wrong
// answer also forgets the fast days. A fact is fluent after right answers in time on two days
// at least 3 days apart since its last mistake.
#include <array>
#include <cstdint>
#include <optional>

#include "core/facts/FactState.h"

namespace brontix::facts {

// The forms one fact is asked in.
enum class Form { Product = 1, Missing = 2, Division = 3 };

class FactBook {
 public:
  static constexpr int kFacts = 144;
  static constexpr std::int64_t kDay = 86400;
  static constexpr std::array<int, FactState::kMaxBox> kIntervalDays{1, 2, 4, 8, 16};
  static constexpr int kPlacedBox = 3;
  static constexpr int kRuleSample = 2;      // fast answers that show a rule table is known
  // Tables a child answers by a rule rather than from memory: 1 x n, 10 x n, and 11 x n up to 9.
  static constexpr std::array<int, 3> kRuleTables{1, 10, 11};
  static constexpr double kMaxWiden = 3;     // a child playing every 3 days or less often
  static constexpr int kFirstWidenedBox = 3;  // boxes below come back on the next play day
  static constexpr int kMaxIntervalDays = 28;  // under the 30 days that call for a check
  static constexpr int kDefaultFluencyMs = 3000;
  static constexpr int kMinFluencySeconds = 2;
  static constexpr int kMaxFluencySeconds = 10;

  // Index 0..143 of m x t, (m - 1) * 12 + (t - 1); none outside 1..12.
  static std::optional<int> Index(int m, int t);
  static int M(int index) { return index / 12 + 1; }
  static int T(int index) { return index % 12 + 1; }
  static int Reverse(int index) { return (T(index) - 1) * 12 + (M(index) - 1); }
  // Whether fact is one of those the rule of table gives.
  static bool FollowsRule(int index, int table);
  static std::int64_t DayOf(std::int64_t unixSeconds) { return unixSeconds / kDay; }

  // The time a right answer must come within; 0 means no limit (calm mode).
  int fluencyMs = kDefaultFluencyMs;
  // A fluency time in whole seconds: 0 (no limit) or 2..10.
  static bool ValidFluencySeconds(int seconds);

  const FactState& at(int index) const { return states_[static_cast<size_t>(index)]; }
  FactState& at(int index) { return states_[static_cast<size_t>(index)]; }

  // Whether a right answer in ms counts as in time.
  bool InTime(int ms) const { return fluencyMs <= 0 || ms <= fluencyMs; }

  // What one answer did to its fact.
  struct Outcome {
    bool becameFluent = false;
    bool firstMeeting = false;
    bool placed = false;  // known at its first answer
  };
  Outcome Record(int index, const FactAnswer& answer);

  // The typical gap between the days the child played lately, in days, 1 for a daily player.
  double PlayGapDays() const;
  // The days until a fact in box is due again, for this child's pace.
  double IntervalDays(int box) const;
  // The chance, as the book can tell, that fact is still remembered at now: it halves every
  // interval of its box since it was last answered, faster after slow answers.
  double Recall(int index, std::int64_t now) const;

  int FluentCount() const;
  // Facts asked at least once (or placed beside one).
  int MetCount() const;

 private:
  void Place(int index, std::int64_t at, bool answered);
  std::array<FactState, kFacts> states_{};
};

}  // namespace brontix::facts
