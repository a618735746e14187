#pragma once
// The tables check (scene "TablesCheck"): three practice questions, a "Ready?" page, then the 25
// scored questions, each on show for 6 s with a 3 s pause before the next, with no feedback,
// lives, score or pause. The keypad's go key or Enter hands an answer in early; when the time
// runs out what is typed counts. The child's access arrangements change the look and the pace.
#include <string>
#include <vector>

#include "core/AccessArrangements.h"
#include "core/Records.h"
#include "platform/Behaviour.h"
#include "play/TablesCheckForm.h"

namespace brontix {

class ReadAloud;

class TablesCheck : public Behaviour {
 public:
  enum class Phase { Keypad, Asking, Pause, Ready, Done };
  static constexpr size_t kMaxDigits = 3;
  static constexpr float kCountdownWidth = 1200;  // the countdown bar, full

  // ---- Design ----
  std::string TickClip = "sounds/tick";

  // ---- State ----
  TablesCheckForm form;
  AccessArrangements access;
  Phase phase = Phase::Keypad;
  bool practising = true;
  int index = 0;      // the question within the practice or the scored list
  std::string typed;  // the answer box
  int frames = 0;     // frames the question or the pause has been on show
  // Every scored answer so far with its time: what the results page, the server and the
  // player's statistics are given.
  std::vector<CheckItem> answers;

  void Start() override;
  void Update() override;

  // ---- Keypad and buttons ----
  void AcceptKeyPress(int digit);
  void Clear();
  void Go();
  void StartCheck();
  void Next();
  void AskLeave();
  void Leave();
  void Stay();

  const CheckQuestion& Current() const;
  // The question as shown: "6 × 7 = ".
  static std::string QuestionText(const CheckQuestion& q);
  // The whole attempt, ready to keep: a fresh check id, now, the answers and the score.
  CheckRecord Result() const;

 private:
  void Ask();
  void Submit();
  void ShowPause();
  void Finish();
  void ApplyLook();
  void ShowCountdown();
  void ApplyKeyLook();
  Routine RevealGoKey();
  // Reads each question aloud when the child has that arrangement.
  ReadAloud* Voice();
};

}  // namespace brontix
