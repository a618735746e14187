/*
 * Drives the game state inside a test harness and pins down its rules for scores, answer grids,
 * level settings, level lists, skins, the dinosaur and its own lifetime in the engine. A fresh
 * harness is built for each test, so changes to the state do not carry over. A level reaches play
 * through SetLevelParams, which brings its values into range, makes it CurrentLevel and clears the
 * level's score and grids. The order of calls therefore matters: what AdjustScore added before it
 * survives in Score but not in LevelScore, and what UpdatePerformance recorded is gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameManager.h"
#include "platform/Media.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

struct GameState : ::testing::Test {
  Harness h;
  // This refers to an object inside h. Members are built in the order they are declared, so h has
  // to stay above it.
  GameManager& gm = h.gm;
};

TEST_F(GameState, AdjustScoreClampsTheTwoSumsSeparately) {
  struct Case { int score, levelScore, adj, wantScore, wantLevel; };
  // In the second case 100 - 20 = 80, while the level's 0 - 20 stops at 0. The total still loses
  // the full 20 even though the level had nothing to lose. In the first case both sums stop at 0.
  for (Case c : {Case{30, 10, -50, 0, 0}, Case{100, 0, -20, 80, 0}, Case{0, 0, 5, 5, 5},
                 Case{7, 3, 4, 11, 7}}) {
    gm.Score = c.score;
    gm.LevelScore = c.levelScore;
    gm.AdjustScore(c.adj);
    EXPECT_EQ(gm.Score, c.wantScore) << c.score << " " << c.adj;
    EXPECT_EQ(gm.LevelScore, c.wantLevel) << c.levelScore << " " << c.adj;
  }
}

TEST_F(GameState, UpdatePerformanceRecordsOneCellAndTruncatesTimes) {
  // Factors count from 1 and the grid from 0, so 3 × 7 lands in [2][6]. Times are kept in whole
  // hundredths of a second, cut and not rounded: 2.349 s gives 234, and 0.999 s below gives 99.
  gm.UpdatePerformance(true, 2.349f, 3, 7);
  EXPECT_EQ(gm.Corrects[2][6], 1);
  EXPECT_EQ(gm.CorrectTimes[2][6], 234);
  gm.UpdatePerformance(true, 0.999f, 1, 1);
  EXPECT_EQ(gm.CorrectTimes[0][0], 99);
  gm.UpdatePerformance(false, 5.0f, 12, 12);
  EXPECT_EQ(gm.Incorrects[11][11], 1);
  // A wrong answer raises its own grid and leaves the time of that cell untouched.
  EXPECT_EQ(gm.CorrectTimes[11][11], 0);
  // Adding up the whole grid shows that no other cell was changed along the way.
  int total = 0;
  for (auto& row : gm.Incorrects)
    for (int v : row) total += v;
  EXPECT_EQ(total, 1);
}

TEST_F(GameState, UpdatePerformanceIgnoresFactorsOutsideTheGrid) {
  // Each of the first four pairs has one factor just outside 1 to 12, on either side. A factor of
  // 0 would give index -1 and 13 would give 12, both outside the array.
  for (auto [a, b] : {std::pair{0, 5}, {13, 5}, {5, 0}, {5, 13}, {-1, -1}})
    gm.UpdatePerformance(true, 1.0f, a, b);
  for (auto& row : gm.Corrects)
    for (int v : row) EXPECT_EQ(v, 0);
}

TEST_F(GameState, SetLevelParamsDiscardsTheLevelScoreAndGrids) {
  gm.UpdatePerformance(true, 1.0f, 2, 2);
  gm.UpdatePerformance(false, 1.0f, 2, 2);
  // The 40 goes to both sums, so the checks below can show that a new level clears one and keeps
  // the other.
  gm.AdjustScore(40);
  Level next;
  next.levelname = "Next";
  gm.SetLevelParams(next);
  EXPECT_EQ(gm.LevelScore, 0);
  EXPECT_EQ(gm.Score, 40);
  EXPECT_EQ(gm.Corrects[1][1], 0);
  EXPECT_EQ(gm.Incorrects[1][1], 0);
  EXPECT_EQ(gm.CurrentLevel.levelname, std::optional<std::string>("Next"));
}

// Whatever a level claims, play is built from what the editor can make.
TEST_F(GameState, SetLevelParamsBoundsEveryFieldPlayIsBuiltFrom) {
  // The first row is in range and must pass unchanged. In the second the large numbers come down
  // to the upper limits, and the tables lose 0, 13, -1 and the repeated 3, leaving {3, 12}. In the
  // third the numbers rise to the lower limits: 1 life, 0 for the time, 1 for the types. With no
  // usable table left, as with {} or {13}, all twelve are put in, so play has something to ask.
  struct Case {
    int lives, time, types, theme, calc, keys;
    std::vector<int> tables;
    int wantLives, wantTime, wantTypes, wantTheme, wantCalc, wantKeys;
    std::vector<int> wantTables;
  } cases[] = {
      {3, 10, 2, 1, 2, 3, {3, 7}, 3, 10, 2, 1, 2, 3, {3, 7}},
      {2147483647, 2147483647, 99, 99, 99, 99, {0, 3, 3, 13, -1, 12}, 10, 45, 4, 5, 3, 3, {3, 12}},
      {0, -5, 0, -1, -1, -1, {}, 1, 0, 1, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {-100000, 7, 4, 5, 3, 0, {13}, 1, 7, 4, 5, 3, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : cases) {
    Level l;
    l.levelname = "Sums";
    l.lives = c.lives;
    l.problemtime = c.time;
    l.problemtypes = c.types;
    l.theme = c.theme;
    l.calc = c.calc;
    l.keys = c.keys;
    l.timestables = c.tables;
    gm.SetLevelParams(l);
    const Level& got = gm.CurrentLevel;
    EXPECT_EQ(got.lives, c.wantLives) << c.lives;
    EXPECT_EQ(got.problemtime, c.wantTime) << c.time;
    EXPECT_EQ(got.problemtypes, c.wantTypes);
    EXPECT_EQ(got.theme, c.wantTheme);
    EXPECT_EQ(got.calc, c.wantCalc);
    EXPECT_EQ(got.keys, c.wantKeys);
    EXPECT_EQ(got.timestables, c.wantTables);
    EXPECT_EQ(got.levelname, "Sums");
  }
}

TEST_F(GameState, LikeableOnlyForSharedLevelsNotYetLiked) {
  // Likes list public ids: the secret code in a list is not the player's like.
  gm.UserID = "SECRETAB";
  gm.PublicID = "ABCDEFGH";
  Level official;
  official.userid = "XAWLNJIT";
  gm.SetLevelParams(official);
  EXPECT_FALSE(gm.Likeable());
  Level shared;
  shared.userid = "QWERTYUI";
  // The list already holds this player's UserID, and the level must still be likeable because the
  // PublicID is what counts.
  shared.likeslist = {"ZZZZZZZZ", "SECRETAB"};
  gm.SetLevelParams(shared);
  EXPECT_TRUE(gm.Likeable());
  shared.likeslist.push_back("ABCDEFGH");
  // The level was changed after it was handed over, so it is handed over again before asking.
  gm.SetLevelParams(shared);
  EXPECT_FALSE(gm.Likeable());
}

TEST_F(GameState, PopulateLevelsAppendsPagesForUserAndReplacesOfficial) {
  Levels page;
  for (int i = 0; i < 10; ++i) {
    Level l;
    l.levelid = std::to_string(i);
    page.levels.push_back(l);
  }
  gm.PopulateLevels(page, "USER");
  // The second page differs from the first in its opening id. Finding "again" at index 10 shows
  // that the page was added after the first ten, and the ids 1 to 9 that come twice are both kept.
  page.levels[0].levelid = "again";
  gm.PopulateLevels(page, "USER");
  ASSERT_EQ(gm.UserLevels.levels.size(), 20u);
  EXPECT_EQ(gm.UserLevels.levels[10].levelid, std::optional<std::string>("again"));
  EXPECT_EQ(gm.UserLevels.levels[11].levelid, std::optional<std::string>("1"));
  gm.ResetLevels();
  EXPECT_TRUE(gm.UserLevels.levels.empty());
  gm.PopulateLevels(page, "OFFICIAL");
  // The official list was filled at start-up, so a size of exactly 10 means that the old entries
  // were replaced.
  EXPECT_EQ(gm.OfficialLevels.levels.size(), 10u);
}

TEST_F(GameState, SkinLookUpsTakeTheNearestEntryOutsideTheTables) {
  int last = static_cast<int>(gm.Keys.size()) - 1;
  // An index past the end takes the last entry and a negative one takes the first, so a bad skin
  // number still gives something to draw.
  EXPECT_EQ(gm.GetKey(last + 5).Background, gm.Keys.back());
  EXPECT_EQ(gm.GetKey(-3).Background, gm.Keys.front());
  EXPECT_EQ(gm.GetCalc(99).ContainerBackground, gm.CalculatorBackgrounds.back());
  EXPECT_EQ(gm.GetTheme(1).Name, gm.ThemeNames[1]);
}

TEST_F(GameState, GetFlagFallsBackToGB) {
  EXPECT_EQ(gm.GetFlag("GB"), gm.Flags.at("GB"));
  // A code without a flag and no code at all are treated alike.
  EXPECT_EQ(gm.GetFlag("Q9"), gm.Flags.at("GB"));
  EXPECT_EQ(gm.GetFlag(std::nullopt), gm.Flags.at("GB"));
}

TEST_F(GameState, GetDinosaurTurnsAndScalesByType) {
  // Types 1 and 2 have scales of their own and the others share 1.1. The turn is the same for all
  // five.
  for (auto [type, scale] : {std::pair{0, 1.1f}, {1, 1.7f}, {2, 2.0f}, {3, 1.1f}, {4, 1.1f}}) {
    gm.DinoType = type;
    Object* dino = gm.GetDinosaur();
    ASSERT_NE(dino, nullptr);
    EXPECT_FLOAT_EQ(dino->transform.scale.x, scale) << type;
    EXPECT_FLOAT_EQ(dino->transform.scale.z, scale) << type;
    EXPECT_NEAR(dino->transform.rotation.AngleDegrees(), 126.87f, 0.01f);
  }
}

TEST_F(GameState, ColorDinosaurTintsEveryShownPartAndKeepsColourOnBadText) {
  gm.DinoType = 0;
  Object* copy = h.engine.Instantiate(*gm.GetDinosaur());
  // This part hangs below the body, so the colouring has to go down through the children and not
  // stop at the first level.
  Object* deep = h.engine.Create("Tail", copy->FindChild("Body"));
  deep->Add<MeshPart>("tail");
  gm.DinoColor = "FF0000";
  gm.ColorDinosaur(copy);
  EXPECT_EQ(copy->FindChild("Body")->Get<MeshPart>()->materialColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(deep->Get<MeshPart>()->materialColor, (Color{1, 0, 0, 1}));
  // Text that is no colour leaves the parts as they were, here still red, and does not fall back
  // to a default.
  gm.DinoColor = "not a colour";
  gm.ColorDinosaur(copy);
  EXPECT_EQ(deep->Get<MeshPart>()->materialColor, (Color{1, 0, 0, 1}));
}

TEST_F(GameState, InstanceFindsTheOneGameStateOfItsEngine) {
  EXPECT_EQ(GameManager::Instance(h.engine), &gm);
  // Two engines are alive at once. The last lookup shows that the second has not taken the first
  // one's place, as it would with a single pointer for the whole process.
  Harness other;
  EXPECT_EQ(GameManager::Instance(other.engine), &other.gm);
  EXPECT_EQ(GameManager::Instance(h.engine), &gm);
}

TEST_F(GameState, AGameStateThatWasDestroyedIsNotFoundAgain) {
  ASSERT_EQ(GameManager::Instance(h.engine), &gm);
  // After the next frame gm refers to an object that is gone, so from there on the test asks the
  // engine and no longer touches gm.
  h.engine.Destroy(&gm.owner());
  h.Frames(1);
  EXPECT_EQ(GameManager::Instance(h.engine), nullptr);
  EXPECT_FALSE(h.engine.gameState);
}

TEST_F(GameState, CheckNetworkFollowsTheDevice) {
  h.device.online = false;
  gm.CheckNetwork();
  EXPECT_FALSE(gm.IsConnected);
  h.device.online = true;
  gm.CheckNetwork();
  EXPECT_TRUE(gm.IsConnected);
}

TEST_F(GameState, StartUpReadsTheOfficialLevelsAndSurvivesSceneLoads) {
  EXPECT_FALSE(gm.OfficialLevels.levels.empty());
  EXPECT_TRUE(h.engine.log().Contains("GameManager Initialised..."));
  EXPECT_EQ(h.engine.clock().targetFrameRate(), 60);
  // The new scene creates nothing, so a game state found after loading it must be the one that was
  // carried over.
  h.engine.RegisterScene("Elsewhere", [](Engine&) {});
  h.Load("Elsewhere");
  EXPECT_EQ(GameManager::Instance(h.engine), &gm);
}

TEST_F(GameState, FormWithKeyHoldsOnlyTheKey) {
  Form f = gm.FormWithKey();
  ASSERT_EQ(f.fields.size(), 1u);
  // A count of one makes sure that nothing about the player goes along unless a caller adds it.
  EXPECT_EQ(f.fields[0].first, "apikey");
  EXPECT_EQ(f.fields[0].second, gm.apiKey);
}

}  // namespace
}  // namespace brontix
