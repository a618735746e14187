/*
 * Drives the dialog of another player: the friend is put into the GameManager, the dialog is laid
 * over the social screen, and frames are stepped by hand. Requests wait in a fake HTTP layer until
 * a test answers or fails them, so the state between two steps can be checked. A follow or
 * unfollow takes two round trips, first the change itself and then /user, and the button turns
 * only with the second. Closing asks for the leaderboard again, so the tests compare request
 * counts before and after. The texts for country and play time are also checked without a dialog.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/TableCatalogue.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "social/FriendModal.h"
#include "tests/social/SocialFixture.h"

namespace brontix {
namespace {

class FriendDialog : public SocialFixture {
 protected:
  // The social screen with an empty list, and the dialog of this player over it.
  void Open(const Friend& f) {
    OpenFriends(Board({}));
    // The dialog gets its player through the GameManager and not as an argument, so this has to
    // come before the scene loads.
    h.gm.SetFriend(f);
    h.LoadOnTop("FriendModal");
    h.Frames(1);
  }
  std::string ButtonPicture() const { return h.Find("ModalFriendButton")->Get<Image>()->picture; }
  const FriendModal& Modal() const { return *h.Find("FriendModal")->Get<FriendModal>(); }
  static std::string ProfileJson(const std::vector<std::string>& friends, int score = 77) {
    std::string list;
    // The first name goes in without a comma before it: {"A", "B"} becomes "A","B" and an empty
    // list stays empty. Nothing is escaped, so a name must not hold a quote or a backslash.
    for (const auto& f : friends) list += (list.empty() ? "\"" : ",\"") + f + "\"";
    return "{\"name\":\"MEREX\",\"score\":" + std::to_string(score) + ",\"friends\":[" + list + "]}";
  }
};

TEST_F(FriendDialog, ShowsThePlayerAndTheirLevels) {
  Open(Stego(2));
  EXPECT_EQ(h.Text("HeaderText"), "STEGOSAURUS's Levels");
  EXPECT_EQ(h.Text("ModalScoreText"), "Score: 4200");
  EXPECT_EQ(h.Text("ModalFriendNameText"), "STEGOSAURUS");
  EXPECT_EQ(h.Text("LocationText"), "France");
  EXPECT_EQ(h.Find("ModalFlagImage")->Get<Image>()->picture, "flags/fr");
  EXPECT_EQ(h.Text("ModalLevelsCountText"), "Levels Created: 2");
  EXPECT_EQ(h.Text("ModalTimePlayedText"), "Play Time: 2 h");
  EXPECT_FALSE(h.Shown("FriendModalNoLevelsPanel"));
  ASSERT_EQ(h.Tagged("LevelBrowserBox").size(), 2u);
  EXPECT_EQ(h.Text("LevelName"), "Spikes 0");
  // The dialog leaves the friend's levels in the GameManager as well as on the screen.
  EXPECT_EQ(h.gm.UserLevels.levels.size(), 2u);  // where the level dialog looks levels up
}

TEST_F(FriendDialog, APlayerWithoutLevelsOrCountry) {
  Friend f = Stego();
  // Both sources of a country name are taken away, the stored name here and a usable code below,
  // so only the default is left.
  f.country.reset();
  f.countrycode = "ZZ";
  Open(f);
  EXPECT_TRUE(h.Shown("FriendModalNoLevelsPanel"));
  EXPECT_EQ(h.Text("FriendModalNoLevelsText"), "STEGOSAURUS Has Not Created Any Levels");
  EXPECT_EQ(h.Text("ModalLevelsCountText"), "Levels Created: 0");
  EXPECT_EQ(h.Text("LocationText"), "United Kingdom");
  EXPECT_EQ(h.Find("ModalFlagImage")->Get<Image>()->picture, "flags/gb");
}

// Names in Spanish only, so a lookup in any other language names nothing.
class SpanishNames : public CountryNames {
 protected:
  std::string Lookup(const std::string& code, std::string_view language) const override {
    // An empty answer means the code has no name in that language, and the caller has to look
    // elsewhere.
    if (language != "es") return {};
    return code == "DE" ? "Alemania" : code == "GB" ? "Reino Unido" : "";
  }
};

TEST_F(FriendDialog, TheCountryIsNamedInTheShownLanguage) {
  auto es = std::make_shared<TableCatalogue>();
  es->language = "es";
  // Worded differently from the "Reino Unido" that SpanishNames gives for GB, so the cases below
  // can tell the catalogue's default from a looked-up name.
  es->texts = {{"United Kingdom", {"Reino Unido (sin país)"}}};
  h.gm.translations = es;
  h.gm.countryNames = std::make_shared<SpanishNames>();
  struct Case {
    std::optional<std::string> code, stored;
    const char* shown;
  };
  // The order of preference is the code's name in the shown language, then the stored name, then
  // the default. DE with "Germany" stored gives "Alemania", so the code wins over the English
  // name; QQ has no entry and falls to "Atlantis". Empty strings count as missing, just like
  // nullopt.
  const Case cases[] = {
      {"DE", "Germany", "Alemania"},
      {"de", std::nullopt, "Alemania"},
      // A code the tables cannot name: the server's name, as the geolocation gave it.
      {"QQ", "Atlantis", "Atlantis"},
      {std::nullopt, "Atlantis", "Atlantis"},
      {"", "", "Reino Unido (sin país)"},
      {std::nullopt, std::nullopt, "Reino Unido (sin país)"},
  };
  for (const Case& c : cases) {
    Friend f = Stego();
    f.countrycode = c.code;
    f.country = c.stored;
    EXPECT_EQ(FriendModal::LocationText(f, h.gm), c.shown) << c.code.value_or("(none)");
  }
  // Once more through the open dialog, to show that its label uses the same text.
  Friend f = Stego();
  f.countrycode = "DE";
  Open(f);
  EXPECT_EQ(h.Text("LocationText"), "Alemania");
}

TEST_F(FriendDialog, PlayTimeInWholeSecondsMinutesOrHoursInTheShownLanguage) {
  struct Case {
    int seconds;
    const char *english, *welsh;
  };
  // Units are cut off and not rounded: 3599 seconds are 59 min and 7199 are still 1 h. The pairs
  // 59/60 and 3599/3600 stand on each side of a change of unit, and a negative time counts as 0.
  const Case cases[] = {{0, "0 sec", "0 eiliad"},     {59, "59 sec", "59 eiliad"},  {60, "1 min", "1 munud"},
                        {3599, "59 min", "59 munud"}, {3600, "1 h", "1 awr"},     {7199, "1 h", "1 awr"},
                        {7200, "2 h", "2 awr"},       {-5, "0 sec", "0 eiliad"}};
  for (const Case& c : cases) EXPECT_EQ(FriendModal::PlayTimeText(c.seconds, h.gm), c.english) << c.seconds;
  auto cy = std::make_shared<TableCatalogue>();
  cy->language = "cy";
  cy->plurals = {0, 1, 2, 3, 5, 5, 4};  // Welsh has six forms; a noun after a count stays singular
  // The largest index in the plural table is 5, so each text needs six forms. They are all alike
  // here, so the test shows the translation and the number put in, not which form was picked.
  auto forms = [](const std::string& word) { return std::vector<std::string>(6, "{n} " + word); };
  cy->texts = {{"{n} sec", forms("eiliad")}, {"{n} min", forms("munud")}, {"{n} h", forms("awr")}};
  // Swapped in only after the English round; the second loop shows that the text follows the
  // catalogue of the moment.
  h.gm.translations = cy;
  for (const Case& c : cases) EXPECT_EQ(FriendModal::PlayTimeText(c.seconds, h.gm), c.welsh) << c.seconds;
}

TEST_F(FriendDialog, AFollowedPlayerIsOfferedUnfollow) {
  // Set before Open, so the dialog starts out as that of a followed player. The code stands second
  // in the list, so a look at the first entry alone would not do.
  h.gm.Friends = {"ANKY0001", "STEGO001"};
  Open(Stego());
  EXPECT_FALSE(Modal().Addable);
  EXPECT_EQ(h.Text("ModalFriendText"), "UNFOLLOW");
  EXPECT_EQ(ButtonPicture(), Modal().FriendButtons[1]);
  // Undoing a follow does not wear the colour of making one.
  EXPECT_EQ(h.Find("ModalFriendButton")->Get<Image>()->color, Modal().FriendButtonColors[1]);
  // Without this the check above would also hold if both colours were the same.
  EXPECT_NE(Modal().FriendButtonColors[1], Modal().FriendButtonColors[0]);
}

TEST_F(FriendDialog, FollowSendsOnceAndFlipsWhenTheProfileComesBack) {
  Open(Stego());
  EXPECT_EQ(h.Text("ModalFriendText"), "FOLLOW");
  EXPECT_EQ(ButtonPicture(), Modal().FriendButtons[0]);
  // Both taps fall before the next frame, so the dialog has to remember that a follow is on its
  // way, or two requests would go out.
  h.Find("ModalFriendButton")->Get<Button>()->Press();
  h.Find("ModalFriendButton")->Get<Button>()->Press();  // an impatient second tap
  h.Frames(1);
  ASSERT_EQ(Sent("/addfriend"), 1u);
  FakeHttp::Request* sent = Last("/addfriend");
  EXPECT_EQ(Fields(*sent), (std::vector<std::string>{"apikey", "id", "friendid"}));
  EXPECT_EQ(sent->Field("id"), kMe);
  EXPECT_EQ(sent->Field("friendid"), "STEGO001");
  EXPECT_FALSE(Toasted("You Started Following STEGOSAURUS"));  // not before the server has done it

  FakeHttp::Reply(sent, "OK");
  h.Frames(1);
  EXPECT_TRUE(Toasted("You Started Following STEGOSAURUS"));
  // The OK to the follow is what sets off the fetch of the player's own profile; the new list of
  // friends comes from there and is not guessed at.
  ASSERT_EQ(Sent("/user"), 1u);
  EXPECT_EQ(Last("/user")->Field("id"), kMe);
  EXPECT_EQ(h.Text("ModalFriendText"), "FOLLOW");  // still the old state until the profile comes
  FakeHttp::Reply(Last("/user"), ProfileJson({"STEGO001"}));
  h.Frames(1);
  EXPECT_EQ(h.gm.Friends, std::vector<std::string>{"STEGO001"});
  EXPECT_EQ(h.Text("ModalFriendText"), "UNFOLLOW");
  EXPECT_EQ(ButtonPicture(), Modal().FriendButtons[1]);
  // The profile's arrival adds no second toast.
  EXPECT_EQ(h.gm.toastQueue.size(), 1u);
}

TEST_F(FriendDialog, UnfollowSendsRemoveFriend) {
  h.gm.Friends = {"STEGO001"};
  Open(Stego());
  h.Press("ModalFriendButton");
  h.Frames(1);
  ASSERT_EQ(Sent("/removefriend"), 1u);
  EXPECT_EQ(Fields(*Last("/removefriend")), (std::vector<std::string>{"apikey", "id", "friendid"}));
  EXPECT_EQ(Last("/removefriend")->Field("id"), kMe);
  EXPECT_EQ(Last("/removefriend")->Field("friendid"), "STEGO001");
  FakeHttp::Reply(Last("/removefriend"), "OK");
  h.Frames(1);
  EXPECT_TRUE(Toasted("You Unfollowed STEGOSAURUS"));
  // Told of that friend, so a later follow of them by code can drop it.
  EXPECT_EQ(h.gm.toastQueue.back().about, "STEGO001");
  // The list comes back empty, so the button must offer to follow again.
  FakeHttp::Reply(Last("/user"), ProfileJson({}));
  h.Frames(1);
  EXPECT_EQ(h.Text("ModalFriendText"), "FOLLOW");
}

TEST_F(FriendDialog, AFailedFollowSaysSoAndLeavesTheButtonReady) {
  Open(Stego());
  h.Press("ModalFriendButton");
  h.Frames(1);
  FakeHttp::Fail(Last("/addfriend"));
  h.Frames(1);
  EXPECT_FALSE(Toasted("You Started Following STEGOSAURUS"));
  EXPECT_TRUE(Toasted("Unable to follow STEGOSAURUS"));
  // With the follow refused there is nothing new to fetch.
  EXPECT_EQ(Sent("/user"), 0u);
  EXPECT_EQ(h.Text("ModalFriendText"), "FOLLOW");
  // The failure has to lift the guard against double taps, or the player could not try again
  // without reopening the dialog. The count of 2 is the failed request and this one.
  EXPECT_TRUE(h.Press("ModalFriendButton"));
  h.Frames(1);
  EXPECT_EQ(Sent("/addfriend"), 2u);
}

TEST_F(FriendDialog, AnUnreadableProfileKeepsThePlayersOwn) {
  h.gm.Score = 950;
  h.gm.Friends = {"ANKY0001"};
  Open(Stego());
  h.Press("ModalFriendButton");
  h.Frames(1);
  FakeHttp::Reply(Last("/addfriend"), "OK");
  h.Frames(1);
  // The follow itself went through and only the profile fetch fails. Score and friends must then
  // stay as they were, not be emptied or set to zero, and the button stays with the old list.
  FakeHttp::Fail(Last("/user"));
  h.Frames(1);
  EXPECT_EQ(h.gm.Score, 950);
  EXPECT_EQ(h.gm.Friends, std::vector<std::string>{"ANKY0001"});
  EXPECT_EQ(h.Text("ModalFriendText"), "FOLLOW");
}

TEST_F(FriendDialog, CloseRefreshesTheListBeneath) {
  Open(Stego());
  // Opening the screen has already asked for the list, so only the difference counts.
  const size_t before = Sent("/globalleaderboard");
  ASSERT_TRUE(h.Press("CloseButton"));
  h.Frames(1);
  EXPECT_FALSE(Loaded("FriendModal"));
  EXPECT_EQ(Sent("/globalleaderboard"), before + 1);
}

TEST_F(FriendDialog, CloseDuringAFollowWaitsForItSoTheListShowsIt) {
  Open(Stego());
  h.Press("ModalFriendButton");
  h.Frames(1);
  const size_t before = Sent("/globalleaderboard");
  h.Press("CloseButton");
  h.Frames(1);
  EXPECT_TRUE(Loaded("FriendModal"));
  // A list asked for now could still be without the new follow, so the request has to wait as
  // well.
  EXPECT_EQ(Sent("/globalleaderboard"), before);
  FakeHttp::Reply(Last("/addfriend"), "OK");
  h.Frames(1);
  FakeHttp::Reply(Last("/user"), ProfileJson({"STEGO001"}));
  // Leaves room for both the profile to be taken in and the waiting close to go through.
  h.Frames(2);
  EXPECT_FALSE(Loaded("FriendModal"));
  EXPECT_EQ(Sent("/globalleaderboard"), before + 1);
  EXPECT_EQ(h.gm.Friends, std::vector<std::string>{"STEGO001"});
}

TEST_F(FriendDialog, AFriendsLevelOpensTheLevelDialog) {
  Open(Stego(2));
  // The second box and not the first, so a dialog that opened the first level whatever was tapped
  // would fail.
  Object* second = h.Tagged("LevelBrowserBox")[1];
  ASSERT_TRUE(second->Get<Button>()->Press());
  h.Frames(1);
  EXPECT_TRUE(Loaded("LevelModal"));
  EXPECT_EQ(h.gm.CurrentLevel.levelid, "lvl-spikes-1");
  EXPECT_EQ(h.Text("ModalLevelNameText"), "Spikes 1");
}

// Opened again after others liked a level: the level dialog must show today's likes, not the
// copy kept from the first opening.
TEST_F(FriendDialog, AReopenedDialogOpensItsLevelsAsTheyAreNow) {
  Open(Stego(1));
  ASSERT_TRUE(h.Press("CloseButton"));
  h.Frames(1);
  ASSERT_FALSE(Loaded("FriendModal"));
  Friend now = Stego(1);
  now.levels[0].likeslist = {"A", "B", "C"};
  now.levels[0].likescount = 3;
  h.gm.SetFriend(now);
  h.LoadOnTop("FriendModal");
  h.Frames(1);
  EXPECT_EQ(h.Text("LikesCountText"), "3");
  ASSERT_TRUE(h.Tagged("LevelBrowserBox")[0]->Get<Button>()->Press());
  h.Frames(1);
  EXPECT_TRUE(Loaded("LevelModal"));
  EXPECT_EQ(h.gm.CurrentLevel.likeslist, (std::vector<std::string>{"A", "B", "C"}));
  // Replaced and not added to: a second copy of the same level would make this 2, and a lookup by
  // id could then find the old one.
  EXPECT_EQ(h.gm.UserLevels.levels.size(), 1u);
}

}  // namespace
}  // namespace brontix
