#pragma once
// The play screen under test for the timer, lives, score, power-ups, top-score box and dressing:
// a level set, the scene "Game" loaded, problems scripted and answers typed on the keypad; and
// small scenes of a test's own for behaviours that need only a few named objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "play/GameDinosaur.h"
#include "play/GameTheme.h"
#include "play/LevelTimer.h"
#include "play/LevelUpScene.h"
#include "play/Lives.h"
#include "play/PauseMenuScene.h"
#include "play/PlayScenes.h"
#include "play/PowerUp.h"
#include "play/Problem.h"
#include "play/Score.h"
#include "play/TopScoreBox.h"
#include "tests/harness/Harness.h"

namespace brontix {

class Play2Fixture : public ::testing::Test {
 protected:
  Harness h;

  Play2Fixture() {
    RegisterPlayScenes(h.engine);
    RegisterPauseMenuScene(h.engine);
    RegisterLevelUpScene(h.engine);
    h.engine.RegisterScene("MainMenu", [](Engine& e) { e.Create("MainMenuStandIn"); });
  }

  static Level MakeLevel(int lives = 3, int problemtime = 10, bool official = true) {
    Level l;
    l.levelname = "Dino Dash";
    l.playername = "Rex";
    l.problemtypes = 1;
    l.timestables = {8};
    l.lives = lives;
    l.problemtime = problemtime;
    l.userid = official ? std::string(GameManager::kOfficialCreator) : std::string("PLAYER01");
    return l;
  }
  static Level SharedLevel(const std::string& holder, int best, int lives = 3) {
    Level l = MakeLevel(lives, 10, false);
    l.topscore.name = holder;
    l.topscore.score = best;
    return l;
  }

  void LoadLevel(const Level& level) {
    h.gm.SetLevelParams(level);
    h.Load("Game");
    Dress();
    problem().PowerUpProbability = 1000;  // rolls are scripted where a power-up matters
  }

  // Design pieces the "Game" builder may not carry yet; added as the builder would.
  void Dress() {
    Engine& e = h.engine;
    if (Object* top = e.Find("TopScoreBox"); top && !top->Get<TopScoreBox>()) top->Add<TopScoreBox>();
    if (!problem().PowerUp) problem().PowerUp = PowerUp::MakeTemplate(e);
    if (Object* d = e.Find("Dinosaur"); d && !d->Get<GameDinosaur>()) d->Add<GameDinosaur>();
    if (Object* bg = e.Find("Background"); bg && !e.FindComponent<GameTheme>()) bg->Add<GameTheme>();
    h.Frames(1);
  }

  // A scene of the test's own, built by the given function and started.
  void LoadFixture(std::function<void(Engine&)> build) {
    h.engine.RegisterScene("Fixture", std::move(build));
    h.Load("Fixture");
  }

  Problem& problem() { return *h.Find("ProblemText")->Get<Problem>(); }
  LevelTimer* timer() {
    Object* o = h.Find("ProgressContainer");
    return o ? o->Get<LevelTimer>() : nullptr;
  }
  Lives& lives() { return *h.Find("Lives")->Get<Lives>(); }
  TopScoreBox* box() {
    Object* o = h.Find("TopScoreBox");
    return o ? o->Get<TopScoreBox>() : nullptr;
  }
  float barWidth() { return h.Find("ProgressBar")->rect.sizeDelta.x; }
  Color barColor() { return h.Find("ProgressBar")->Get<Image>()->color; }
  int icons() { return static_cast<int>(lives().LifeArray.size()); }
  SoundSource& sound(const std::string& name) { return *h.Find(name)->Get<SoundSource>(); }
  int uploads(const std::string& next) {
    int n = 0;
    for (auto& line : h.engine.log().lines())
      if (line == "StateUpload " + next) ++n;
    return n;
  }

  // Draws of one problem: power-up roll (1: none), table index, multiplier.
  void NextProblem(int m) { h.random.Ints(1, 0, m); }
  // The same with a power-up of the given kind before it.
  void NextProblemWithPowerUp(int kind, int m) { h.random.Ints(0, kind, 0, m); }

  // Taps the intro panel away and waits for the first problem (m x 8).
  void StartPlay(int m) {
    NextProblem(m);
    current_ = m;
    ASSERT_TRUE(h.Press("IntroPanel"));
    ASSERT_TRUE(h.Until([&] { return !problem().D.empty(); }, 120));
  }
  void Type(const std::string& digits) {
    for (char c : digits) ASSERT_TRUE(h.Press(std::string("Key") + c));
  }
  // Answers the problem on show rightly; the next one will be next x 8.
  void AnswerRight(int next) {
    NextProblem(next);
    Type(std::to_string(current_ * 8));
    current_ = next;
  }
  // Answers wrongly (roar 6); the next one, if the level goes on, will be next x 8.
  void AnswerWrong(int next, bool levelGoesOn = true) {
    h.random.Ints(6);
    if (levelGoesOn) NextProblem(next);
    Type(std::to_string(current_ * 8 + 1));
    if (levelGoesOn) current_ = next;
  }
  // Waits out the judged answer's feedback (longer after a miss) so the next problem is on show.
  void AfterFeedback() { h.Seconds(problem().Correct ? Problem::kFeedbackSeconds : Problem::kMissSeconds); }

  int current_ = 0;
};

}  // namespace brontix
