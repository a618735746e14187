#pragma once
// The 144 fact states of one player and the rules that move them. A fact is m x t with m and
// t from 1 to 12; its missing-number and division forms are the same fact.
//
// Rules: a right answer within the fluency time moves a due (or not yet met) fact up a box
// and pushes its due date out by 1, 2, 4, 8 or 16 days; after a miss the same day it stays in
// box 1, due tomorrow; a right answer to a fact that is not due yet leaves its box alone, so
// one session cannot climb several boxes. A wrong or slow answer puts the fact back in box 1,
// due now. A wrong answer also forgets the fast days: a
// fact is fluent after right answers in time on 2 different days since its last mistake.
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
  static constexpr int kDefaultFluencyMs = 3000;
  static constexpr int kMinFluencySeconds = 2;
  static constexpr int kMaxFluencySeconds = 10;

  // Index 0..143 of m x t, (m - 1) * 12 + (t - 1); none outside 1..12.
  static std::optional<int> Index(int m, int t);
  static int M(int index) { return index / 12 + 1; }
  static int T(int index) { return index % 12 + 1; }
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
  };
  Outcome Record(int index, const FactAnswer& answer);

  int FluentCount() const;
  int MetCount() const;

 private:
  std::array<FactState, kFacts> states_{};
};

}  // namespace brontix::facts
