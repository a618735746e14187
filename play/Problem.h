#pragma once
// The problem on "ProblemText": makes each times-table question (three kinds, adaptive choice of
// the multiplier), draws it with its answer slots, takes typed digits, judges a full answer,
// scores and records it, and runs the streak banners and text effects.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Color.h"
#include "platform/Object.h"

namespace brontix {

class Label;
class LevelTimer;
class Lives;
class Roar;
class Score;
class TakeTurns;
struct Stats;

class Problem : public Behaviour {
 public:
  // One streak milestone: the count that reaches it, its banner and its bonus.
  struct Milestone {
    int streak;
    const char* text;
    int bonus;
  };
  static constexpr std::array<Milestone, 4> kMilestones{{{3, "3 Correct Streak!", 100},
                                                         {5, "5 Correct Streak!", 200},
                                                         {10, "10 Correct Streak!", 500},
                                                         {15, "15 Correct Streak!", 1000}}};
  static constexpr int kWrongPoints = -20;
  static constexpr double kFeedbackSeconds = 0.25;
  static constexpr double kMissSeconds = 2.0;  // long enough to read the right fact after a miss
  static constexpr double kBannerSeconds = 0.9;   // a streak banner held at its full size
  static constexpr double kPowerUpSeconds = 2.0;  // a power-up held at its full size

  // ---- Design ----
  Color CorrectColor{0.15f, 0.7f, 0.25f, 1};
  Color IncorrectColor{0.85f, 0.15f, 0.15f, 1};
  std::vector<Color> StreakColors;              // milestones 3, 5, 10, 15
  std::shared_ptr<Object> PositiveFeedback;     // effect after a right answer
  std::shared_ptr<Object> NegativeFeedback;     // effect after a wrong answer
  std::shared_ptr<Object> StreakBanner;         // a label whose scale grows
  std::shared_ptr<Object> PowerUp;              // the power-up object
  int PowerUpProbability = 10;                  // one problem in this many brings a power-up
  double FeedbackLifetime = 1.0;                // seconds a feedback effect stays on screen

  // ---- Wiring, handed over by the scene's builder ----
  // The timer may be gone: destroyed at game over (an answer after it is not judged), and
  // absent offline.
  Ref<LevelTimer> TimerRef;
  Ref<brontix::Score> ScoreRef;
  Ref<brontix::Lives> LivesRef;                 // none offline: no life is lost there
  Ref<brontix::Roar> RoarRef;
  Ref<Label> AdaptiveText;                      // the adaptive notice
  Ref<TakeTurns> BannerSpot;                    // where streak banners show, one at a time
  Ref<TakeTurns> PowerUpSpot;                   // where power-ups show, one at a time

  // ---- State ----
  RoutineHandle FadeRoutine;
  bool isOffline = false;
  bool isValidating = false;
  Label* ProblemText = nullptr;
  int A = 0;                              // the number shown first
  int B = 0;                              // the number shown second
  int C = 0;                              // the answer the player must type
  std::vector<std::optional<int>> D;      // the typed digits, one slot per digit of C; empty: none
  int ProbType = 1;                       // 1 times tables, 2 missing numbers, 3 division
  int Table = 0;
  int Streak = 0;
  Color ProblemColor{0.1f, 0.1f, 0.15f, 1};
  bool Correct = false;
  double QTime = 0;                       // when it was shown; once answered, seconds taken (0 if wrong)

  void Start() override;

  void SetupProblem(Color c, const std::string& font, int size);
  void InitialiseProblem();
  void TimesTables();
  void MissingNumbers();
  void DivisionFacts();
  int getAdaptiveSeed(int timesTable);
  void ClearAdaptiveText();
  void SetProblemText();
  // The problem answered right, with what the child typed after it: "7 × 7 = 49 · you wrote 50".
  std::string MissedText() const;
  void SetOffline() { isOffline = true; }

  void AcceptKeyPress(int a);
  void Clear();
  void Validate();
  Routine Feedback(bool feedback);
  Routine DoStreak(bool corr);
  Routine FadeIn();
  void PulseText();
  void DinoRoar(int a);
  void DoPowerUp();

  // The order of multipliers 1..12 from weakest to strongest for these counts: untried first,
  // then by truncated percentage right, ties by the smaller multiplier.
  static std::array<int, 12> WeakestOrder(const std::array<int, 12>& right,
                                          const std::array<int, 12>& wrong);
  // The product's multiplier and table (m, t) of the problem on show, whatever its kind.
  std::pair<int, int> Fact() const;

 private:
  Ref<Object> shownFeedback_;  // the tick or cross on show; the next one replaces it
  Label* Text();
  // Draws the table from the level's list; none when the list holds no table 1..12.
  std::optional<int> DrawTable();
  void NewSlots();
};

}  // namespace brontix
