#pragma once
// One form of the tables check: three practice questions and the 25 scored ones, drawn from the
// rules below through the game's random source, so a seed gives the same form.
#include <array>
#include <vector>

namespace brontix {

class Random;

struct CheckQuestion {
  int n1 = 0;  // the question's table: it is counted for the table of its first factor
  int n2 = 0;
  int Product() const { return n1 * n2; }
  friend bool operator==(const CheckQuestion&, const CheckQuestion&) = default;
};

class TablesCheckForm {
 public:
  // These follow the published multiplication tables check.
  static constexpr int kPractice = 3;
  static constexpr int kQuestions = 25;
  static constexpr int kMinFactor = 2;   // no 1 times table
  static constexpr int kMaxFactor = 12;
  static constexpr int kAnswerFrames = 6 * 60;  // 6 s a question on the 60 Hz clock
  static constexpr int kPauseFrames = 3 * 60;   // 3 s between questions
  static constexpr int kTickFrames = 2 * 60;    // the time alert, 2 s before the end

  // How many questions a group of tables gets, a question counting for the table of its first
  // factor. The same limits hold for how often each number is the second factor.
  struct Rule {
    std::array<int, 5> tables;  // 0 ends the list
    int lo;
    int hi;
    bool each;  // lo..hi for every table of the group, else for the group together
  };
  static constexpr std::array<Rule, 4> kRules{{
      {{6, 7, 8, 9, 12}, 2, 4, true},
      {{3, 4, 5, 11, 0}, 1, 3, true},
      {{2, 10, 0, 0, 0}, 0, 2, true},
      {{2, 5, 10, 0, 0}, 3, 7, false},
  }};

  std::vector<CheckQuestion> practice;
  std::vector<CheckQuestion> questions;

  // Draws a whole form: no question repeats, no reversed pair, the counts as above, and no
  // practice question is a scored one or its reverse.
  static TablesCheckForm Draw(Random& random);
  // Whether counts (index = number 2..12) keep every rule.
  static bool CountsKeepRules(const std::array<int, kMaxFactor + 1>& count);
};

}  // namespace brontix
