#pragma once
// The question on "ProblemText" in practice: one planned fact in one of its forms, drawn as on
// the play screen ("7 × 8 = _", "8 × _ = 56", "56 ÷ 8 = _"), filled from the keypad and judged
// when its slots are full. It scores nothing and takes no life; the practice decides what
// follows a judged answer.
#include <functional>
#include <optional>
#include <vector>

#include "core/facts/PracticePlan.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class Label;

class PracticeProblem : public Behaviour {
 public:
  // ---- Design ----
  Color ProblemColor{0.1f, 0.1f, 0.15f, 1};
  Color CorrectColor{0.0f, 0.45f, 0.7f, 1};
  Color AnswerColor{0.84f, 0.37f, 0.0f, 1};

  // Told of each judged answer: right or not, and the milliseconds it took.
  std::function<void(bool right, int ms)> onJudged;

  void Start() override;

  void Ask(const facts::PlannedQuestion& q);
  void AcceptKeyPress(int digit);
  void Clear();
  // The whole fact with its answer, after a miss.
  void ShowAnswer();

  // Seconds since the question came; 0 while none is open.
  double Elapsed() const;
  bool open() const { return open_; }
  const facts::PlannedQuestion& question() const { return question_; }
  int A = 0, B = 0, C = 0;
  std::vector<std::optional<int>> D;

 private:
  Label* Text();
  void Draw();
  void Validate();

  facts::PlannedQuestion question_;
  double askedAt_ = 0;
  bool open_ = false;
};

}  // namespace brontix
