/*
 * Opens the social screen on a leaderboard made up by the test and follows what taps on its tabs,
 * rows and buttons lead to. A tap sends a request to a fake HTTP layer, the test answers it by
 * hand, and a few frames later the result is on the screen, so late, failed and unreadable answers
 * can be staged in any order. Many of the tests also look at the loading overlay, which must be
 * gone once an answer has been dealt with, since it would otherwise stay over the screen.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/TableCatalogue.h"
#include "platform/Image.h"
#include "platform/Media.h"
#include "platform/Button.h"
#include "interface/Layout.h"
#include "profiles/FingerSize.h"
#include "ui/GameScenes.h"
#include "platform/Label.h"
#include "social/LeaderboardRow.h"
#include "social/Social.h"
#include "tests/social/SocialFixture.h"

namespace brontix {
namespace {

using Leaderboard = SocialFixture;

// Gives the first row with that name, so names on a test's board should differ. Without a match it
// returns null, which the callers use unchecked.
Object* RowOf(Harness& h, const std::string& name) {
  for (Object* row : h.Tagged("UserRow"))
    if (row->FindDescendant("PlayerNameText")->Get<Label>()->text == name) return row;
  return nullptr;
}

TEST_F(Leaderboard, OpensOnTheGlobalListSortedByScoreWithTheOwnRowMarked) {
  // The board lists the player under kMePublic while the request carries kMe, so the own row has
  // to be found by the public code. The scores come as 300, 900, 1200 and must be shown the other
  // way round.
  OpenFriends(Board({Player("A1", "ANKY", 300), Player(kMePublic, "MEREX", 900, "ZZ"), Player("T1", "TRIKE", 1200, "FR")}));
  FakeHttp::Request* sent = Last("/globalleaderboard");
  // The player's own code, so a school's class-only server can show just the class.
  EXPECT_EQ(Fields(*sent), (std::vector<std::string>{"apikey", "me"}));
  EXPECT_EQ(sent->Field("me"), kMe);
  EXPECT_EQ(sent->Field("apikey"), h.gm.apiKey);
  EXPECT_EQ(h.Text("LeaderHeadText"), "Global Top 25");
  EXPECT_EQ(h.Find("VoiceOver")->Get<SoundSource>()->clip, "voice/social1");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"TRIKE", "MEREX", "ANKY"}));

  Object* me = RowOf(h, "MEREX");
  const Color meColor = me->Get<LeaderboardRow>()->MeColor;
  EXPECT_EQ(Tint(me), meColor);
  EXPECT_NE(Tint(RowOf(h, "TRIKE")), meColor);
  // Three rows have a label of this name; the lookup gives the top row's, TRIKE with 1200.
  EXPECT_EQ(h.Text("PlayerScoreText"), "1200");
  EXPECT_EQ(h.Text("PlayerStatsText"), "Level: 7 | Following: 5 | Followers: 2");
  EXPECT_EQ(RowOf(h, "TRIKE")->FindDescendant("FlagImage")->Get<Image>()->picture, "flags/fr");
  EXPECT_EQ(me->FindDescendant("FlagImage")->Get<Image>()->picture, "flags/gb");  // no flag for ZZ
  EXPECT_FALSE(Loaded("Loading"));
}

TEST_F(Leaderboard, TheRowsAndTheServersNoteAreInTheShownLanguage) {
  auto cy = std::make_shared<TableCatalogue>();
  cy->language = "cy";
  // The key is the whole English line with its placeholders, so a change to that line in the code
  // must be made here too, or the lookup finds nothing.
  cy->texts = {{"Level: {level} | Following: {following} | Followers: {followers}",
                {"Lefel: {level} | Dilyn: {following} | Dilynwyr: {followers}"}},
               {"Join your class to see your friends", {"Ymuna â dy ddosbarth i weld dy ffrindiau"}}};
  // In place before the screen opens, so the rows are filled in Welsh from the start.
  h.gm.translations = cy;
  // The server's note comes in English, as a text of the catalogue.
  auto board = nlohmann::json::parse(Board({Player("T1", "TRIKE", 1200, "FR")}));
  board["note"] = "Join your class to see your friends";
  OpenFriends(board.dump());
  EXPECT_EQ(h.Text("PlayerStatsText"), "Lefel: 7 | Dilyn: 5 | Dilynwyr: 2");
  EXPECT_EQ(h.Text("ClassNoteText"), "Ymuna â dy ddosbarth i weld dy ffrindiau");
}

// Rows come after the screen is built; their buttons are a finger's size all the same.
TEST_F(Leaderboard, RowsAndTheirButtonsAreAFingerHigh) {
  RegisterGameScenes(h.engine);  // the whole game's screens, as the game builds them
  OpenFriends(Board({Player("A1", "ANKY", 300), Player("T1", "TRIKE", 1200, "FR")}));
  const std::vector<Object*> rows = h.Tagged("UserRow");
  // Without rows the loop below would check nothing and pass.
  ASSERT_EQ(rows.size(), 2u);
  for (Object* row : rows)
    for (Button* b : row->GetInChildren<Button>(true))
      EXPECT_GE(Layout::RectOf(h.engine, b->owner()).h, FingerSize::kUnits) << b->owner().name;
}

TEST_F(Leaderboard, EachTabAsksForItsOwnListAndShowsItsHeader) {
  struct Case {
    const char* button;
    const char* path;
    const char* header;
  };
  for (const Case& c : {Case{"FriendsButton", "/friendsleaderboard", "Who I'm Following"},
                        Case{"FollowersButton", "/followedby", "Who's Following Me"},
                        Case{"GlobalButton", "/globalleaderboard", "Global Top 25"}}) {
    SCOPED_TRACE(c.button);
    OpenFriends(Board({Player("A1", "ANKY", 300)}));
    // The global list was already asked for when the screen opened, so its count does not start at
    // zero.
    const size_t before = Sent(c.path);
    ASSERT_TRUE(h.Press(c.button));
    h.Frames(1);
    ASSERT_EQ(Sent(c.path), before + 1);
    EXPECT_EQ(h.Text("LeaderHeadText"), c.header);
    EXPECT_TRUE(Loaded("Loading"));
    FakeHttp::Request* sent = Last(c.path);
    if (std::string(c.path) == "/globalleaderboard") {
      // The global list takes the player's code as "me", the other two as "id".
      EXPECT_EQ(Fields(*sent), (std::vector<std::string>{"apikey", "me"}));
    } else {
      EXPECT_EQ(Fields(*sent), (std::vector<std::string>{"apikey", "id"}));
      EXPECT_EQ(sent->Field("id"), kMe);
    }
    EXPECT_TRUE(RowNames().empty());  // the old rows go when the new list is asked for
    // Sent lowest score first, so the order expected below shows that each list is sorted, not
    // only the global one.
    FakeHttp::Reply(sent, Board({Player("B1", "BRACHIO", 10), Player("C1", "COMPY", 20)}));
    h.Frames(2);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"COMPY", "BRACHIO"}));
    EXPECT_FALSE(Loaded("Loading"));
  }
}

TEST_F(Leaderboard, OnlyTheChosenTabWearsItsColour) {
  OpenFriends(Board({}));
  const char* tabs[] = {"GlobalButton", "FriendsButton", "FollowersButton"};
  auto colour = [&](const char* tab) { return h.Find(tab)->Get<Image>()->color; };
  // The screen opens on the global tab, so the colour of another tab is the idle one.
  const Color idle = colour("FriendsButton");
  EXPECT_NE(colour("GlobalButton"), idle);
  EXPECT_EQ(colour("FollowersButton"), idle);
  // Ordered so that each tap goes to a tab not yet chosen. No list is answered in between, so the
  // colours must change with the tap and not with the reply.
  for (const char* chosen : {"FollowersButton", "FriendsButton", "GlobalButton"}) {
    SCOPED_TRACE(chosen);
    ASSERT_TRUE(h.Press(chosen));
    h.Frames(1);
    for (const char* tab : tabs) {
      // Holds both ways: the chosen tab must differ from the idle colour and the others must equal
      // it.
      EXPECT_EQ(colour(tab) == idle, tab != std::string(chosen)) << tab;
      // Dark words on the pale tabs, white on the chosen one.
      EXPECT_EQ(h.TextColor(tab) == (Color{1, 1, 1, 1}), tab == std::string(chosen)) << tab;
    }
  }
}

TEST_F(Leaderboard, AFailedOrUnreadableListShowsNoRowsAndDropsTheOverlay) {
  for (bool network : {true, false}) {
    SCOPED_TRACE(network ? "network" : "unreadable");
    // Loaded directly, because OpenFriends would answer the first request with a good board.
    h.Load("Friends");
    ASSERT_TRUE(h.Until([&] { return Last("/globalleaderboard") != nullptr; }, 10));
    if (network) FakeHttp::Fail(Last("/globalleaderboard"));
    else FakeHttp::Reply(Last("/globalleaderboard"), "<html>502</html>");
    h.Frames(2);
    EXPECT_TRUE(RowNames().empty());
    EXPECT_FALSE(Loaded("Loading"));
    EXPECT_TRUE(h.engine.log().Contains("/globalleaderboard failed"));
    // Otherwise the wait in the second round would end at once on the request of the first.
    http.requests.clear();
  }
}

TEST_F(Leaderboard, AnEmptyListKeepsTheSelectedHeader) {
  OpenFriends(Board({Player("A1", "ANKY", 300)}));
  h.Press("FollowersButton");
  h.Frames(1);
  // The header was set by the tap; an empty board must not put it back to the global one.
  FakeHttp::Reply(Last("/followedby"), Board({}));
  h.Frames(2);
  EXPECT_TRUE(RowNames().empty());
  EXPECT_EQ(h.Text("LeaderHeadText"), "Who's Following Me");
}

TEST_F(Leaderboard, OnlyTheLastListAskedForIsShown) {
  OpenFriends(Board({}));
  h.Press("FriendsButton");
  h.Frames(1);
  h.Press("FollowersButton");
  h.Frames(1);
  // The followers list comes first, then the stale following list.
  FakeHttp::Reply(Last("/followedby"), Board({Player("F1", "FAN", 5)}));
  h.Frames(2);
  // The answer to the list given up comes last. Shown as it arrives, it would put BUDDY under the
  // header of the followers.
  FakeHttp::Reply(Last("/friendsleaderboard"), Board({Player("B1", "BUDDY", 9)}));
  h.Frames(2);
  EXPECT_EQ(RowNames(), std::vector<std::string>{"FAN"});
  EXPECT_EQ(h.Text("LeaderHeadText"), "Who's Following Me");
  // Two lists were asked for from the tabs, yet the overlay must not be left behind by either.
  EXPECT_FALSE(Loaded("Loading"));
}

TEST_F(Leaderboard, WaitsForTheNetworkBeforeAsking) {
  h.gm.IsConnected = false;
  h.Load("Friends");
  // Long enough to show that the screen goes on waiting and does not ask anyway or give up.
  h.Frames(30);
  EXPECT_EQ(Sent("/globalleaderboard"), 0u);
  EXPECT_TRUE(Loaded("Loading"));
  h.gm.IsConnected = true;
  // The screen notices the connection by itself; no tap or reload is needed.
  h.Frames(2);
  EXPECT_EQ(Sent("/globalleaderboard"), 1u);
}

TEST_F(Leaderboard, TappingAnotherPlayerFetchesThemOnceAndOpensTheirDialog) {
  OpenFriends(Board({Player("STEGO001", "STEGOSAURUS", 300), Player(kMePublic, "MEREX", 100)}));
  Object* stego = RowOf(h, "STEGOSAURUS");
  stego->Get<Button>()->Press();
  // Both taps come before a frame has passed, so the overlay cannot be what stops the second one.
  stego->Get<Button>()->Press();
  h.Frames(1);
  ASSERT_EQ(Sent("/getfriend"), 1u);
  // The row asks with the code the board gave for that player.
  EXPECT_EQ(Last("/getfriend")->Field("id"), "STEGO001");
  EXPECT_TRUE(Loaded("Loading"));
  FakeHttp::Reply(Last("/getfriend"), FriendJson(Stego()));
  h.Frames(2);
  EXPECT_TRUE(Loaded("FriendModal"));
  EXPECT_FALSE(Loaded("Loading"));
  EXPECT_EQ(h.gm.CurrentFriend.name, "STEGOSAURUS");
}

TEST_F(Leaderboard, TheOwnRowOpensNothing) {
  OpenFriends(Board({Player(kMePublic, "MEREX", 100)}));
  // A player cannot follow themselves, so the tap must lead to neither a request nor a dialog.
  RowOf(h, "MEREX")->Get<Button>()->Press();
  h.Frames(3);
  EXPECT_EQ(Sent("/getfriend"), 0u);
  EXPECT_FALSE(Loaded("FriendModal"));
}

TEST_F(Leaderboard, AFailedUnreadableOrEmptyProfileOpensNoDialogAndSaysSo) {
  // Four ways to get no usable profile: a failed request, a text that is not JSON, an object with
  // nothing in it, and one that reads well but has no name.
  for (const char* reply : {"", "Error", "{}", R"({"score":5})"}) {  // "": no answer at all
    SCOPED_TRACE(*reply ? reply : "network");
    OpenFriends(Board({Player("STEGO001", "STEGOSAURUS", 300)}));
    // Emptied so that the toast found below belongs to this round.
    h.gm.toastQueue.clear();
    RowOf(h, "STEGOSAURUS")->Get<Button>()->Press();
    h.Frames(1);
    if (!*reply) FakeHttp::Fail(Last("/getfriend"));
    else FakeHttp::Reply(Last("/getfriend"), reply);
    h.Frames(2);
    EXPECT_FALSE(Loaded("FriendModal"));
    EXPECT_FALSE(Loaded("Loading"));
    ASSERT_FALSE(h.gm.toastQueue.empty());
    EXPECT_EQ(h.gm.toastQueue.back().ToastText, LeaderboardRow::kNotLoadedToast);
    // And a later tap still works.
    RowOf(h, "STEGOSAURUS")->Get<Button>()->Press();
    h.Frames(1);
    // The first request and the retry. The count holds in each round because the requests are
    // cleared at its end.
    EXPECT_EQ(Sent("/getfriend"), 2u);
    http.requests.clear();
  }
}

TEST_F(Leaderboard, RowsRefilledUnderAProfileFetchLeaveNoOverlay) {
  OpenFriends(Board({Player("STEGO001", "STEGOSAURUS", 300)}));
  RowOf(h, "STEGOSAURUS")->Get<Button>()->Press();
  h.Frames(1);
  // The refill takes away the row that was waiting for the profile, and /getfriend is never
  // answered here. The overlay must still go, though the row that asked for it is no longer there
  // to take it down.
  h.Find("FriendsScreen")->Get<Social>()->RefreshRemote();
  FakeHttp::Reply(Last("/globalleaderboard"), Board({}));
  h.Frames(3);
  EXPECT_FALSE(Loaded("Loading"));
}

TEST_F(Leaderboard, AddFriendSpeaksAndOpensTheDialogOnce) {
  OpenFriends(Board({}));
  h.Find("AddFriendButton")->Get<Button>()->Press();
  h.Find("AddFriendButton")->Get<Button>()->Press();
  h.Frames(1);
  EXPECT_EQ(h.Find("VoiceOver")->Get<SoundSource>()->clip, "voice/social0");
  // The whole stack of scenes is compared, so a second AddFriend from the second tap would show.
  EXPECT_EQ(h.engine.LoadedScenes(), (std::vector<std::string>{"Friends", "AddFriend"}));
}

TEST_F(Leaderboard, BackGoesToTheMainMenu) {
  OpenFriends(Board({}));
  ASSERT_TRUE(h.Press("BackButton"));
  h.Frames(1);
  EXPECT_EQ(h.Scene(), "MainMenu");
}

}  // namespace
}  // namespace brontix
