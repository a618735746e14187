// The recap panel: the count-up, Skip, and leaving through the result upload.
#include "play/LevelRecap.h"
#include "platform/Button.h"
#include "tests/play2/Play2Fixture.h"

namespace brontix {
namespace {

// Builds a small recap scene by hand, with the scores already in the game manager, and steps it
// frame by frame. The summary shows the level score for a second, then counts the total up, and
// the wrapper holding the exit button appears at the end. Skip jumps to that end state, while Exit
// and Retry are checked through the upload lines they leave in the engine log.
class LevelRecapTest : public Play2Fixture {
 protected:
  // The total already includes the level score, so 130 with 30 starts the count at 100. Both are
  // set before loading, since the opening text is read straight after it.
  void LoadRecap(int total, int levelScore) {
    h.gm.Score = total;
    h.gm.LevelScore = levelScore;
    LoadFixture([](Engine& e) {
      Object* panel = e.Create("RecapPanel");
      panel->Add<Button>();
      e.Create("SummaryText", panel)->Add<Label>("");
      Object* wrap = e.Create("InteractWrapper", panel);
      e.Create("ExitButton", wrap)->Add<Button>();
      panel->Add<LevelRecap>();
    });
  }
  LevelRecap& recap() { return *h.Find("RecapPanel")->Get<LevelRecap>(); }
};

TEST_F(LevelRecapTest, CountsTheTotalUpFromItsOldValueThenShowsTheButtons) {
  LoadRecap(130, 30);
  EXPECT_EQ(h.Text("SummaryText"), "Level Score: 30");
  EXPECT_FALSE(h.Shown("InteractWrapper"));
  h.Seconds(1);
  EXPECT_EQ(h.Text("SummaryText"), "Total Score: 100");
  std::vector<int> totals;
  // The limit of 200 readings ends the loop if the buttons never appear.
  while (!h.Shown("InteractWrapper") && totals.size() < 200) {
    std::string t = h.Text("SummaryText");
    totals.push_back(std::stoi(t.substr(std::string("Total Score: ").size())));
    h.Frames(1);
  }
  // 100 to 130 inclusive makes 31 readings, so the final total is seen once with the buttons still
  // hidden.
  ASSERT_EQ(totals.size(), 31u);  // one point a frame
  for (size_t i = 0; i < totals.size(); ++i) EXPECT_EQ(totals[i], 100 + static_cast<int>(i));
  EXPECT_EQ(h.Text("SummaryText"), "Total Score: 130");
}

TEST_F(LevelRecapTest, LevelScoreZeroShowsTheUnchangedTotalThenTheButtons) {
  LoadRecap(75, 0);
  EXPECT_EQ(h.Text("SummaryText"), "Level Score: 0");
  h.Seconds(1);
  EXPECT_EQ(h.Text("SummaryText"), "Total Score: 75");
  h.Frames(2);
  EXPECT_TRUE(h.Shown("InteractWrapper"));
  EXPECT_EQ(h.Text("SummaryText"), "Total Score: 75");
}

TEST_F(LevelRecapTest, SkipJumpsToTheFinalTotal) {
  LoadRecap(1000, 400);
  // This is 0.2 s into a count from 600 to 1000, far from its end.
  h.Seconds(1.2);
  ASSERT_TRUE(h.Press("RecapPanel"));
  EXPECT_EQ(h.Text("SummaryText"), "Total Score: 1000");
  EXPECT_TRUE(h.Shown("InteractWrapper"));
  // Further frames show that the skipped count does not resume and overwrite the total.
  h.Frames(30);
  EXPECT_EQ(h.Text("SummaryText"), "Total Score: 1000");
}

TEST_F(LevelRecapTest, ExitAndRetryUploadOnceAFrameLater) {
  LoadRecap(130, 30);
  recap().Skip();
  ASSERT_TRUE(h.Press("ExitButton"));
  ASSERT_TRUE(h.Press("ExitButton"));
  // Exit was chosen first, so this Retry must not add or replace an upload: MainMenu ends with one
  // and Game with none.
  recap().Retry();
  EXPECT_EQ(uploads("MainMenu"), 0);
  h.Frames(1);
  EXPECT_EQ(uploads("MainMenu"), 1);
  h.Frames(2);
  EXPECT_EQ(uploads("MainMenu"), 1);
  EXPECT_EQ(uploads("Game"), 0);
}

TEST_F(LevelRecapTest, RetryPlaysTheLevelAgain) {
  LoadRecap(130, 30);
  recap().Retry();
  h.Frames(1);
  EXPECT_EQ(uploads("Game"), 1);
}

}  // namespace
}  // namespace brontix
