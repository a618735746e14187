// The blocked players in the settings, against the real server: each with UNBLOCK.
#include <gtest/gtest.h>

#include "tests/profiles/ServerGame.h"

namespace brontix {
namespace {

// Signs in as a player made on a live server, opens the settings over the main menu and works the
// dialog's buttons, then checks both the screen and what the server answers. Replies come over the
// network, so the tests wait for them with Await() instead of counting frames. Block() goes
// straight to the server and runs before the dialog is opened, so the list already holds its
// players.
class BlockedDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g.server.started());
    me = g.server.NewPlayer(g.h.device.id, "SAM");
    g.h.gm.UserID = me;
    g.h.gm.UserName = "SAMRAPTOR";
    g.h.Load("MainMenu");
    g.h.engine.LoadSceneOnTop("SettingsScreen");
    g.h.Frames(2);
  }
  std::string Block(const std::string& typed) {
    // Starting at 10 keeps the suffix at two digits, so the last group of the id has its twelve
    // and each player gets a device of their own.
    const std::string code = g.server.NewPlayer("c0ffee00-0000-4000-8000-0000000000" + std::to_string(10 + blocked++), typed);
    const std::string pub = g.server.PublicId(code);
    Form f;
    f.Add("id", me).Add("playerid", pub);
    EXPECT_EQ(g.server.Post("/block", f), "OK");
    return code;
  }
  ServerGame g;
  std::string me;
  int blocked = 0;
};

TEST_F(BlockedDialogTest, NobodyBlockedSaysSo) {
  ASSERT_TRUE(g.h.Press("BlockedButton"));
  ASSERT_TRUE(g.Await([&] { return g.h.Shown("BlockedDialog") && g.h.Text("BlockedMessage") == "You have not blocked anyone."; }));
  EXPECT_FALSE(g.h.Shown("BlockedRow0"));
  ASSERT_TRUE(g.h.Press("CloseBlockedButton"));
  g.h.Frames(2);
  EXPECT_FALSE(g.h.engine.IsSceneLoaded("BlockedDialog"));
}

TEST_F(BlockedDialogTest, UnblockLetsThatPlayerFollowAgain) {
  const std::string steg = Block("STEG");
  Block("CAT");
  ASSERT_TRUE(g.h.Press("BlockedButton"));
  ASSERT_TRUE(g.Await([&] { return g.h.Shown("BlockedRow1"); }));
  EXPECT_EQ(g.h.Text("BlockedRow0Name"), "STEGRAPTOR");
  EXPECT_EQ(g.h.Text("BlockedRow1Name"), "CATRAPTOR");
  EXPECT_FALSE(g.h.Shown("BlockedRow2"));

  ASSERT_TRUE(g.h.Press("BlockedRow0Unblock"));
  ASSERT_TRUE(g.Await([&] { return !g.h.Shown("BlockedRow1") && g.h.Text("BlockedRow0Name") == "CATRAPTOR"; }));
  EXPECT_TRUE(g.Toasted("STEGRAPTOR is no longer blocked"));
  Form follow;
  // The unblocked player does the asking here, so an OK shows the block is gone on the server and
  // not just from the list.
  follow.Add("id", steg).Add("friendid", g.server.PublicId(me));
  EXPECT_EQ(g.server.Post("/addfriend", follow), "OK");
  Form blockedList;
  blockedList.Add("id", me);
  EXPECT_EQ(g.server.Post("/blocked", blockedList).find("STEGRAPTOR"), std::string::npos);
}

}  // namespace
}  // namespace brontix
