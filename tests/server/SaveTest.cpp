// "/save" and "/stats": totals, the level curve, top scores, concurrency and
// durability.
#include <signal.h>

#include <thread>

#include "server/Levelling.h"
#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using SaveTest = ServerTest;

TEST_F(SaveTest, StatsAreMissingUntilTheFirstSave) {
  const std::string id = NewPlayer("ANNA");
  const Reply r = Post("/stats", {{"id", id}});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "Missing");
}

TEST_F(SaveTest, SaveAddsTheLevelScoreAndGridsIntoWhatIsHeld) {
  const std::string id = NewPlayer("ANNA");
  Grids g;
  g.corrects[2][6] = 1;       // 3 x 7, right once
  g.correcttimes[2][6] = 234;
  g.incorrects[11][11] = 2;   // 12 x 12, wrong twice
  SaveData first = Save(id, 60, "OFFICIAL1", 60, g);
  EXPECT_EQ(first.score, 60);
  EXPECT_EQ(first.level, 2);  // 50 points reach level 2
  EXPECT_EQ(first.stats.corrects.row3[6], 1);
  EXPECT_EQ(first.stats.correcttimes.row3[6], 234);
  EXPECT_EQ(first.stats.incorrects.row12[11], 2);

  // The posted total is not believed: the server adds the level score to its own.
  const SaveData second = Save(id, 999999, "OFFICIAL1", 4040, g);
  EXPECT_EQ(second.score, 4100);
  EXPECT_EQ(second.level, server::Levelling::LevelFor(4100));
  EXPECT_EQ(second.level, 10);
  EXPECT_EQ(second.stats.corrects.row3[6], 2);
  EXPECT_EQ(second.stats.correcttimes.row3[6], 468);
  EXPECT_EQ(second.stats.corrects.row1, std::vector<int>(12, 0));
  EXPECT_EQ(Read<Stats>(Post("/stats", {{"id", id}})), second.stats);

  const auto p = Read<Profile>(Post("/user", {{"id", id}}));
  EXPECT_EQ(p.score, 4100);
  EXPECT_EQ(p.rpglevel, 10);
  EXPECT_EQ(p.timePlayed, 25);  // two plays of 12.5 s
}

// A result whose reply was lost comes again with the same id: answered as the first time and
// counted once, even when the copies arrive together; another id, or another player's, counts.
TEST_F(SaveTest, AResultSentAgainWithItsIdCountsOnceAndIsAnsweredTheSame) {
  const std::string anna = NewPlayer("ANNA");
  const std::string ben = NewPlayer("BEN", "device-2");
  const std::string level = *AddLevel(ben).levelid;
  Grids g;
  g.corrects[2][6] = 3;
  g.correcttimes[2][6] = 600;  // six seconds for the three
  auto form = [&](const std::string& id, const std::string& resultid) {
    Fields f = SaveForm(id, 0, level, 30, "12.5", g);
    f.push_back({"resultid", resultid});
    return f;
  };
  const Reply first = Post("/save", form(anna, "5f0c6a52-61a4-4d5e-9b0e-3d2f7c1a8b90"));
  ASSERT_EQ(first.status, 200) << first.body;
  std::vector<std::thread> copies;
  std::vector<Reply> again(4);
  for (size_t i = 0; i < again.size(); ++i)
    copies.emplace_back([&, i] { again[i] = Post("/save", form(anna, "5f0c6a52-61a4-4d5e-9b0e-3d2f7c1a8b90")); });
  for (auto& t : copies) t.join();
  for (const Reply& r : again) {
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, first.body);
  }
  auto profile = Read<Profile>(Post("/user", {{"id", anna}}));
  EXPECT_EQ(profile.score, 30);
  EXPECT_EQ(profile.timePlayed, 12);
  EXPECT_EQ(Read<Stats>(Post("/stats", {{"id", anna}})).corrects.row3[6], 3);
  EXPECT_EQ(Read<Level>(Post("/level", {{"id", level}})).playcount, 1);

  EXPECT_EQ(Read<SaveData>(Post("/save", form(anna, "0d8e2f3a-5b6c-4d7e-8f90-a1b2c3d4e5f6"))).score, 60);
  EXPECT_EQ(Read<SaveData>(Post("/save", form(ben, "5f0c6a52-61a4-4d5e-9b0e-3d2f7c1a8b90"))).score, 30);
  EXPECT_EQ(Read<Level>(Post("/level", {{"id", level}})).playcount, 3);
  for (const char* bad : {"", "x123456789012345678901234567890123456789012345678901234567890abcd"})
    EXPECT_EQ(Post("/save", form(anna, bad)).status, 400) << bad;
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", anna}})).score, 60) << "a refused form changes nothing";
}

TEST_F(SaveTest, OfficialOrUnknownLevelGivesAnEmptyUpdatedLevel) {
  const std::string id = NewPlayer("ANNA");
  int total = 0;
  for (const char* level : {"OFFICIAL1", "", "XAWLNJIT"}) {
    const Reply r = Post("/save", SaveForm(id, 10, level, 10, "1", {}));
    const auto s = Read<SaveData>(r);
    EXPECT_EQ(s.updatedlevel, Level{}) << level;
    EXPECT_EQ(s.score, total += 10);
  }
}

TEST_F(SaveTest, SharedLevelCountsPlaysAndKeepsTheBestScore) {
  const std::string maker = NewPlayer("ANNA");
  const std::string ben = NewPlayer("BEN");
  const std::string cat = NewPlayer("CAT");
  const std::string level = *AddLevel(maker).levelid;

  SaveData s = Save(ben, 300, level, 120);
  EXPECT_EQ(s.updatedlevel.levelid, level);
  EXPECT_EQ(s.updatedlevel.playcount, 1);
  EXPECT_EQ(s.updatedlevel.topscore.name, "BENRAPTOR");
  EXPECT_EQ(s.updatedlevel.topscore.id, PublicId(ben));
  EXPECT_EQ(s.updatedlevel.topscore.score, 120);

  s = Save(cat, 50, level, 119);  // not better
  EXPECT_EQ(s.updatedlevel.playcount, 2);
  EXPECT_EQ(s.updatedlevel.topscore.id, PublicId(ben));

  s = Save(cat, 90, level, 121);
  EXPECT_EQ(s.updatedlevel.playcount, 3);
  EXPECT_EQ(s.updatedlevel.topscore.name, "CATRAPTOR");
  EXPECT_EQ(s.updatedlevel.topscore.score, 121);
  EXPECT_EQ(Read<Level>(Post("/level", {{"id", level}})), s.updatedlevel);
}

// A tie is no win: the earlier holder keeps the top score, and the later player's name never shows.
TEST_F(SaveTest, ATiedLevelScoreLeavesTheEarlierHolder) {
  const std::string maker = NewPlayer("ANNA");
  const std::string ben = NewPlayer("BEN");
  const std::string cat = NewPlayer("CAT");
  const std::string level = *AddLevel(maker).levelid;
  Save(ben, 300, level, 120);
  const SaveData s = Save(cat, 300, level, 120);
  EXPECT_EQ(s.updatedlevel.playcount, 2);
  EXPECT_EQ(s.updatedlevel.topscore.name, "BENRAPTOR");
  EXPECT_EQ(s.updatedlevel.topscore.id, PublicId(ben));
  EXPECT_EQ(s.updatedlevel.topscore.score, 120);
  EXPECT_EQ(Read<Level>(Post("/level", {{"id", level}})).topscore.id, PublicId(ben));
}

TEST_F(SaveTest, ZeroLevelScoreTakesNoTopScore) {
  const std::string maker = NewPlayer("ANNA");
  const std::string level = *AddLevel(maker).levelid;
  const SaveData s = Save(maker, 0, level, 0);
  EXPECT_FALSE(s.updatedlevel.topscore.name.has_value());
  EXPECT_EQ(s.updatedlevel.playcount, 1);
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.score, 0);
}

// The most a play can earn: each right answer its table, the streak bonuses
// (1800 per 15 in a row), and a 500-point power-up per right answer and per
// life plus one. One point more is refused and changes nothing.
TEST_F(SaveTest, ALevelScoreTheAnswersCannotHaveEarnedIsRefused) {
  const std::string maker = NewPlayer("ANNA");
  const std::string me = NewPlayer("BEN");
  const std::string level = *AddLevel(maker).levelid;  // 3 lives
  struct Case {
    int right;       // right answers, all on the 7 table
    int lives;       // of the level played; official levels count as 10
    const char* id;  // the level
  };
  int total = 0;
  for (const Case c : {Case{0, 3, "shared"}, Case{1, 3, "shared"}, Case{15, 3, "shared"}, Case{16, 10, "OFFICIAL1"}}) {
    Grids g;
    g.corrects[1][6] = c.right;
    g.correcttimes[1][6] = 50 * c.right;  // half a second each
    const int streak = c.right / 15 * 1800 + (c.right % 15 >= 3 ? 100 : 0);
    const int best = 7 * c.right + streak + 500 * (c.right + c.lives + 1);
    const std::string id = std::string(c.id) == "shared" ? level : c.id;
    const Reply over = Post("/save", SaveForm(me, 0, id, best + 1, "30", g));
    EXPECT_EQ(over.status, 400) << c.right;
    EXPECT_EQ(Read<Profile>(Post("/user", {{"id", me}})).score, total);
    const SaveData ok = Save(me, 0, id, best, g);
    EXPECT_EQ(ok.score, total += best) << c.right;
  }
  // Nothing of the refused saves was counted.
  EXPECT_EQ(Read<Level>(Post("/level", {{"id", level}})).playcount, 3);
}

// 200 saves at once, twenty for each of ten players: every grid cell and every second counts.
TEST_F(SaveTest, ConcurrentSavesLoseNothing) {
  // One test client stands for many devices here.
  Stop(SIGTERM);
  StartWith({"--max-connections-per-address", "1000"});
  constexpr int kPlayers = 10;
  constexpr int kSaves = 200;
  std::vector<std::string> ids;
  for (int p = 0; p < kPlayers; ++p) ids.push_back(NewPlayer("KID" + LettersFor(p)));
  const std::string level = *AddLevel(ids[0]).levelid;
  std::vector<std::thread> threads;
  std::vector<int> status(kSaves);
  for (int i = 0; i < kSaves; ++i)
    threads.emplace_back([&, i] {
      // Save i is player i % 10's k-th, k = i / 10: one right answer in a cell of its own
      // and k % 3 misses of 1 x 1, all within the play's 1.5 s.
      Grids g;
      g.corrects[i % 12][(i / 12) % 12] = 1;
      g.correcttimes[i % 12][(i / 12) % 12] = 50;
      g.incorrects[0][0] = i / 10 % 3;
      status[static_cast<size_t>(i)] = Post("/save", SaveForm(ids[i % kPlayers], i, level, 1, "1.5", g)).status;
    });
  for (auto& t : threads) t.join();
  for (int s : status) ASSERT_EQ(s, 200);

  int corrects = 0;
  for (int p = 0; p < kPlayers; ++p) {
    const auto stats = Read<Stats>(Post("/stats", {{"id", ids[p]}}));
    int mine = 0, times = 0;
    for (int k = 1; k <= 12; ++k) {
      for (int v : stats.corrects.Row(k)) mine += v;
      for (int v : stats.correcttimes.Row(k)) times += v;
    }
    EXPECT_EQ(mine, 20) << p;
    EXPECT_EQ(times, 20 * 50) << p;
    EXPECT_EQ(stats.incorrects.row1[0], 19) << p;  // 0 + 1 + 2 + 0 + ... over k = 0..19
    corrects += mine;
    const auto profile = Read<Profile>(Post("/user", {{"id", ids[p]}}));
    EXPECT_EQ(profile.timePlayed, 30) << p;
    EXPECT_EQ(profile.score, 20) << p;
  }
  EXPECT_EQ(corrects, kSaves);
  // 1 x 1 right in saves 0 and 144: players 0 and 4.
  EXPECT_EQ(Read<Stats>(Post("/stats", {{"id", ids[4]}})).corrects.row1[0], 1);
  EXPECT_EQ(Read<Level>(Post("/level", {{"id", level}})).playcount, kSaves);
}

TEST_F(SaveTest, AnsweredSaveSurvivesSigkill) {
  const std::string id = NewPlayer("ANNA");
  Grids g;
  g.corrects[6][7] = 5;
  g.correcttimes[6][7] = 1000;
  ASSERT_EQ(Save(id, 0, "OFFICIAL1", 777, g).score, 777);
  EXPECT_EQ(Stop(SIGKILL), 128 + SIGKILL);

  Start();
  const auto p = Read<Profile>(Post("/user", {{"id", id}}));
  EXPECT_EQ(p.score, 777);
  EXPECT_EQ(Read<Stats>(Post("/stats", {{"id", id}})).corrects.row7[7], 5);
}

}  // namespace
}  // namespace brontix::test
