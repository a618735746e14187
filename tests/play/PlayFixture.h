#pragma once
// A play screen under test: a level set, the scene "Game" loaded, and helpers that script the
// random draws of each problem and type answers on the keypad.
#include <gtest/gtest.h>

#include <string>

#include "play/CalcKey.h"
#include "play/Calculator.h"
#include "play/PlayScenes.h"
#include "play/Problem.h"
#include "tests/harness/Harness.h"

namespace brontix {

class PlayFixture : public ::testing::Test {
 protected:
  Harness h;

  PlayFixture() { RegisterPlayScenes(h.engine); }

  static Level MakeLevel(int kind, std::vector<int> tables, int lives = 5) {
    Level l;
    l.levelname = "Dino Dash";
    l.playername = "Rex";
    l.leveldescription = "Eights and friends";
    l.problemtypes = kind;
    l.timestables = std::move(tables);
    l.lives = lives;
    l.problemtime = 10;
    l.userid = GameManager::kOfficialCreator;
    return l;
  }

  void LoadLevel(const Level& level) {
    h.gm.SetLevelParams(level);
    h.Load("Game");
    problem().PowerUpProbability = 1000;  // the roll is scripted where it matters
  }

  Problem& problem() { return *h.Find("ProblemText")->Get<Problem>(); }
  Calculator& calculator() { return *h.Find("CalculatorPanel")->Get<Calculator>(); }
  CalcKey& key(const std::string& name) { return *h.Find(name)->Get<CalcKey>(); }

  // Draws of one problem of a single-kind level with one table and no statistics:
  // power-up roll (1: none), table index, multiplier.
  void NextProblem(int m, int tableIndex = 0) { h.random.Ints(1, tableIndex, m); }
  // The same for a mixed level: the kind (1..3) is drawn after the roll.
  void NextMixed(int kind, int m, int tableIndex = 0) { h.random.Ints(1, kind - 1, tableIndex, m); }

  // Taps the intro panel away and waits for the keypad to bring the first problem.
  void StartPlay(int firstM) {
    NextProblem(firstM);
    ASSERT_TRUE(h.Press("IntroPanel"));
    ASSERT_TRUE(h.Until([&] { return !problem().D.empty(); }, 120));
  }

  // Presses the digit keys of an answer.
  void Type(const std::string& digits) {
    for (char c : digits) ASSERT_TRUE(h.Press(std::string("Key") + c));
  }

  // Waits out the judged answer's feedback (longer after a miss) so the next problem is on show.
  void AfterFeedback() { h.Seconds(problem().Correct ? Problem::kFeedbackSeconds : Problem::kMissSeconds); }

  const Grid& corrects() { return h.gm.Corrects; }
  const Grid& incorrects() { return h.gm.Incorrects; }
};

}  // namespace brontix
