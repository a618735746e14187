/*
 * Drives the upload of a finished play from SaveState to the point where the server's reply has
 * changed the game. The fixture sets up a player at level 5 with 300 points on a shared level, and
 * Save steps the two frames that a round trip over loopback takes. One group of tests reads the
 * recorded form, and another scripts a reply and checks level, score, toasts and scene. The rest
 * make the save fail and follow the result into the Outbox, through its later sending and into its
 * file on disk.
 */
#include "core/ResultUpload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/Outbox.h"
#include "core/RecordReader.h"
#include "core/Uuid.h"
#include "core/Settings.h"
#include "platform/Engine.h"
#include "platform/http/CurlHttpClient.h"
#include "tests/net/NetGame.h"

namespace brontix {
namespace {

using test::NetGame;

// Splits at "&" and keeps what stands before each "=", in the order sent. The body may be split
// before decoding because an "&" inside a value travels as %26. For "a=1&b=2", at goes 0, 4, 8 and
// the names are a and b.
std::vector<std::string> FieldNames(const std::string& body) {
  std::vector<std::string> names;
  size_t at = 0;
  // With <= rather than <, a body ending in "&" gives one more, empty name, so a stray separator
  // fails the comparison instead of going unseen.
  while (at <= body.size()) {
    size_t end = body.find('&', at);
    if (end == std::string::npos) end = body.size();
    names.push_back(body.substr(at, body.find('=', at) - at));
    at = end + 1;
  }
  return names;
}

// Its creator is not the official one, so the reply's updatedlevel takes the place of this level
// and a like can be offered.
Level SharedLevel() {
  Level l;
  l.levelid = "LVL42";
  l.userid = "CREATOR1";
  l.levelname = "Sevens";
  l.timestables = {7};
  return l;
}

// The creator id is what marks a level as official. A test builds a second copy to compare with,
// so the values must stay fixed.
Level OfficialLevel() {
  Level l;
  l.levelid = "OFF1";
  l.userid = GameManager::kOfficialCreator;
  l.lives = 3;
  l.problemtime = 10;
  l.problemtypes = 1;
  l.timestables = {2};
  return l;
}

// Builds a reply that reads as a full record. The likes argument is pasted in as raw JSON, so it
// must be an array with its own quotes and brackets. Playcount 9 and row1 are values the game does
// not hold beforehand, which shows that they came from the server.
std::string Reply(int level, int score, const std::string& likes = "[]") {
  return R"({"level":)" + std::to_string(level) + R"(,"score":)" + std::to_string(score) +
         R"(,"updatedlevel":{"levelid":"LVL42","userid":"CREATOR1","playcount":9,"likeslist":)" + likes +
         R"(},"stats":{"corrects":{"row1":[1,2]},"incorrects":{},"correcttimes":{}}})";
}

class Upload : public ::testing::Test {
 protected:
  // Level 5 and score 300 are the baselines that later expectations count from. UserID is what the
  // form sends as id, while PublicID is what the server lists among a level's likes, so the two
  // differ on purpose. Game is loaded last and is the current scene when a save starts.
  Upload() {
    gm.SetUser("REX RANNOSAURUS REX", "ABCDEFGH");
    gm.PublicID = "PUBLICID";
    gm.SetLevelParams(SharedLevel());
    gm.RPGLevel = 5;
    gm.Score = 300;
    h.Load("MainMenu");
    h.Load("Game");
  }
  // Starts the upload and steps until the reply has been applied (the frame after).
  void Save(const std::string& next = "MainMenu") {
    // The first frame carries the request and the second applies the reply. Tests of a failed save
    // step one frame more before they look at the menu.
    gm.SaveState(next);
    h.Frames(2);
  }
  std::vector<std::string> Toasts() const {
    std::vector<std::string> out;
    for (auto& t : gm.toastQueue) out.push_back(t.ToastText);
    return out;
  }
  // net must stay declared before h and gm: members are initialised in this order, and both
  // references point into it.
  NetGame net;
  Harness& h = net.h;
  GameManager& gm = net.h.gm;
};

TEST_F(Upload, SendsTheFortyFourFieldsAfterTheKeyInOrder) {
  // One answer fills a cell in two grids: factor 3 is row 2 and table 7 is column 6, both counted
  // from zero. The time is kept in hundredths and cut, not rounded, so 2.349 s becomes 234.
  gm.UpdatePerformance(true, 2.349f, 3, 7);
  // Raises the total and the level's own score together: 300 becomes 307 and 0 becomes 7.
  gm.AdjustScore(7);
  // Moves the start of play back 12.5 seconds from the current clock, so the elapsed time is known
  // without stepping frames.
  gm.LevelPlayTime = static_cast<float>(h.engine.clock().time()) - 12.5f;
  Save();

  auto saves = net.server.To("/save");
  ASSERT_EQ(saves.size(), 1u);
  std::vector<std::string> want = {"apikey", "id", "name", "score", "levelid", "levelcreator", "levelscore",
                                   "playtime", "timestamp"};
  // The three grids alternate factor by factor: corrects0, incorrects0, correcttimes0, corrects1
  // and so on. Nine leading names, 36 rows and resultid make 46.
  for (int i = 0; i < 12; ++i)
    for (const char* p : {"corrects", "incorrects", "correcttimes"}) want.push_back(p + std::to_string(i));
  want.push_back("resultid");
  EXPECT_EQ(FieldNames(saves[0].body), want);
  ASSERT_EQ(want.size(), 46u);

  const auto& r = saves[0];
  EXPECT_EQ(net.Param(r, "apikey"), "BRONTIXDEV");
  EXPECT_EQ(net.Param(r, "id"), "ABCDEFGH");
  EXPECT_EQ(net.Param(r, "name"), "REX RANNOSAURUS REX");
  EXPECT_EQ(net.Param(r, "score"), "307");
  EXPECT_EQ(net.Param(r, "levelid"), "LVL42");
  EXPECT_EQ(net.Param(r, "levelcreator"), "CREATOR1");
  EXPECT_EQ(net.Param(r, "levelscore"), "7");
  EXPECT_EQ(net.Param(r, "playtime"), "12.5");
  EXPECT_EQ(net.Param(r, "timestamp"), std::to_string(h.wall.now));
  // The id is new for each result, so only its form is checked here. That it stays the same on a
  // second sending is checked further down.
  EXPECT_TRUE(Uuid::Is(net.Param(r, "resultid"))) << net.Param(r, "resultid");
  // One right 3 x 7 in 2.349 s: row of factor 3, the seventh table.
  EXPECT_EQ(net.Param(r, "corrects2"), "0,0,0,0,0,0,1,0,0,0,0,0");
  EXPECT_EQ(net.Param(r, "correcttimes2"), "0,0,0,0,0,0,234,0,0,0,0,0");
  const std::string zeros = "0,0,0,0,0,0,0,0,0,0,0,0";
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(net.Param(r, "incorrects" + std::to_string(i)), zeros);
    if (i != 2) {
      EXPECT_EQ(net.Param(r, "corrects" + std::to_string(i)), zeros);
      EXPECT_EQ(net.Param(r, "correcttimes" + std::to_string(i)), zeros);
    }
  }
}

// GridRow counts factors from zero, so row 11 is factor 12. One miss at 12 x 1 and two at 12 x 12
// fill its first and last cells. Row 0 stays empty, which shows that 12 x 1 is not also counted as
// 1 x 12.
TEST_F(Upload, GridRowsRunOverTheTablesOfOneFactor) {
  gm.UpdatePerformance(false, 1.0f, 12, 1);
  gm.UpdatePerformance(false, 1.0f, 12, 12);
  gm.UpdatePerformance(false, 1.0f, 12, 12);
  EXPECT_EQ(ResultUpload::GridRow(gm.Incorrects, 11), "1,0,0,0,0,0,0,0,0,0,0,2");
  EXPECT_EQ(ResultUpload::GridRow(gm.Incorrects, 0), "0,0,0,0,0,0,0,0,0,0,0,0");
}

// Seven digits hide the tail a float gains when widened to double: 59.9f is about 59.9000015 and
// must read 59.9. Trailing zeros go too, so 60 has no point, and 123.456789 is rounded to
// 123.4568.
TEST(ResultUploadFormat, PlaytimeHasUpToSevenSignificantDigits) {
  struct Case {
    double value;
    const char* text;
  };
  for (Case c : {Case{73.25043, "73.25043"}, Case{12.5, "12.5"}, Case{60, "60"}, Case{0.1f, "0.1"},
                 Case{59.9f, "59.9"}, Case{123.456789, "123.4568"}, Case{0, "0"}}) {
    EXPECT_EQ(ResultUpload::GeneralFormat(c.value), c.text) << c.value;
  }
}

// 59.9 seconds count as 59, so 100 becomes 159. The total rises inside SaveState itself, which is
// why neither a failed save nor a later sending may add the time again.
TEST_F(Upload, TimePlayedRisesByWholeSecondsBeforeTheReply) {
  gm.TimePlayed = 100;
  gm.StartPlayTime();
  h.Seconds(59.9);
  gm.SaveState("MainMenu");
  EXPECT_EQ(gm.TimePlayed, 159);  // at once, before anything is sent
  net.server.Reply("/save", "Error", 500);
  h.Frames(2);
  EXPECT_EQ(gm.TimePlayed, 159);  // kept after a failed save
}

// Loading lies over Game while the request is out. The count of one scene at the end shows that
// both Game and the overlay were unloaded.
TEST_F(Upload, ShowsTheOverlayUntilTheReplyThenTheNextScene) {
  net.server.Reply("/save", Reply(5, 10));
  gm.SaveState("MainMenu");
  h.Frames(1);
  EXPECT_TRUE(h.engine.IsSceneLoaded("Loading"));
  EXPECT_EQ(h.Scene(), "Game");
  h.Frames(1);
  EXPECT_FALSE(h.engine.IsSceneLoaded("Loading"));
  EXPECT_EQ(h.Scene(), "MainMenu");
  EXPECT_EQ(h.engine.LoadedScenes().size(), 1u);
}

// A higher level is taken and the difference stored: 7 - 5 = 2. An equal or lower one leaves level
// 5 and the old difference of 4 alone, so a reply cannot take a level away. The score is the
// server's in all three cases.
TEST_F(Upload, AppliesTheProgressionLevelOfTheReply) {
  struct Case {
    int replyLevel;
    int wantLevel;
    int wantDelta;
    bool levelUpToast;
  };
  for (Case c : {Case{7, 7, 2, true}, Case{5, 5, 4, false}, Case{3, 5, 4, false}}) {
    SCOPED_TRACE(c.replyLevel);
    gm.RPGLevel = 5;
    gm.LevelDelta = 4;  // from an earlier level-up
    gm.toastQueue.clear();
    // The save of the round before put the server's copy in CurrentLevel, so the level is set
    // again.
    gm.SetLevelParams(SharedLevel());
    net.server.Reply("/save", Reply(c.replyLevel, 1234));
    Save();
    EXPECT_EQ(gm.RPGLevel, c.wantLevel);
    EXPECT_EQ(gm.LevelDelta, c.wantDelta);
    EXPECT_EQ(gm.Score, 1234);
    std::vector<std::string> want;
    if (c.levelUpToast) want.push_back("You levelled up from 5 to 7!");
    want.push_back("Want to give this level a like to support the creator?");
    want.push_back("Replay last level?");
    EXPECT_EQ(Toasts(), want);
    EXPECT_TRUE(h.engine.log().Contains(c.levelUpToast ? "Level Up" : "No Change"));
  }
  // The queue still holds the last round, which had no level-up: the like offer is in front and
  // the replay offer at the back.
  EXPECT_EQ(gm.toastQueue.front().ToastDelay, 10);
  EXPECT_EQ(gm.toastQueue.front().ToastMode, 1);
  EXPECT_EQ(gm.toastQueue.back().ToastMode, 2);
}

// Once the server has counted the play, the local score and grids go back to zero, or the next
// save would send them again. The totals from the reply wait in bufferedStats.
TEST_F(Upload, ASharedLevelBecomesTheServersCopy) {
  gm.UpdatePerformance(true, 1.0f, 2, 2);
  gm.AdjustScore(50);
  net.server.Reply("/save", Reply(5, 10));
  Save();
  EXPECT_EQ(gm.CurrentLevel.playcount, 9);
  EXPECT_EQ(gm.LevelScore, 0);
  EXPECT_EQ(gm.Corrects, Grid{});
  ASSERT_TRUE(gm.bufferedStats.has_value());
  EXPECT_EQ(gm.bufferedStats->corrects.Row(1), (std::vector<int>{1, 2}));
}

// The match is on PublicID, not on the UserID that the form sends.
TEST_F(Upload, NoLikeOfferWhenTheServersCopyListsThePlayer) {
  net.server.Reply("/save", Reply(5, 10, R"(["ZZZ","PUBLICID"])"));
  Save();
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Replay last level?"});
}

// The reply still carries an updatedlevel with another id, so equality with a new OfficialLevel
// shows that it was ignored.
TEST_F(Upload, AnOfficialLevelIsKeptAndOffersOnlyAReplay) {
  gm.SetLevelParams(OfficialLevel());
  gm.UpdatePerformance(true, 1.0f, 2, 2);
  gm.AdjustScore(50);
  net.server.Reply("/save", Reply(5, 10));
  Save("Game");
  EXPECT_EQ(gm.CurrentLevel, OfficialLevel());
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Replay last level?"});
  EXPECT_EQ(h.Scene(), "Game");
  // The play is on the server: a replay starts from zero instead of sending it again.
  EXPECT_EQ(gm.LevelScore, 0);
  EXPECT_EQ(gm.Corrects, Grid{});
}

// A failed save strands nobody and loses nothing: the result waits on the device, the
// player is back on the main menu, and the play's score and grids are not sent twice.
TEST_F(Upload, AReplyThatDoesNotReadIsKeptAndThePlayerGoesBackToTheMenu) {
  struct Case {
    const char* name;
    int status;
    const char* body;
  };
  // The outbox is not emptied between rounds, so the number held must grow by exactly one each
  // time, from 1 to 4.
  size_t kept = 0;
  for (Case c : {Case{"server error", 500, "server fault"}, Case{"not json", 200, "Error"},
                 Case{"empty", 200, ""}, Case{"not an object", 200, "[1,2]"}}) {
    SCOPED_TRACE(c.name);
    // The round before ended on the main menu, so the play has to start from Game again for the
    // change of scene to mean something.
    h.Load("Game");
    gm.toastQueue.clear();
    gm.SetLevelParams(SharedLevel());
    gm.UpdatePerformance(true, 1.0f, 2, 2);
    gm.bufferedStats.reset();
    gm.RPGLevel = 5;
    gm.LevelDelta = 1;
    gm.Score = 300;
    const Level before = gm.CurrentLevel;
    net.server.Reply("/save", c.body, c.status);
    Save();
    h.Frames(1);
    EXPECT_EQ(gm.Score, 300);
    EXPECT_EQ(gm.RPGLevel, 5);
    EXPECT_EQ(gm.LevelDelta, 1);
    EXPECT_EQ(gm.CurrentLevel, before);
    // The grids are cleared although the save failed, because the kept form now holds them.
    EXPECT_EQ(gm.Corrects, Grid{});
    EXPECT_FALSE(gm.bufferedStats.has_value());
    EXPECT_EQ(h.Scene(), "MainMenu");
    EXPECT_FALSE(h.engine.IsSceneLoaded("Loading"));
    EXPECT_EQ(Toasts(), std::vector<std::string>{ResultUpload::kKeptToast});
    Outbox* box = Outbox::Of(h.engine);
    // Waiting, or (after replies that never read) kept aside: never gone.
    ASSERT_EQ(box->entries().size() + box->refused().size(), ++kept);
    EXPECT_EQ(box->entries().back().form.Find("apikey"), nullptr);  // the key is never kept
  }
}

// No HTTP status comes back here, unlike the 500 above: the transfer itself fails, and it must end
// in the same place.
TEST_F(Upload, AnUnreachableServerIsAFailedSave) {
  gm.ServerURL = "http://127.0.0.1:1";  // nothing listens on port 1
  Save();
  h.Frames(1);
  EXPECT_EQ(gm.RPGLevel, 5);
  EXPECT_EQ(h.Scene(), "MainMenu");
  EXPECT_FALSE(h.engine.IsSceneLoaded("Loading"));
  EXPECT_EQ(Toasts(), std::vector<std::string>{ResultUpload::kKeptToast});
  EXPECT_TRUE(h.engine.log().Contains("Save transfer: "));
  EXPECT_EQ(Outbox::Of(h.engine)->entries().size(), 1u);
}

// A kept result goes out by itself once the network is back, exactly once, with the play time
// counted once and its own id again, and the player hears that it is saved.
TEST_F(Upload, AKeptResultIsSentOnceWhenTheNetworkReturns) {
  gm.TimePlayed = 100;
  gm.StartPlayTime();
  h.Seconds(30);
  net.server.Reply("/save", "", 503);
  Save();
  Outbox* box = Outbox::Of(h.engine);
  ASSERT_EQ(box->entries().size(), 1u);
  EXPECT_EQ(gm.TimePlayed, 130);
  // Taken from the first sending, because the clock runs on while the result waits. An equal value
  // later shows that the stored form was sent, not one built anew.
  const std::string playtime = net.Param(net.server.To("/save").at(0), "playtime");

  h.device.online = false;
  h.Seconds(Outbox::kFirstWait * 8);
  EXPECT_EQ(net.server.To("/save").size(), 1u);  // nothing tried while offline

  net.server.Reply("/save", Reply(6, 340));
  h.device.online = true;
  ASSERT_TRUE(h.Until([&] { return box->entries().empty(); }, 60 * 20));
  // Waits again after the outbox has emptied, so that a second sending would show up in the count
  // of two.
  h.Seconds(Outbox::kFirstWait * 8);
  const auto saves = net.server.To("/save");
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(net.Param(saves[1], "playtime"), playtime);
  EXPECT_EQ(net.Param(saves[1], "resultid"), net.Param(saves[0], "resultid"));
  // The stored form has no key, so the current one is added at the time of sending.
  EXPECT_EQ(net.Param(saves[1], "apikey"), gm.apiKey);
  EXPECT_EQ(gm.TimePlayed, 130);
  EXPECT_EQ(gm.RPGLevel, 6);
  EXPECT_EQ(h.Scene(), "MainMenu");  // no scene change from a late save
  const auto toasts = Toasts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), std::string(ResultUpload::kSavedLaterToast)), toasts.end());
}

// A kept result survives the game being closed: a later run finds it in the config folder.
TEST_F(Upload, AKeptResultIsWrittenToTheConfigFolderForALaterRun) {
  const std::string folder = ::testing::TempDir() + "/brontix-pending-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Clears what an interrupted earlier run may have left, which would otherwise be read as this
  // run's result.
  std::filesystem::remove_all(folder);
  gm.ConfigDir = folder;
  net.server.Reply("/save", "", 500);
  Save();
  const std::string file = folder + "/" + Outbox::kFile;
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(file + ".new"));
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("apikey"), std::string::npos);
  // The file holds the player's id and name, so group and others get no access to it.
  EXPECT_EQ(std::filesystem::status(file).permissions() & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);

  std::vector<Outbox::Entry> later;
  // Decodes the text as a later run would, without starting a second game.
  ASSERT_TRUE(Outbox::Decode(text, &later));
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].route, "/save");
  const auto saves = net.server.To("/save");
  const auto& params = saves.at(0).params;
  // The entry has one field fewer than the form sent, and the loop below matches each of the
  // others by value.
  EXPECT_EQ(later[0].form.fields.size() + 1, params.size()) << "all but the key";
  for (auto& [name, value] : later[0].form.fields) EXPECT_EQ(params.at(name), value) << name;
  EXPECT_EQ(later[0].resultid, params.at("resultid"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace brontix
