/*
 * Runs scripts through a ScriptRunner and checks their exit code, their error text and what they
 * did to a game running inside the test harness. A script is first parsed into commands, then run
 * against a ScriptHost that supplies the engine, the presenter, frame steps, screenshots and a
 * clock. HarnessHost steps the harness directly and derives its clock from the frames stepped, so
 * timeouts do not depend on the machine's speed. The ScriptTest cases share one runner per test,
 * whose error stream accumulates and is cleared between runs that must fail. The ScriptParse cases
 * use a host that cannot run anything, and the last test checks how an answer is worked out from a
 * problem's text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "interface/ScriptHost.h"
#include "interface/ScriptRunner.h"
#include "interface/Layout.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Layouts.h"
#include "platform/SpriteShatter.h"
#include "play/Lives.h"
#include "play/PlayControls.h"
#include "play/Problem.h"
#include "tests/frontend/FrontFixture.h"
#include "ui/Circus.h"
#include "ui/Rotator.h"

namespace brontix {
namespace {

// The script's program without a process: the harness's game, frames stepped at once.
class HarnessHost : public ScriptHost {
 public:
  HarnessHost(Presenter& p, Harness& h) : p_(p), h_(h) {}
  Engine& engine() override { return h_.engine; }
  Presenter& presenter() override { return p_; }
  void StepFrame() override {
    h_.Frames(1);
    ++frames;
  }
  // Records the name and reports success without drawing or writing a file, so tests can check
  // which screenshots were asked for and in what order.
  bool Screenshot(const std::string& file, std::string* error) override {
    shots.push_back(file);
    (void)error;
    return true;
  }
  void SetNetwork(bool on) override { h_.device.online = on; }
  // Time passes only through StepFrame, at 60 frames a second: after 30 frames this returns 0.5. A
  // loop that waited on it without stepping frames would never end.
  double RealSeconds() override { return frames / 60.0; }
  int frames = 0;
  std::vector<std::string> shots;

 private:
  // Both are borrowed, so the presenter and the harness must outlive the host.
  Presenter& p_;
  Harness& h_;
};

// A runner with the game's verbs, as the program makes it.
ScriptRunner GameRunner(ScriptHost& host, std::ostream& out, std::ostream& err) {
  ScriptRunner r(host, out, err);
  // The verbs must be in place before Parse is called, since parsing refuses a command it does not
  // know.
  BrontixGame().AddScriptVerbs(r);
  return r;
}

// Parses with the game's verbs, with nothing to run them on.
std::optional<std::vector<ScriptRunner::Command>> Parse(const std::string& text, std::string* why) {
  // Parsing must not touch the game: either accessor aborts the test program if it is called. The
  // host and streams are local, but the commands are returned by value and so outlive them.
  struct NoHost : ScriptHost {
    Engine& engine() override { std::abort(); }
    Presenter& presenter() override { std::abort(); }
    void StepFrame() override {}
    bool Screenshot(const std::string&, std::string*) override { return false; }
    void SetNetwork(bool) override {}
    double RealSeconds() override { return 0; }
  } host;
  std::ostringstream out, err;
  return GameRunner(host, out, err).Parse(text, why);
}

class ScriptTest : public FrontFixture {
 protected:
  // The host and the two streams must stay declared above the runner. Members are initialised in
  // declaration order, and the runner's initialiser takes all three.
  HarnessHost host{presenter, h};
  std::ostringstream out, err;

  int Run(const std::string& text) {
    std::string why;
    auto commands = runner.Parse(text, &why);
    EXPECT_TRUE(commands) << why;
    // A script that does not parse gives -1, which stays distinct from the runner's own 0 for
    // success and 1 for a failed command.
    if (!commands) return -1;
    return runner.Run(*commands);
  }

  ScriptRunner runner = GameRunner(host, out, err);
};

TEST_F(ScriptTest, PlaysALevelFromTheIntroToGameOver) {
  LoadGame();
  // No extra life from a power-up, so that five wrong answers end it.
  h.Find("ProblemText")->Get<Problem>()->PowerUpProbability = 1 << 30;
  // A solve fails when no problem is open, so the waits between solves give the next one time to
  // come. The game over panel is checked as still hidden after the fourth wrong answer, which pins
  // the end to the fifth.
  const char* script = R"(# the first official level, played by script
until-shown IntroPanel 5
expect LevelNameText First Steps by Brontix
screenshot intro.png
press IntroPanel
until-shown KeyC 5
wait 1.5
expect-hidden IntroPanel
solve
wait 0.5
expect ScoreText 10
solve
wait 0.5
expect ScoreText 12
solve wrong
wait 0.5
solve wrong
wait 0.5
solve wrong
wait 0.5
solve wrong
wait 0.5
expect-hidden GameOverPanel
solve wrong
until-shown GameOverPanel 5
expect GameOverText Game Over!
expect-scene Game
screenshot over.png
)";
  EXPECT_EQ(Run(script), 0) << err.str();
  EXPECT_EQ(host.shots, (std::vector<std::string>{"intro.png", "over.png"}));
  // The table is indexed by each factor less one, so 9 by 10 is counted at [8][9] and 2 by 2 at
  // [1][1]. The two right solves add up to 2.
  EXPECT_EQ(h.gm.Corrects[9 - 1][10 - 1] + h.gm.Corrects[2 - 1][2 - 1], 2);
}

TEST_F(ScriptTest, WrongAnswersUntilGameOverOutlastAnExtraLife) {
  // A copy, so changing its lives leaves the official list as it was. The parameters are set
  // before the scene loads.
  Level level = h.gm.OfficialLevels.levels.at(0);
  level.lives = 3;
  h.gm.SetLevelParams(level);
  h.Load("Game");
  h.Find("ProblemText")->Get<Problem>()->PowerUpProbability = 1 << 30;
  ASSERT_TRUE(h.Press("IntroPanel"));
  ASSERT_TRUE(h.Until([&] { return h.Text("ProblemText").find('_') != std::string::npos; }, 300));
  // What a power-up would give: the three lives of the level no longer end it.
  h.Find("Lives")->Get<Lives>()->AddLife();
  // Three lives and the added one make four wrong answers. The script gives no count itself: the
  // verb goes on answering until TapText shows, within 20 seconds.
  EXPECT_EQ(Run("solve-wrong-until TapText 20\nexpect GameOverText Game Over!\n"), 0) << err.str();
  EXPECT_NE(out.str().find(": 4 wrong answers until TapText"), std::string::npos) << out.str();
  int wrong = 0;
  for (auto& row : h.gm.Incorrects) for (int n : row) wrong += n;
  EXPECT_EQ(wrong, 4);

  // Without an end in sight it gives up after its time.
  err.str("");
  // The name matches no object, so only the time limit can end this run.
  EXPECT_EQ(Run("solve-wrong-until NoSuchThing 0.5\n"), 1);
  EXPECT_NE(err.str().find("NoSuchThing not shown after 0.5 s"), std::string::npos) << err.str();
}

TEST_F(ScriptTest, FirstFailedExpectSaysWhatItSawAndStops) {
  LoadGame();
  // The screenshot on the second line is there to prove that nothing runs after a failed expect.
  EXPECT_EQ(Run("expect LevelNameText Somewhere Else\nscreenshot never.png\n"), 1);
  EXPECT_NE(err.str().find("line 1"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("\"First Steps by Brontix\""), std::string::npos) << err.str();
  EXPECT_TRUE(host.shots.empty());
}

TEST_F(ScriptTest, FailuresOfPressesAndWaits) {
  LoadGame();
  struct Case {
    const char* script;
    const char* said;
  } cases[] = {
      {"press NoSuchThing", "no shown object NoSuchThing"},
      {"press ProblemText", "has no button"},
      {"press GameOverPanel", "no shown object"},  // hidden
      {"press-label Nothing Says This", "no shown, pressable button"},
      {"until-shown GameOverPanel 0.5", "not shown after"},
      {"until-scene MainMenu 0.2", "not loaded after"},
      {"expect-shown GameOverPanel", "is hidden"},
      {"expect-hidden IntroPanel", "is shown"},
      {"expect-scene MainMenu", "not loaded"},
      {"type ProblemText 12", "no shown text input"},
      {"solve", "no open problem"},  // the keypad has brought none yet
      {"until-text IntroPanel 0.2 Not what it says", "after 0.2 s, expected \"Not what it says\""},
      {"until-text NoSuchThing 0.2 Anything", "(no object)"},
  };
  // The cases share one loaded game and none dismisses the intro, so it is still shown and no
  // problem is open when the later ones run. The error stream is emptied each time so that an
  // earlier message cannot satisfy a later case.
  for (const Case& c : cases) {
    err.str("");
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_NE(err.str().find(c.said), std::string::npos) << c.script << ": " << err.str();
  }
}

TEST_F(ScriptTest, PressLabelFindsTheButtonByTheTextUnderIt) {
  LoadGame();
  EXPECT_EQ(Run("press IntroPanel\nuntil-shown KeyC 5\nwait 1.5\npress-label 2\n"), 0) << err.str();
  EXPECT_NE(h.Text("ProblemText").find("2"), std::string::npos);
  std::string before = h.Text("ProblemText");
  EXPECT_EQ(Run("press-label C\n"), 0) << err.str();
  // A typed digit lands straight after the equals sign, so the absence of "= 2" shows that the C
  // key cleared it.
  EXPECT_EQ(h.Text("ProblemText").find("= 2"), std::string::npos) << h.Text("ProblemText") << " was " << before;
}

TEST_F(ScriptTest, PressesDoNotReachKeysUnderThePauseMenu) {
  LoadGame();
  ASSERT_EQ(Run("press IntroPanel\nuntil-shown KeyC 5\nwait 1.5\npress PauseButton\n"), 0) << err.str();
  const std::string before = h.Text("ProblemText");
  // Three ways to the keypad, by object name, by label and by solving, must each be refused while
  // the menu covers it, and leave the problem's text unchanged.
  for (const char* script : {"press Key4", "press-label 4", "solve"}) {
    err.str("");
    EXPECT_EQ(Run(script), 1) << script;
    EXPECT_NE(err.str().find("a tap could not reach"), std::string::npos) << script << ": " << err.str();
    EXPECT_EQ(h.Text("ProblemText"), before) << script << " typed through the menu";
  }
  // The menu's own buttons are on top and take the press.
  EXPECT_EQ(Run("press ResumeButton\nwait 0.5\npress Key4\n"), 0) << err.str();
  EXPECT_NE(h.Text("ProblemText"), before);
}

TEST_F(ScriptTest, ScrollMovesAListAndStopsAtItsEnds) {
  Object* view = h.engine.Create("List");
  view->rect.Place(0, 0, 0, 0, 1000, 1000);
  view->Add<ScrollView>();
  Object* content = h.engine.Create("Content", view);
  content->rect.anchorMin = {0, 1};
  content->rect.anchorMax = {1, 1};
  content->rect.pivot = {0.5f, 1};
  content->rect.sizeDelta = {0, 3000};
  // The content hangs from the top of the view and is 3000 high. RectOf gives its lower edge, so
  // adding the height gives the top edge: 1000 at rest, and 3000 when the content's bottom meets
  // the view's bottom at 0.
  auto top = [&] { return Layout::RectOf(h.engine, *content).y + 3000; };
  ASSERT_FLOAT_EQ(top(), 1000);
  EXPECT_EQ(Run("scroll List 500\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(top(), 1500);  // on down the list: the content moves up
  EXPECT_EQ(Run("scroll List -200\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(top(), 1300);
  EXPECT_EQ(Run("scroll List 99999\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(top(), 3000);  // the bottom of the list, no further
  // A mouse wheel turned up over the list brings it back up, a step a notch.
  Render();
  // Two notches up lower the content's top edge by two wheel steps from its limit of 3000.
  presenter.Wheel({500, 500}, 2);
  EXPECT_FLOAT_EQ(top(), 3000 - 2 * Presenter::kWheelStep);
  presenter.Wheel({1500, 500}, 2);  // beside it: nothing scrolls
  EXPECT_FLOAT_EQ(top(), 3000 - 2 * Presenter::kWheelStep);
  err.str("");
  // The scroll view is on the parent. The verb wants the scrolling object itself and does not
  // search upwards from its content.
  EXPECT_EQ(Run("scroll Content 10\n"), 1);
  EXPECT_NE(err.str().find("does not scroll"), std::string::npos) << err.str();
}

TEST_F(ScriptTest, AHoldThatEndsWhatIsHeldGoesOn) {
  // As a player row unlinked by holding it: gone before the finger lifts.
  Object* row = h.engine.Create("Doomed");
  row->Add<Button>();
  auto* events = row->Add<PointerEvents>();
  int ups = 0;
  // The handler destroys the object in the middle of its own press, so the rest of the hold must
  // manage without it and deliver no release.
  events->onDown.push_back([this, row] { h.engine.Destroy(row); });
  events->onUp.push_back([&ups] { ++ups; });
  EXPECT_EQ(Run("hold Doomed 0.5\nframes 1\n"), 0) << err.str();
  EXPECT_EQ(h.Find("Doomed"), nullptr);
  EXPECT_EQ(ups, 0);
}

// The pointer verbs feed the engine's pointer state as a finger and a mouse would: a drag
// turns what a Rotator turns (right: the negative way), its touching down is a tap that
// shatters a Circus sprite, and a secondary tap mends it.
TEST_F(ScriptTest, DragTurnsAndTapSecondaryMends) {
  Object* target = h.engine.Create("Target");
  target->rect.Place(0.5f, 0.5f, 0, 0, 800, 800);
  target->Add<Image>("art/ui/egg");
  target->Add<SpriteShatter>();
  auto* circus = target->Add<Circus>();
  h.engine.Create("Turner")->Add<Rotator>()->m_objecttorotate = target->ref();
  h.Frames(1);
  auto turn = [&] {
    const Quat q = target->transform.rotation;
    // The angle about the vertical axis in degrees, from the quaternion's y and w. The factor is
    // 180 divided by pi, and the formula holds for a turn about that axis alone.
    return 2 * std::atan2(q.y, q.w) * 57.2957795f;
  };
  EXPECT_EQ(Run("drag Target 300\n"), 0) << err.str();
  const float right = turn();
  // Twenty frames at 60 a second and 200 degrees a second come to about 67 degrees, so the bound
  // of 30 leaves room for frames lost at either end of the drag.
  EXPECT_LT(right, -30.0f);  // twenty frames of turning at 200 degrees a second
  EXPECT_TRUE(h.engine.pointer.touches.empty());  // the finger is lifted
  EXPECT_TRUE(circus->shattered);
  EXPECT_EQ(Run("drag Target -300\n"), 0) << err.str();
  EXPECT_NEAR(turn(), 0, 0.5f);  // back the other way as far
  EXPECT_EQ(Run("tap-secondary\n"), 0) << err.str();
  EXPECT_FALSE(circus->shattered);
  EXPECT_FALSE(target->Get<SpriteShatter>()->shattered());
  err.str("");
  EXPECT_EQ(Run("drag Nowhere 10\n"), 1);
  EXPECT_NE(err.str().find("no shown object Nowhere"), std::string::npos) << err.str();
}

TEST_F(ScriptTest, WaitCountsFramesAndNetworkSwitches) {
  EXPECT_EQ(Run("wait 0.25\nframes 3\nnetwork off\n"), 0);
  // A quarter of a second is 15 frames, and 3 more make 18. Switching the network steps none.
  EXPECT_EQ(host.frames, 18);
  EXPECT_FALSE(h.device.online);
  EXPECT_EQ(Run("network on\n"), 0);
  EXPECT_TRUE(h.device.online);
}

// Each message is matched in part. The second case shows that comment lines count towards the line
// number.
TEST(ScriptParse, RejectsBadLinesWithTheirNumber) {
  struct Case {
    const char* script;
    const char* said;
  } cases[] = {
      {"jump Key1", "line 1: unknown command \"jump\""},
      {"# fine\nwait", "line 2: wait needs a number"},
      {"wait -1", "wait needs a number"},
      {"wait soon", "wait needs a number"},
      {"frames 1.5", "whole number"},
      {"until-scene Game", "needs NAME SECONDS"},
      {"until-text Label", "needs NAME SECONDS TEXT"},
      {"until-text Label soon ON", "needs NAME SECONDS TEXT"},
      {"press", "needs one NAME"},
      {"press A B", "needs one NAME"},
      {"network maybe", "on or off"},
      {"solve right", "only \"wrong\""},
      {"solve-wrong-until GameOverPanel", "needs NAME SECONDS"},
      {"dump now", "takes nothing"},
      {"screenshot", "needs text"},
      {"expect", "needs NAME TEXT"},
      {"drag Dino", "needs NAME and a number"},
      {"drag Dino far", "needs NAME and a number"},
      {"tap-secondary Logo", "takes nothing"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Parse(c.script, &why)) << c.script;
    EXPECT_NE(why.find(c.said), std::string::npos) << c.script << ": " << why;
  }
}

// A wait of 86400 seconds and a count of 5184000 frames are the same length at 60 frames a second,
// and both are accepted. The value 1e308 is a valid double, but multiplied by 60 it would overflow
// to infinity.
TEST(ScriptParse, HugeCountsAndWaitsAreRefusedAndAByteOrderMarkIsSkipped) {
  struct Case {
    const char* script;
    const char* said;  // empty: it parses
  } cases[] = {
      {"frames 99999999999999999999", "at most"},
      {"wait 1e308", "at most"},
      {"hold Key1 1e308", "at most"},
      {"wait 86400", ""},
      {"frames 5184000", ""},
      {"until-shown Far 1e308", ""},  // a long deadline is only a deadline
      {"\xEF\xBB\xBFwait 1\nframes 2", ""},
      {"scroll List down", "needs NAME and a number"},
      {"print now playing", ""},
  };
  for (const Case& c : cases) {
    std::string why;
    auto parsed = Parse(c.script, &why);
    if (*c.said) {
      EXPECT_FALSE(parsed) << c.script;
      EXPECT_NE(why.find(c.said), std::string::npos) << c.script << ": " << why;
    } else {
      EXPECT_TRUE(parsed) << c.script << ": " << why;
    }
  }
  std::string why;
  auto bom = Parse("\xEF\xBB\xBFwait 1\n", &why);
  ASSERT_TRUE(bom) << why;
  // The verb must come out without the mark's three bytes stuck to its front, or it would be an
  // unknown command.
  EXPECT_EQ(bom->front().verb, "wait");
}

TEST(ScriptParse, TextKeepsItsSpacesAndQuotesMayHoldNothing) {
  std::string why;
  auto cs = Parse(
      "  expect Title   Hello there, you  \nexpect Empty \"\"\nwait 1 # a comment\n"
      "press-label \"Play \"\nsolve wrong\n",
      &why);
  ASSERT_TRUE(cs) << why;
  ASSERT_EQ(cs->size(), 5u);
  // Blanks before the verb, between name and text, and at the line's end are dropped, while those
  // inside the text stay. Quotes keep a trailing blank, as in "Play " below, and let a text be
  // empty.
  EXPECT_EQ((*cs)[0].args, (std::vector<std::string>{"Title", "Hello there, you"}));
  EXPECT_EQ((*cs)[1].args, (std::vector<std::string>{"Empty", ""}));
  EXPECT_EQ((*cs)[2].args, (std::vector<std::string>{"1"}));
  EXPECT_EQ((*cs)[3].args, (std::vector<std::string>{"Play "}));
  EXPECT_EQ((*cs)[4].line, 5);
}

// The answer is the missing number, and only when the whole text is a problem with open slots. A
// wrong answer is one more than the right one, or one less when that would need another digit: 56
// gives 57, but 99 gives 98 because 100 does not fit two slots.
TEST(ScriptAnswer, ReadsTheProblemOnShow) {
  struct Case {
    const char* text;
    bool wrong;
    std::optional<std::string> answer;
  } cases[] = {
      {"7 x 8 = __", false, "56"},
      {"7 \u00D7 8 = __", false, "56"},
      {"7 \u00D7 _ = 56", true, "9"},
      {"7 x 8 = __", true, "57"},
      {"3 x 3 = _", true, "8"},   // 10 would not fit the one slot
      {"9 x 11 = __", true, "98"},
      {"7 x _ = 56", false, "8"},
      {"12 x __ = 144", false, "12"},
      {"56 \xC3\xB7 7 = _", false, "8"},
      {"1 x 1 = _", false, "1"},
      {"7 x 8 = 56", false, std::nullopt},  // complete: being judged
      {"", false, std::nullopt},
      {"Game Over!", false, std::nullopt},
      {"7 x _ = 56 extra", false, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayControls::AnswerFor(c.text, c.wrong), c.answer) << c.text;
}

}  // namespace
}  // namespace brontix
