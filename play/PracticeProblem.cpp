/*
 * Holds one question from Ask to its judging. Ask turns the planned fact into A, B and the answer
 * C and opens empty slots in D; key presses fill them, and the one that fills the last slot closes
 * the question and reports through onJudged. While open_ is false, keys and Clear are ignored.
 */
#include "play/PracticeProblem.h"

#include <string>

#include "core/facts/FactBook.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "play/ReadAloud.h"

namespace brontix {

using facts::FactBook;
using QForm = facts::Form;

void PracticeProblem::Start() {
  if (Label* l = Text()) l->text = "";
}

Label* PracticeProblem::Text() { return owner().Get<Label>(); }

void PracticeProblem::Ask(const facts::PlannedQuestion& q) {
  question_ = q;
  const int m = FactBook::M(q.fact), t = FactBook::T(q.fact);
  // For m = 7 and t = 8 the forms are "7 × 8 = __" with C = 56, "8 × _ = 56" with C = 7, and "56 ÷
  // 8 = _" with C = 7.
  switch (q.form) {
    case QForm::Product:
      A = m, B = t, C = m * t;
      break;
    case QForm::Missing:
      A = t, B = m * t, C = m;
      break;
    case QForm::Division:
      A = m * t, B = t, C = m;
      break;
  }
  D.assign(std::to_string(C).size(), std::nullopt);
  askedAt_ = engine().clock().time();
  open_ = true;
  if (Label* l = Text()) l->color = ProblemColor;
  Draw();
  if (auto* voice = engine().FindComponent<ReadAloud>()) {
    using F = ReadAloud::Form;
    voice->SayQuestion(q.form == QForm::Missing ? F::Missing : q.form == QForm::Division ? F::Division : F::Product,
                       A, B);
  }
}

void PracticeProblem::Draw() {
  Label* l = Text();
  if (!l) return;
  std::string slots;
  for (const auto& d : D) slots += d ? std::to_string(*d) : "_";
  const std::string a = std::to_string(A), b = std::to_string(B);
  switch (question_.form) {
    case QForm::Product:
      l->text = a + " \u00D7 " + b + " = " + slots;
      break;
    case QForm::Missing:
      l->text = a + " \u00D7 " + slots + " = " + b;
      break;
    case QForm::Division:
      l->text = a + " \u00F7 " + b + " = " + slots;
      break;
  }
}

void PracticeProblem::AcceptKeyPress(int digit) {
  if (!open_) return;
  for (auto& d : D) {
    if (!d) {
      d = digit;
      if (auto* voice = engine().FindComponent<ReadAloud>()) voice->Typed(D);
      Draw();
      Validate();
      return;
    }
  }
}

void PracticeProblem::Clear() {
  if (!open_) return;
  D.assign(D.size(), std::nullopt);
  Draw();
}

void PracticeProblem::Validate() {
  // Typing 5 and then 6 builds 5, then 5 * 10 + 6 = 56; an empty slot ends the check unjudged.
  int value = 0;
  for (const auto& d : D) {
    if (!d) return;
    value = value * 10 + *d;
  }
  // Must be read before open_ falls, because Elapsed gives 0 for a closed question. Adding 0.5
  // rounds to the nearest millisecond.
  const int ms = static_cast<int>(Elapsed() * 1000 + 0.5);
  open_ = false;
  const bool right = value == C;
  if (right)
    if (Label* l = Text()) l->color = CorrectColor;
  if (auto* voice = engine().FindComponent<ReadAloud>()) voice->SayResult(right, C);
  if (onJudged) onJudged(right, ms);
}

void PracticeProblem::ShowAnswer() {
  // Fills the slots with the digits of C and leaves open_ alone, so after a miss the keys stay
  // shut.
  D.clear();
  for (char c : std::to_string(C)) D.push_back(c - '0');
  Draw();
  if (Label* l = Text()) l->color = AnswerColor;
}

double PracticeProblem::Elapsed() const { return open_ ? engine().clock().time() - askedAt_ : 0; }

}  // namespace brontix
