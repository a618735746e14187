/*
 * Opens the level dialogs over other scenes and checks their texts, the heart, the "/like" traffic
 * and where the buttons lead. A test makes a level current, loads the dialog on top and steps a
 * frame. Heart taps change the current level at once, but the server hears of them only when the
 * dialog closes, and then only if the like differs from how it began. With a request under way the
 * dialog stays until the reply, which the tests give by hand, so further taps can be tried in
 * between.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/GameManager.h"
#include "levels/LevelDetails.h"
#include "levels/LevelModal.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "tests/levels/LevelsFixture.h"

namespace brontix {
namespace {

class Dialog : public LevelsFixture {
 protected:
  // Makes the level current and opens its dialog on top of whatever is shown.
  void Open(const Level& l, const char* scene = "LevelModal") {
    // The level has to be current before the scene loads, since the dialog takes its details from
    // there and is given no level of its own.
    h.gm.SetLevelParams(l);
    h.LoadOnTop(scene);
    h.Frames(1);
  }
  Color Heart() const { return Tint("Heart"); }
  // Counts answered requests as well as open ones, so a repeat sent after the reply would show.
  size_t Likes() const { return http.To("/like").size(); }
  std::string LastToast() const {
    return h.gm.toastQueue.empty() ? std::string() : h.gm.toastQueue.back().ToastText;
  }
  // Call this only while the shared dialog is loaded, as the result of Find is used unchecked.
  const LevelModal& Modal() const { return *h.Find("LevelModal")->Get<LevelModal>(); }
};

// Sets the time zone for one test and puts the old one back after it.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    // Copied before setenv runs, because the pointer from getenv may not survive the change.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // The C library may keep using the old zone until tzset reads TZ again, so both the
    // constructor and the destructor call it.
    tzset();
  }
  ~TimeZone() {
    // An empty old_ stands for a TZ that was not set, and it is removed again rather than set to
    // nothing.
    if (old_.empty()) unsetenv("TZ");
    else setenv("TZ", old_.c_str(), 1);
    tzset();
  }

 private:
  std::string old_;
};

TEST_F(Dialog, OnePlayIsOneTime) {
  Level l = Shared("Bones", {});
  l.playcount = 1;
  Open(l);
  EXPECT_EQ(h.Text("ModalPlaysText"), "Played: 1 time");
}

TEST_F(Dialog, ShowsEveryDetailOfASharedLevel) {
  // The timestamp below is exactly midnight UTC, so in a zone west of it the dialog would show 22
  // December. Fixing the zone makes the date the same on each machine.
  TimeZone utc("UTC0");
  Level l = Shared("Bones", {"A", "B"});
  l.timestables = {2, 5, 10};
  l.topscore.name = "STEGO";
  l.topscore.score = 340;
  l.timestamp = 1766448000;  // 23 December 2025, 00:00 UTC
  Open(l);
  EXPECT_EQ(h.Text("ModalLevelNameText"), "Bones");
  EXPECT_EQ(h.Text("ModalDescriptionText"), "About Bones");
  EXPECT_EQ(h.Text("ModalCreatorText"), "By: MAKER Bones");
  EXPECT_EQ(h.Text("ModalTTText"), "Tables: 2, 5, 10");
  EXPECT_EQ(h.Text("ModalLivesText"), "Lives: 3");
  EXPECT_EQ(h.Text("ModalTimeText"), "Time: 9 seconds");
  EXPECT_EQ(h.Text("ModalPlaysText"), "Played: 17 times");
  EXPECT_EQ(h.Text("ModalCreatedText"), "Created: 23 December 2025");
  EXPECT_EQ(h.Text("ModalTopScoreText"), "Top Scorer: STEGO (340)");
  EXPECT_EQ(h.Text("LikesText"), "2");
  EXPECT_EQ(h.Find("ThemeImage")->Get<Image>()->picture, h.gm.GetTheme(2).Background);
  // Neither "A" nor "B" is the player's public id, so the heart starts unliked.
  EXPECT_EQ(Heart(), Modal().UnlikedColor);
}

TEST_F(Dialog, TopScoreWithoutANameKeepsTheDesignedText) {
  h.LoadOnTop("LevelModal");
  // Taken from the scene itself, so the wording can be changed there without touching this test.
  std::string designed = h.Text("ModalTopScoreText");
  h.engine.UnloadScene("LevelModal");
  h.Frames(1);

  Level l = Shared("Quiet");
  l.topscore.score = 0;
  Open(l);
  EXPECT_EQ(h.Text("ModalTopScoreText"), designed);

  // An empty name is still a name.
  h.engine.UnloadScene("LevelModal");
  // The name is optional, and what counts is whether it is present, not whether it has letters.
  // Hence the two spaces before "(0)", with the empty name between them.
  l.topscore.name = "";
  Open(l);
  EXPECT_EQ(h.Text("ModalTopScoreText"), "Top Scorer:  (0)");
}

struct ZoneCase {
  const char* tz;
  const char* date;
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.tz; }

class EpochDate : public Dialog, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(EpochDate, TimestampZeroIsTheFirstDayOf1970InTheDevicesZone) {
  TimeZone zone(GetParam().tz);
  Level l = Shared("Old");
  // Zero is a real date here, not a sign that the date is missing.
  l.timestamp = 0;
  Open(l);
  EXPECT_EQ(h.Text("ModalCreatedText"), std::string("Created: ") + GetParam().date);
}

// In these zone strings the sign runs opposite to the usual offset. EST5 is five hours behind UTC,
// so second 0 falls at 19:00 on 31 December 1969; JST-9 is nine hours ahead, so it falls at 09:00
// on 1 January.
INSTANTIATE_TEST_SUITE_P(Zones, EpochDate,
                         ::testing::Values(ZoneCase{"UTC0", "01 January 1970"},
                                           ZoneCase{"EST5", "31 December 1969"},
                                           ZoneCase{"JST-9", "01 January 1970"}));

TEST_F(Dialog, OneTapOnALikedLevelUnlikesItAndClosingSendsOneLike) {
  // The secret code in a likes list is nobody's like: only the public id counts.
  Level l = Shared("Ferns", {"SOMEONE", kMe, kMePublic});
  Open(l);
  EXPECT_EQ(Heart(), Modal().LikedColor);
  // The count is the length of the list, so the secret code adds to it even though it doesn't
  // colour the heart.
  EXPECT_EQ(h.Text("LikesText"), "3");

  ASSERT_TRUE(h.Press("Heart"));
  h.Frames(1);
  EXPECT_EQ(Heart(), Modal().UnlikedColor);
  EXPECT_EQ(h.Text("LikesText"), "2");
  EXPECT_EQ(LastToast(), "You unliked Ferns");
  EXPECT_EQ(h.gm.toastQueue.back().ToastDelay, 3);
  EXPECT_EQ(h.gm.toastQueue.back().ToastMode, 0);
  // Unliking takes out the public id alone; the secret code stays, which leaves two entries to
  // match the label.
  EXPECT_EQ(h.gm.CurrentLevel.likeslist, (std::vector<std::string>{"SOMEONE", kMe}));
  EXPECT_EQ(Likes(), 0u) << "nothing is sent before closing";

  ASSERT_TRUE(h.Press("CancelButton"));
  h.Frames(2);
  ASSERT_EQ(Likes(), 1u);
  FakeHttp::Request* like = http.To("/like")[0];
  // The request carries the secret code as playerid, while the list above holds the public id. It
  // says nothing about like or unlike, so one request stands for one flip.
  EXPECT_EQ(like->form.fields,
            (std::vector<std::pair<std::string, std::string>>{
                {"apikey", h.gm.apiKey}, {"levelid", "lvl-Ferns"}, {"playerid", kMe}}));
  EXPECT_TRUE(Loaded("LevelModal")) << "the dialog waits for the reply";
  FakeHttp::Reply(like, "");
  h.Frames(2);
  EXPECT_FALSE(Loaded("LevelModal"));
}

// Two taps bring the like back to where it began. There is then nothing to send, and the dialog
// closes without waiting for a reply.
TEST_F(Dialog, ALikeFlippedTwiceSendsNothing) {
  Open(Shared("Twice"));
  ASSERT_TRUE(h.Press("Heart"));
  h.Frames(1);
  EXPECT_EQ(Heart(), Modal().LikedColor);
  EXPECT_EQ(LastToast(), "You liked Twice");
  EXPECT_EQ(h.Text("LikesText"), "1");
  ASSERT_TRUE(h.Press("Heart"));
  h.Frames(1);
  EXPECT_EQ(Heart(), Modal().UnlikedColor);
  EXPECT_EQ(h.Text("LikesText"), "0");

  ASSERT_TRUE(h.Press("CancelButton"));
  h.Frames(2);
  EXPECT_EQ(Likes(), 0u);
  EXPECT_FALSE(Loaded("LevelModal"));
}

// However the buttons are pressed while "/like" is on its way, the server hears one flip.
struct Presses {
  const char* name;
  std::vector<const char*> first;  // pressed before the reply, in order
  bool plays;                      // what the first close asked for
};

void PrintTo(const Presses& p, std::ostream* os) { *os << p.name; }

class LikeUnderWay : public Dialog, public ::testing::WithParamInterface<Presses> {};

// The first close settles both the like and the destination. Later presses of the heart, cancel or
// play must not send again, flip the like or change where the dialog leads.
TEST_P(LikeUnderWay, NeverSendsTwoLikesForOneChange) {
  const Presses& p = GetParam();
  Open(Shared("Busy"));
  ASSERT_TRUE(h.Press("Heart"));
  h.Frames(1);
  for (const char* name : p.first) {
    // The result is ignored on purpose, as these cases don't care whether a button takes a press
    // after closing began.
    h.Press(name);
    h.Frames(1);
  }
  h.Frames(5);
  ASSERT_EQ(Likes(), 1u);
  EXPECT_EQ(Heart(), Modal().LikedColor) << "a heart tap after closing began changes nothing";
  EXPECT_EQ(h.gm.CurrentLevel.likeslist, (std::vector<std::string>{kMePublic}));
  FakeHttp::Reply(http.To("/like")[0], "OK");
  h.Frames(2);
  // Checked again after the reply, in case a press made while waiting was saved up and sent then.
  EXPECT_EQ(Likes(), 1u);
  if (p.plays) EXPECT_EQ(h.Scene(), "Game");
  else EXPECT_NE(h.Scene(), "Game");
  EXPECT_FALSE(Loaded("LevelModal"));
}

// The flag follows the first button in the list: cancel then play stays out of the game, while
// play then cancel still enters it.
INSTANTIATE_TEST_SUITE_P(
    Taps, LikeUnderWay,
    ::testing::Values(Presses{"CancelTwice", {"CancelButton", "CancelButton"}, false},
                      Presses{"CancelThenPlay", {"CancelButton", "PlayButton"}, false},
                      Presses{"PlayThenCancel", {"PlayButton", "CancelButton", "PlayButton"}, true},
                      Presses{"CancelThenHeart", {"CancelButton", "Heart", "Heart", "CancelButton"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialog, PlayWithoutAChangeLoadsTheGameAtOnce) {
  Open(Shared("Go"));
  ASSERT_TRUE(h.Press("PlayButton"));
  h.Frames(2);
  EXPECT_EQ(Likes(), 0u);
  EXPECT_EQ(h.Scene(), "Game");
}

TEST_F(Dialog, ALikeShowsInTheListBeneathAndWhenTheRowIsOpenedAgain) {
  OpenBrowser();
  FakeHttp::Reply(PressTab("SortLikes"), Page({Shared("Row0", {"X"}), Shared("Row1")}));
  h.Frames(3);
  // The same row is used again after the dialog closes, so the test also relies on a like updating
  // the row in place, not rebuilding the list.
  Object* row = h.Tagged("LevelBrowserBox").at(0);
  row->Get<Button>()->Press();
  h.Frames(2);
  ASSERT_TRUE(Loaded("LevelModal"));

  ASSERT_TRUE(h.Press("Heart"));
  h.Frames(1);
  EXPECT_EQ(row->FindDescendant("LikesCountText")->Get<Label>()->text, "2");
  // The like reaches the stored list as well as the current level. Reopening the row starts from
  // the stored level, so without this the heart would come up unliked and a tap would send a
  // second flip.
  EXPECT_EQ(h.gm.UserLevels.levels[0].likeslist, (std::vector<std::string>{"X", kMePublic}));

  ASSERT_TRUE(h.Press("CancelButton"));
  h.Frames(1);
  FakeHttp::Reply(http.To("/like")[0], "");
  h.Frames(2);
  ASSERT_FALSE(Loaded("LevelModal"));

  // Opened again, the dialog knows the player likes it: no second like is offered.
  row->Get<Button>()->Press();
  h.Frames(2);
  EXPECT_EQ(Heart(), Modal().LikedColor);
  EXPECT_EQ(h.Text("LikesText"), "2");
}

// No browser is open and UserLevels is empty, so there is no stored copy to update. The like must
// still work on the current level, without adding one to the list.
TEST_F(Dialog, OpenedFromTheNewsFeedALikeChangesOnlyTheDialog) {
  h.Load("MainMenu");
  Open(Shared("News", {"A"}));
  ASSERT_TRUE(h.Press("Heart"));
  h.Frames(1);
  EXPECT_EQ(h.Text("LikesText"), "2");
  EXPECT_EQ(h.gm.CurrentLevel.likeslist.size(), 2u);
  EXPECT_TRUE(h.gm.UserLevels.levels.empty());
}

TEST_F(Dialog, OfficialDialogShowsDetailsAndPlays) {
  const Level& first = h.gm.OfficialLevels.levels.at(0);
  Open(first, "OfficialLevelModal");
  EXPECT_EQ(h.Text("ModalLevelNameText"), *first.levelname);
  EXPECT_EQ(h.Text("ModalCreatorText"), "By: " + *first.playername);
  EXPECT_EQ(h.Text("ModalTTText"), "Tables: " + TablesText(first.timestables));
  EXPECT_EQ(h.Text("ModalLivesText"), "Lives: " + std::to_string(first.lives));
  EXPECT_EQ(h.Text("ModalTimeText"), "Time: " + std::to_string(first.problemtime) + " seconds");
  // The official dialog has no heart or creation date, so code shared by the two dialogs has to
  // cope with these objects being absent.
  EXPECT_EQ(h.Find("Heart"), nullptr);
  EXPECT_EQ(h.Find("ModalCreatedText"), nullptr);

  ASSERT_TRUE(h.Press("CancelButton"));
  h.Frames(1);
  EXPECT_FALSE(Loaded("OfficialLevelModal"));

  // Cancel unloaded the dialog, so it is opened afresh to try the other button.
  Open(first, "OfficialLevelModal");
  ASSERT_TRUE(h.Press("PlayButton"));
  h.Frames(1);
  EXPECT_EQ(h.Scene(), "Game");
  // Covers both closes: neither cancel nor play on an official level contacts the server.
  EXPECT_TRUE(http.requests.empty());
}

}  // namespace
}  // namespace brontix
