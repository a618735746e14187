// The score display cycle and the score changes of the play screen.
#include "tests/play2/Play2Fixture.h"

namespace brontix {
namespace {

class ScoreTest : public Play2Fixture {
 protected:
  // "Score" with "ScoreText", and a top-score box with its text.
  void LoadScoreFixture() {
    LoadFixture([](Engine& e) {
      Object* score = e.Create("Score");
      e.Create("ScoreText", score)->Add<Label>("");
      auto* s = score->Add<Score>();
      Object* top = e.Create("TopScoreBox");
      e.Create("TopScoreText", top)->Add<Label>("");
      auto* box = top->Add<TopScoreBox>();
      Object* voice = e.Create("VoiceOver");
      voice->Add<SoundSource>();
      // Wired as the play screen's builder wires them.
      s->TopScoreRef = top->GetRef<TopScoreBox>();
      box->VoiceOver = voice->GetRef<SoundSource>();
    });
  }
  Score& score() { return *h.Find("Score")->Get<Score>(); }
};

TEST_F(ScoreTest, DisplayCyclesLevelScoreThenTotal) {
  h.gm.SetLevelParams(SharedLevel("Stego", 900));
  h.gm.Score = 1234;
  LoadScoreFixture();
  // The total first put in the label gives way at once to the level score.
  EXPECT_EQ(h.Text("ScoreText"), "0");
  std::vector<std::string> shown;
  for (int f = 0; f < 60 * 8; ++f) {
    if (shown.empty() || shown.back() != h.Text("ScoreText")) shown.push_back(h.Text("ScoreText"));
    h.Frames(1);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0", "TOTAL SCORE: 1234", "0"}));
}

TEST_F(ScoreTest, AChangeShowsTheNewLevelScoreAtOnceAndNeverGoesBelowZero) {
  h.gm.SetLevelParams(MakeLevel());
  h.gm.Score = 10;
  LoadScoreFixture();
  h.Seconds(4.5);
  ASSERT_EQ(h.Text("ScoreText"), "TOTAL SCORE: 10");
  score().AdjustScore(-20);
  EXPECT_EQ(h.gm.Score, 0);
  EXPECT_EQ(h.gm.LevelScore, 0);
  EXPECT_EQ(h.Text("ScoreText"), "0");
  score().AdjustScore(500);
  EXPECT_EQ(h.Text("ScoreText"), "500");
  // Only the newest cycle runs: the display starts over and nothing of an older one shows.
  std::vector<std::string> shown;
  std::vector<double> at;
  const double changed = h.engine.clock().time();
  for (int f = 0; f < 60 * 8; ++f) {
    h.Frames(1);
    if (shown.empty() || shown.back() != h.Text("ScoreText")) {
      shown.push_back(h.Text("ScoreText"));
      at.push_back(h.engine.clock().time() - changed);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"500", "TOTAL SCORE: 500", "500"}));
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[1], 4, 1e-6);
  EXPECT_NEAR(at[2], 6, 1e-6);
}

TEST_F(ScoreTest, ChangesRestartTheTopScoreBoxOnlyOnAPlayersLevel) {
  h.gm.SetLevelParams(SharedLevel("Stego", 900));
  LoadScoreFixture();
  h.Seconds(4.5);
  ASSERT_EQ(h.Text("TopScoreText"), "TOP SCORER:");
  score().AdjustScore(8);
  EXPECT_EQ(h.Text("TopScoreText"), "900");

  // The same box with the level now an official one: the score no longer restarts it.
  h.Seconds(4.5);
  ASSERT_EQ(h.Text("TopScoreText"), "TOP SCORER:");
  h.gm.CurrentLevel.userid = GameManager::kOfficialCreator;
  score().AdjustScore(8);
  EXPECT_EQ(h.Text("TopScoreText"), "TOP SCORER:");
}

TEST_F(ScoreTest, BonusPowerUpRestartsTheTopScoreBoxOnAPlayersLevel) {
  LoadLevel(SharedLevel("Stego", 400));
  StartPlay(7);
  // Put the box mid-way through its phrases when the time-out brings the next problem.
  h.Frames(330);
  box()->Recycle();
  NextProblemWithPowerUp(PowerUp::Bonus, 3);
  h.Frames(269);
  ASSERT_EQ(h.gm.LevelScore, 0);
  ASSERT_EQ(h.Text("TopScoreText"), "TOP SCORER:");
  int voice = sound("VoiceOver").plays;
  h.Frames(1);
  ASSERT_EQ(h.gm.LevelScore, 500);
  EXPECT_EQ(h.Text("ScoreText"), "500");
  // Restarted at its score step, which finds the player leading.
  EXPECT_EQ(h.Text("TopScoreText"), "500");
  EXPECT_EQ(sound("VoiceOver").plays, voice + 1);
}

TEST_F(ScoreTest, OnAnOfficialLevelTheBoxGoesAndABonusStillCounts) {
  LoadLevel(MakeLevel());
  EXPECT_EQ(h.Find("TopScoreBox"), nullptr);
  StartPlay(7);
  NextProblemWithPowerUp(PowerUp::Bonus, 3);
  ASSERT_TRUE(h.Until([&] { return h.gm.LevelScore == 500; }, 700));
  EXPECT_EQ(h.Text("ScoreText"), "500");
}

}  // namespace
}  // namespace brontix
