// Play with one switch, as drawn: Space (or a tap anywhere) starts the focus ring moving on by
// itself every second, and the next press chooses what it rings. The ring reaches every
// control of the main menu; on the play screen it goes over the keypad's rows, then a row's
// keys, and answers a question (keyboard only, chosen too, leaves the keypad to the switch).
#include <filesystem>
#include <set>

#include "core/AccessArrangements.h"
#include "play/Problem.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

class SwitchPlayTest : public FrontFixture {
 protected:
  void SignIn(bool keyboardOnly = false) {
    h.gm.ConfigDir = configDir;
    AccessArrangements a;
    a.keyboardOnly = keyboardOnly;
    a.switchPlay = true;
    a.scanSeconds = 1;
    a.timePercent = 200;
    ASSERT_TRUE(AccessArrangements::Save(configDir, "SCAN0001", a));
    h.gm.SetUser("SCAN", std::string("SCAN0001"));
  }
  std::vector<Object*> Ringed() { return presenter.input().ScanRing(items); }
  void Switch() { presenter.KeyDown({KeyName::Space}); }
  // Steps until the ring holds exactly `want` (a row: `want` among others); false after 20 s.
  bool UntilRinged(const std::string& want, bool row) {
    for (int f = 0; f < 1200; ++f) {
      if (f % 10 == 0) Render();
      std::vector<Object*> ring = Ringed();
      bool has = std::any_of(ring.begin(), ring.end(), [&](Object* o) { return o->name == want; });
      if (has && (row ? ring.size() > 1 : ring.size() == 1)) return true;
      h.Frames(1);
    }
    return false;
  }
};

TEST_F(SwitchPlayTest, TheRingReachesEveryControlOfTheMainMenuOnItsOwn) {
  SignIn();
  h.Load("MainMenu");
  h.Frames(30);
  Render();
  std::set<std::string> all;
  for (Object* o : InputRouter::Focusable(items)) all.insert(o->name);
  ASSERT_GT(all.size(), 3u);
  EXPECT_TRUE(Ringed().empty()) << "the scan waits for the switch";
  Switch();
  std::set<std::string> reached;
  std::vector<std::string> order;
  bool drawn = false;
  // Two rounds: every stop once a second, the ring drawn round it.
  for (int f = 0; f < static_cast<int>(all.size()) * 2 * 60; f += 30) {
    Render();
    for (const DrawCommand& c : frame.commands)
      drawn = drawn || (c.kind == DrawCommand::Kind::Rect && c.color.r == Presenter::kRing.r &&
                        c.color.g == Presenter::kRing.g && c.color.b == Presenter::kRing.b);
    std::vector<Object*> ring = Ringed();
    ASSERT_EQ(ring.size(), 1u);
    if (order.empty() || order.back() != ring.front()->name) order.push_back(ring.front()->name);
    reached.insert(ring.front()->name);
    h.Frames(30);
  }
  EXPECT_EQ(reached, all);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(order.size(), all.size() * 2) << "a stop a second, round and round";
  EXPECT_EQ(h.Scene(), "MainMenu") << "the ring moving on chooses nothing";
}

TEST_F(SwitchPlayTest, RowsThenKeysAnswerAQuestionWithTheSwitchAlone) {
  // Keyboard only as well: the keypad stays, for the switch needs it.
  SignIn(true);
  LoadGame();
  h.Frames(1);
  h.Press("IntroPanel");
  auto* problem = h.Find("ProblemText")->Get<Problem>();
  ASSERT_TRUE(h.Until([&] { return !problem->D.empty() && !problem->isValidating; }, 1200));
  Render();
  Switch();
  const std::string answer = std::to_string(problem->C);
  for (size_t i = 0; i < answer.size(); ++i) {
    const std::string key = std::string("Key") + answer[i];
    ASSERT_TRUE(UntilRinged(key, true)) << "the ring never took the row of " << key;
    Switch();
    ASSERT_TRUE(UntilRinged(key, false)) << "the ring never took " << key;
    // The second digit with a tap, on whatever lies under the finger.
    if (i % 2 == 1) {
      presenter.PointerDown({100, 100});
      presenter.PointerUp({100, 100});
    } else {
      Switch();
    }
    h.Frames(1);
  }
  EXPECT_TRUE(problem->Correct) << h.Text("ProblemText");
}

}  // namespace
}  // namespace brontix
