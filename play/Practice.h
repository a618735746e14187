#pragma once
// Calm practice (scene "Practice"): a session of about 24 questions planned from the player's
// fact states, on the play screen's keypad. No lives, no score, no shrinking timer: a gentle
// bar fills over the player's fluency time and nothing is lost when it is full. A miss shows
// the right answer for a moment and the fact comes back a few questions later; a fact that
// becomes fluent says so ("You learned 6 × 7!"). The end shows what was practised.
#include <memory>
#include <optional>

#include "platform/Catalogue.h"
#include "core/facts/PracticeSession.h"
#include "platform/Behaviour.h"

namespace brontix {

class GameManager;

class PracticeProblem;

class Practice : public Behaviour {
 public:
  static constexpr const char* kScene = "Practice";
  static constexpr double kRightSeconds = 0.5;
  static constexpr double kAnswerSeconds = 2;
  static constexpr double kLearnedSeconds = 2.5;
  static constexpr double kKeypadDelay = 0.5;
  // How long the first plan waits for the server's states before using the device's.
  static constexpr double kSyncWaitSeconds = 5;
  static constexpr float kBarWidth = 1900;
  static constexpr const char* kFluentMeaning = N_("Fluent: fast and right on days at least 3 days apart.");

  void Start() override;
  void Update() override;

  // The texts of the learned notice and of the summary.
  static std::string LearnedText(int fact, const GameManager* gm = nullptr);
  static std::string FluentText(int fluent, const GameManager* gm = nullptr);

  // Ends the session now (the stop button) and shows the summary.
  void Finish();
  void Done();

  const facts::PracticeSession* session() const { return session_ ? &*session_ : nullptr; }

 private:
  Routine Begin();
  Routine AfterAnswer(bool right, int ms);
  Routine ShowLearned(int fact);
  void Next();
  PracticeProblem* Problem() const;

  std::optional<facts::PracticeSession> session_;
  bool finished_ = false;
  RoutineHandle learned_;
};

}  // namespace brontix
