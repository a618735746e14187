// The social screens against a real brontix-server: following shows in the lists, and what a
// followed player does shows in the news.
#include <gtest/gtest.h>

#include <ctime>

#include "core/RecordReader.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "social/LeaderboardRow.h"
#include "tests/profiles/ServerGame.h"

namespace brontix {
namespace {

// Each test has a ServerGame of its own with two players on it. MEERAPTOR is signed in to the game
// and works its screens; STEGRAPTOR has no game and acts through forms posted straight to the
// server. The strings me and other are secret codes, sent as "id" by whoever acts, while
// otherPublic and h.gm.PublicID are the public ids by which players are named to others. Replies
// come in their own time, so tests wait with Await for what should appear instead of counting
// frames.
class RealSocial : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // server.
    ASSERT_TRUE(game.server.started());
    other = game.server.NewPlayer("another-device", "STEG");
    // Made under the device id the game itself uses, so the server's player and the signed-in one
    // are the same.
    me = game.server.NewPlayer(game.h.device.id, "MEE");
    otherPublic = game.server.PublicId(other);
    h.gm.SetUser("MEERAPTOR", me);
    h.gm.PublicID = game.server.PublicId(me);
  }

  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (Object* row : h.Tagged("UserRow")) names.push_back(row->FindDescendant("PlayerNameText")->Get<Label>()->text);
    return names;
  }
  // Null until a row with that name is there, which lets it serve as a condition in Await. Look
  // the row up again after a list changes instead of keeping the pointer.
  Object* Row(const std::string& name) const {
    for (Object* row : h.Tagged("UserRow"))
      if (row->FindDescendant("PlayerNameText")->Get<Label>()->text == name) return row;
    return nullptr;
  }
  // Also true before any loading has begun, so waits pair it with something that only the finished
  // screen shows.
  bool Settled() const { return !h.engine.IsSceneLoaded("Loading"); }
  Profile MyProfile() { return ReadRecord<Profile>(game.ProfileJson(me)).value_or(Profile{}); }

  // A level by the other player, and a score on it that takes its top score.
  std::string OtherMakesAndTopsALevel() {
    // The level is dated November 2023 and the score below now. The tests find the score's news in
    // the first row and the level's in the second.
    Form level;
    level.Add("id", other).Add("timestables", "3,4").Add("problemtime", "10").Add("problemtypes", "1")
        .Add("lives", "3").Add("levelname", "Spikes").Add("leveldescription", "Sharp facts").Add("theme", "1")
        .Add("calc", "0").Add("keys", "0").Add("playername", "STEGRAPTOR").Add("timestamp", "1700000000");
    auto made = ReadRecord<Level>(game.server.Post("/addlevel", level));
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // the id. If the reply cannot be read, the id is empty.
    EXPECT_TRUE(made && made->levelid);
    const std::string id = made ? made->levelid.value_or("") : "";
    Form save;
    save.Add("id", other).Add("name", "STEGRAPTOR").Add("score", "250").Add("levelid", id)
        .Add("levelcreator", otherPublic).Add("levelscore", "250").Add("playtime", "40").Add("timestamp", std::to_string(std::time(nullptr)));
    const std::string zeros = "0,0,0,0,0,0,0,0,0,0,0,0";
    // Three grids of twelve rows each, corrects0 to corrects11 and so on: 36 fields, each holding
    // twelve zeros.
    for (int i = 0; i < 12; ++i)
      for (const char* grid : {"corrects", "incorrects", "correcttimes"}) save.Add(grid + std::to_string(i), zeros);
    EXPECT_TRUE(ReadRecord<SaveData>(game.server.Post("/save", save)));
    return id;
  }

  ServerGame game;
  // Refers into game, so game must stay declared above it: members are initialised in the order of
  // their declaration.
  Harness& h = game.h;
  std::string other, me, otherPublic;
};

TEST_F(RealSocial, FollowFromTheLeaderboardThenSeeThemInFollowingAndTheirTopScoreInTheNews) {
  h.Load("MainMenu");
  ASSERT_TRUE(h.Press("FriendsButton"));
  ASSERT_TRUE(game.Await([&] { return Row("STEGRAPTOR") && Settled(); }));
  // A fresh server knows only the two players that SetUp made.
  EXPECT_EQ(RowNames().size(), 2u);

  Row("STEGRAPTOR")->Get<Button>()->Press();
  ASSERT_TRUE(game.Await([&] { return h.engine.IsSceneLoaded("FriendModal") && Settled(); }));
  EXPECT_EQ(h.Text("ModalFriendNameText"), "STEGRAPTOR");
  // The button names what a press will do, so it turns to UNFOLLOW once the follow has gone
  // through.
  EXPECT_EQ(h.Text("ModalFriendText"), "FOLLOW");
  ASSERT_TRUE(h.Press("ModalFriendButton"));
  ASSERT_TRUE(game.Await([&] { return h.Text("ModalFriendText") == "UNFOLLOW"; }));
  EXPECT_TRUE(game.Toasted("You Started Following STEGRAPTOR"));
  EXPECT_EQ(MyProfile().friends, std::vector<std::string>{otherPublic});

  ASSERT_TRUE(h.Press("CloseButton"));
  ASSERT_TRUE(game.Await([&] { return !h.engine.IsSceneLoaded("FriendModal") && Settled(); }));
  ASSERT_TRUE(h.Press("FriendsButton"));
  // STEGRAPTOR is on the top players' list as well, so finding that row proves nothing. The
  // heading and the exact list of one tell the new list from the old.
  ASSERT_TRUE(game.Await([&] { return h.Text("LeaderHeadText") == "Who I'm Following" && Settled() &&
                                      RowNames() == std::vector<std::string>{"STEGRAPTOR"}; }));
  EXPECT_EQ(Row("STEGRAPTOR")->FindDescendant("PlayerStatsText")->Get<Label>()->text,
            "Level: 1 | Following: 0 | Followers: 1");

  const std::string level = OtherMakesAndTopsALevel();
  ASSERT_TRUE(h.Press("BackButton"));
  ASSERT_TRUE(game.Await([&] { return h.Scene() == "MainMenu"; }));
  ASSERT_TRUE(h.Press("NewsFeedButton"));
  // A feed without news shows a single row, so two children can only be the score and the level.
  ASSERT_TRUE(game.Await([&] { return h.Scene() == "NewsFeed" && Settled() && h.Find("Content") &&
                                      h.Find("Content")->children().size() == 2; }));
  Object* top = h.Find("Content")->children()[0].get();
  EXPECT_EQ(top->FindDescendant("UpperText")->Get<Label>()->text, "STEGRAPTOR");
  // Finding the text at position 0 means the line starts with it. The rest is the date of the run
  // and is left out.
  EXPECT_EQ(top->FindDescendant("LowerText")->Get<Label>()->text.rfind("Took the top score on Spikes with 250 points on ", 0), 0u);
  EXPECT_EQ(top->FindDescendant("EventImage")->Get<Image>()->picture, "art/ui/event_topscore");
  Object* made = h.Find("Content")->children()[1].get();
  EXPECT_EQ(made->FindDescendant("EventImage")->Get<Image>()->picture, "art/ui/event_newlevel");

  top->Get<Button>()->Press();
  ASSERT_TRUE(game.Await([&] { return h.engine.IsSceneLoaded("LevelModal") && Settled(); }));
  EXPECT_EQ(h.gm.CurrentLevel.levelid, level);
  EXPECT_EQ(h.Text("ModalTopScoreText"), "Top Scorer: STEGRAPTOR (250)");
}

// The server names the player by public id on the board; the game finds its own row by it.
TEST_F(RealSocial, TheOwnRowOnTheRealBoardIsTinted) {
  h.Load("Friends");
  ASSERT_TRUE(game.Await([&] { return Settled() && Row("MEERAPTOR") && Row("STEGRAPTOR"); }));
  const Color mine = Row("MEERAPTOR")->Get<LeaderboardRow>()->MeColor;
  EXPECT_EQ(Row("MEERAPTOR")->Get<Image>()->color, mine);
  // Without this, a board that tinted every row would pass.
  EXPECT_NE(Row("STEGRAPTOR")->Get<Image>()->color, mine);
}

TEST_F(RealSocial, FollowByFriendCodeTypedInLowerCaseAndAnUnknownCodeFails) {
  h.Load("Friends");
  ASSERT_TRUE(game.Await([&] { return Settled() && !RowNames().empty(); }));
  // The screen shows the code to read out to a friend: the public id, never the secret code.
  EXPECT_EQ(h.Text("FriendCodeText"), "Your Friend Code: " + *h.gm.PublicID);
  std::string lower;
  // The cast matters: tolower is undefined for a negative char other than EOF.
  for (char c : otherPublic) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A friend's secret code is no friend code.
  for (auto [code, followed] : {std::pair{std::string("NOSUCHDINO"), false}, std::pair{other, false},
                                std::pair{lower, true}}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(h.Press("AddFriendButton"));
    ASSERT_TRUE(game.Await([&] { return h.Shown("FriendIDText"); }));
    h.Type("FriendIDText", code);
    ASSERT_TRUE(h.Press("TryButton"));
    // Waits for either panel, so a wrong outcome shows at once in the comparison below instead of
    // as a timeout.
    ASSERT_TRUE(game.Await([&] { return h.Shown("SuccessPanel") || h.Shown("FailurePanel"); }));
    EXPECT_EQ(h.Shown("SuccessPanel"), followed);
    // Each panel has its own button back.
    ASSERT_TRUE(h.Press(followed ? "HomeButton" : "HomeButton2"));
    ASSERT_TRUE(game.Await([&] { return !h.engine.IsSceneLoaded("AddFriend") && Settled(); }));
  }
  // The two refused codes left nothing behind, and the one typed in lower case is stored in the
  // server's own spelling.
  EXPECT_EQ(MyProfile().friends, std::vector<std::string>{otherPublic});
  ASSERT_TRUE(game.Await([&] { return Row("STEGRAPTOR") &&
                                      Row("STEGRAPTOR")->FindDescendant("PlayerStatsText")->Get<Label>()->text ==
                                          "Level: 1 | Following: 0 | Followers: 1"; }));
}

// Null when the row, the named part or its Button is missing.
Button* RowButton(Object* row, const char* name) {
  Object* o = row ? row->FindDescendant(name) : nullptr;
  return o ? o->Get<Button>() : nullptr;
}

TEST_F(RealSocial, OnTheFollowersTabAFollowerIsRemovedOrBlocked) {
  const std::string cat = game.server.NewPlayer("third-device", "CAT");
  const std::string myPublic = *h.gm.PublicID;
  // In this form "id" is the player who acts and "friendid" the one who is followed, so both
  // others now follow the signed-in player.
  for (const auto& who : {other, cat}) {
    Form f;
    f.Add("id", who).Add("friendid", myPublic);
    ASSERT_EQ(game.server.Post("/addfriend", f), "OK");
  }
  h.Load("Friends");
  ASSERT_TRUE(game.Await([&] { return Settled() && Row("STEGRAPTOR"); }));
  // Not on the top players: only a child's own followers can be removed.
  EXPECT_FALSE(Row("STEGRAPTOR")->FindDescendant("RemoveButton")->activeInHierarchy());
  ASSERT_TRUE(h.Press("FollowersButton"));
  // The top players' rows stay until the followers come: the list is the two followers alone.
  ASSERT_TRUE(game.Await([&] { return Settled() && h.Text("LeaderHeadText") == "Who's Following Me" &&
                                      RowNames().size() == 2 && Row("STEGRAPTOR") && Row("CATRAPTOR"); }));
  for (const char* name : {"STEGRAPTOR", "CATRAPTOR"})
    for (const char* action : {"RemoveButton", "BlockButton"})
      EXPECT_TRUE(Row(name)->FindDescendant(action)->activeInHierarchy()) << name << " " << action;

  ASSERT_NE(RowButton(Row("STEGRAPTOR"), "RemoveButton"), nullptr);
  RowButton(Row("STEGRAPTOR"), "RemoveButton")->Press();
  // The exact list shows both that STEGRAPTOR has gone and that CATRAPTOR was left alone.
  ASSERT_TRUE(game.Await([&] { return Settled() && RowNames() == std::vector<std::string>{"CATRAPTOR"}; }));
  EXPECT_TRUE(game.Toasted("STEGRAPTOR no longer follows you"));
  EXPECT_TRUE(MyProfile().followedby == std::vector<std::string>{game.server.PublicId(cat)});

  RowButton(Row("CATRAPTOR"), "BlockButton")->Press();
  ASSERT_TRUE(game.Await([&] { return Settled() && RowNames().empty() && game.Toasted("You blocked CATRAPTOR"); }));
  // Blocking also ends the follow, with no separate removal needed.
  EXPECT_TRUE(MyProfile().followedby.empty());
  // The blocked player cannot come back; the removed one can.
  Form again;
  again.Add("id", cat).Add("friendid", myPublic);
  // Any answer but "OK" counts as a refusal; the wording is not fixed here.
  EXPECT_NE(game.server.Post("/addfriend", again), "OK");
  Form back;
  back.Add("id", other).Add("friendid", myPublic);
  EXPECT_EQ(game.server.Post("/addfriend", back), "OK");
}

TEST_F(RealSocial, AReportFromTheFriendDialogReachesTheServer) {
  h.Load("Friends");
  ASSERT_TRUE(game.Await([&] { return Row("STEGRAPTOR") && Settled(); }));
  Row("STEGRAPTOR")->Get<Button>()->Press();
  ASSERT_TRUE(game.Await([&] { return h.engine.IsSceneLoaded("FriendModal") && Settled(); }));
  ASSERT_TRUE(h.Press("ReportButton"));
  ASSERT_TRUE(game.Await([&] { return h.Shown("Reason_rude"); }));
  EXPECT_EQ(h.Text("ReportTitleText"), "What is wrong with STEGRAPTOR?");
  // Buttons are named by the short reason, such as "contact", and show a sentence for the child.
  // The server's list is searched for the short reason.
  EXPECT_EQ(h.Text("Reason_contact"), "ASKS TO CHAT OR MEET");
  ASSERT_TRUE(h.Press("Reason_rude"));
  ASSERT_TRUE(game.Await([&] { return h.Shown("ReportThanks"); }));
  EXPECT_EQ(h.Text("ReportThanksText"), "Thank you for telling us. A grown-up will look at it.");
  EXPECT_FALSE(h.Shown("Reason_rude"));
  ASSERT_TRUE(h.Press("ReportOkButton"));
  ASSERT_TRUE(game.Await([&] { return !h.engine.IsSceneLoaded("ReportDialog"); }));
  // OK closes the report alone; the friend dialog it was opened from is still there.
  EXPECT_TRUE(h.engine.IsSceneLoaded("FriendModal"));
  // The server's own list of reports, searched for the public id and the reason without relying on
  // its layout. It is printed whole if either is absent.
  const std::string listed = game.server.Operator("--reports");
  EXPECT_NE(listed.find(otherPublic), std::string::npos) << listed;
  EXPECT_NE(listed.find("rude"), std::string::npos) << listed;
}

TEST_F(RealSocial, AReportFromTheLevelDialogReachesTheServer) {
  const std::string level = OtherMakesAndTopsALevel();
  Form follow;
  follow.Add("id", me).Add("friendid", otherPublic);
  // Followed only after the level and the score were made, yet the feed holds both: news from
  // before the follow is shown too.
  ASSERT_EQ(game.server.Post("/addfriend", follow), "OK");
  h.Load("NewsFeed");
  ASSERT_TRUE(game.Await([&] { return Settled() && h.Find("Content") && h.Find("Content")->children().size() == 2; }));
  // The first row is the score's news; tapping it opens the level the score was made on.
  h.Find("Content")->children()[0]->Get<Button>()->Press();
  ASSERT_TRUE(game.Await([&] { return h.engine.IsSceneLoaded("LevelModal") && Settled(); }));
  ASSERT_TRUE(h.Press("ReportButton"));
  ASSERT_TRUE(game.Await([&] { return h.Shown("Reason_contact"); }));
  // From this dialog the report is about the level, so the title has the level's name and the
  // server's list is searched for the level id, not for a player.
  EXPECT_EQ(h.Text("ReportTitleText"), "What is wrong with Spikes?");
  ASSERT_TRUE(h.Press("Reason_contact"));
  ASSERT_TRUE(game.Await([&] { return h.Shown("ReportThanks"); }));
  const std::string listed = game.server.Operator("--reports");
  EXPECT_NE(listed.find(level), std::string::npos) << listed;
  EXPECT_NE(listed.find("contact"), std::string::npos) << listed;
}

}  // namespace
}  // namespace brontix
