#pragma once
// One key of the keypad: shows the level's key skin and its label, and passes presses on to
// the problem (or the tables check) once the keypad has revealed it.
#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Object.h"

namespace brontix {

class PracticeProblem;
class Problem;
class TablesCheck;

class CalcKey : public Copyable<CalcKey, Behaviour> {
 public:
  static constexpr int kDelete = 12;
  static constexpr int kGo = 13;  // hands the answer in (the tables check)

  // ---- Design ----
  Color CColor{0.85f, 0.2f, 0.2f, 1};  // the "C" of the delete key

  // ---- State ----
  Ref<Problem> ProblemRef;  // handed over by the keypad that makes the key
  Ref<PracticeProblem> PracticeRef;  // on the practice screen, instead
  Ref<TablesCheck> CheckRef;  // or the tables check it types into
  int KeyValue = -1;     // 0..9 a digit, 12 the delete key, -1 none
  bool KeyActive = false;  // revealed: pressable, in the ring and named for a screen reader

  void Start() override;
  void SetKey(int a);
  void SetDelete();
  void SetGo();
  void SetActive();
  void Click();

  // The key skin for a level's `keys` value: beyond the last skin the last one, below 0 the first.
  static int SkinIndex(int keys, int skinCount);
};

}  // namespace brontix
