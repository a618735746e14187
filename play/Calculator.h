#pragma once
// The keypad on "CalculatorPanel": makes its twelve keys (1-9, an empty cell, 0, "C"), sizes
// the grid, reveals the keys one by one and then asks for the first problem.
#include <memory>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

struct AccessArrangements;

class PracticeProblem;

class Problem;
class SoundSource;
class TablesCheck;

class Calculator : public Behaviour {
 public:
  static constexpr int kEmptyCell = 9;
  static constexpr int kZeroKey = 10;
  static constexpr int kDeleteKey = 11;
  static constexpr double kRevealSeconds = 0.1;

  // ---- Design ----
  std::shared_ptr<Object> KeyTemplate;  // image, button, CalcKey and a "CalcButtonText" label
  int nKeys = 12;

  // ---- Wiring, handed over by the scene's builder ----
  Ref<Problem> ProblemRef;              // asked for the first problem; the keys type into it
  Ref<PracticeProblem> PracticeRef;     // on the practice screen the keys type into this instead
  Ref<TablesCheck> CheckRef;            // the tables check, which asks its own questions
  Ref<SoundSource> MusicRef;            // "GameMusic"

  // ---- State ----
  std::vector<Ref<Object>> Keys;        // in creation order, laid out row by row
  Object* Container = nullptr;          // "CalculatorPanel", the object this is on

  void Start() override;
  // For a child who plays with the keyboard only: the keypad is neither drawn, tapped nor in
  // the focus ring, but the keyboard's digits, Backspace and Enter still reach its keys.
  static void HideForKeyboard(Object& pad);
  // Keyboard only hides the keypad, unless the child plays with a switch, whose scan needs it.
  static bool HiddenFor(const AccessArrangements& a);
  // Lays out and reveals the keypad; only the first call counts.
  void Initialise();
  void FixGrid();
  Routine InitialiseKeypad();

  bool initialised() const { return initialised_; }
  // Every key is revealed.
  bool ready() const { return ready_; }

 private:
  bool initialised_ = false;
  bool ready_ = false;
};

}  // namespace brontix
