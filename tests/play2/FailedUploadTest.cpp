// Leaving a level: when the result upload fails the result is kept and the main menu comes
// anyway; when it succeeds, a tap before the main menu comes starts nothing more.
#include "core/Outbox.h"
#include "platform/Button.h"
#include "play/LevelRecap.h"
#include "play/PauseMenu.h"
#include "tests/play2/Play2Fixture.h"

namespace brontix {
namespace {

// Every transfer succeeds on the next poll with an empty JSON object (a reply that applies).
class SavingHttp : public HttpClient {
 public:
  std::shared_ptr<Transfer> Post(const std::string&, const Form&) override { return Queue(); }
  std::shared_ptr<Transfer> Get(const std::string&) override { return Queue(); }
  void Poll() override {
    for (auto& t : pending_) {
      t->status = 200;
      t->body = "{}";
      t->done = true;
    }
    pending_.clear();
  }

 private:
  std::shared_ptr<Transfer> Queue() {
    pending_.push_back(std::make_shared<Transfer>());
    return pending_.back();
  }
  std::vector<std::shared_ptr<Transfer>> pending_;
};

class LeavingTest : public Play2Fixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // Brings the level to the point where the button leaves it.
  void ReachLeaving() {
    const std::string& button = GetParam();
    if (button == "GameOverPanel") {
      LoadLevel(MakeLevel(1, 10));
      StartPlay(7);
      lives().InterruptGameOver();
      ASSERT_TRUE(h.Until([&] { return h.Shown("TapText"); }, 400));
    } else if (button == "QuitButton") {
      LoadLevel(MakeLevel(1, 10));
      StartPlay(7);
      timer()->Pause();
      h.engine.clock().SetTimeScale(0);
      h.LoadOnTop(PauseMenu::kScene);
    } else {
      h.gm.Score = 50;
      h.gm.LevelScore = 20;
      LoadFixture([](Engine& e) {
        Object* panel = e.Create("RecapPanel");
        panel->Add<Button>();
        e.Create("SummaryText", panel)->Add<Label>("");
        Object* wrap = e.Create("InteractWrapper", panel);
        e.Create("ExitButton", wrap)->Add<Button>();
        panel->Add<LevelRecap>();
      });
      h.Find("RecapPanel")->Get<LevelRecap>()->Skip();
    }
  }
  bool Press() { return h.Press(GetParam()); }
  bool Saved() { return h.engine.log().Contains("Save reply: {}"); }
};

// A failed save strands nobody: the result is kept for later and the player is on the main
// menu, whichever way the level was left.
TEST_P(LeavingTest, AFailedSaveIsKeptAndLeadsToTheMainMenu) {
  ReachLeaving();
  ASSERT_TRUE(Press());
  Press();     // while the first is under way: nothing more
  h.Frames(5); // no network: the save fails
  EXPECT_EQ(uploads("MainMenu"), 1);
  ASSERT_TRUE(h.engine.log().Contains("could not be saved"));
  EXPECT_EQ(h.Scene(), "MainMenu");
  EXPECT_EQ(Outbox::Of(h.engine)->entries().size(), 1u);
  EXPECT_EQ(h.engine.clock().timeScale(), 1.0f);
}

TEST_P(LeavingTest, ASavedResultTakesNoSecondTapBeforeTheMainMenu) {
  h.engine.SetHttp(std::make_unique<SavingHttp>());
  ReachLeaving();
  ASSERT_TRUE(Press());
  ASSERT_TRUE(h.Until([&] { return Saved(); }, 10));
  // The reply is applied and the main menu is on its way: a tap now must not send it again.
  Press();
  h.Frames(3);
  EXPECT_EQ(h.Scene(), "MainMenu");
  EXPECT_EQ(uploads("MainMenu"), 1);
}

INSTANTIATE_TEST_SUITE_P(GameOverPauseMenuAndRecap, LeavingTest,
                         ::testing::Values("GameOverPanel", "QuitButton", "ExitButton"));

}  // namespace
}  // namespace brontix
