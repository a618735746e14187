// Deleting a player for good from the settings dialog, against a real brontix-server.
#include <gtest/gtest.h>

#include "core/RecordReader.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "tests/profiles/ServerGame.h"
#include "ui/DeletePlayerButton.h"

namespace brontix {
namespace {

// Works only while the settings dialog is loaded, since the button lives there.
DeletePlayerButton& Hold(Harness& h) { return *h.Find("DeletePlayerButton")->Get<DeletePlayerButton>(); }

std::string Caption(Harness& h) { return h.Find("DeletePlayerButton")->FindChild("Caption")->Get<Label>()->text; }

void OpenSettings(ServerGame& g, const std::string& name, const std::string& code) {
  // Signing in is done directly in the game state, so the code must belong to a player that
  // already exists on the server for the deletion to have a target.
  g.h.gm.SetUser(name, code);
  g.h.Load("MainMenu");
  ASSERT_TRUE(g.h.Press("SettingsButton"));
  // The dialog asked for by the press is loaded on the next frame.
  g.h.Frames(1);
  ASSERT_TRUE(g.h.engine.IsSceneLoaded("SettingsScreen"));
}

TEST(DeletePlayer, LettingGoEarlyKeepsThePlayer) {
  ServerGame g;
  const std::string code = g.server.NewPlayer(g.h.device.id, "KIM");
  OpenSettings(g, "KIMRAPTOR", code);
  EXPECT_EQ(Caption(g.h), DeletePlayerButton::kIdle);
  // A warning at rest, not the green every "go" button wears.
  const Color rest = g.h.Find("DeletePlayerButton")->Get<Image>()->color;
  EXPECT_GT(rest.r, rest.g + 0.3f);
  EXPECT_GT(rest.r, rest.b + 0.3f);
  PointerDown(g.h, "DeletePlayerButton");
  g.h.Frames(60 * 2);  // two seconds of a 3.3-second hold
  EXPECT_EQ(Caption(g.h), "ARE YOU ABSOLUTELY SURE?");
  PointerUp(g.h, "DeletePlayerButton");
  ASSERT_TRUE(g.h.Until([&] { return Hold(g.h).holdTime == 0; }, 60 * 3));
  EXPECT_EQ(Caption(g.h), DeletePlayerButton::kIdle);
  EXPECT_FALSE(Hold(g.h).sent);
  EXPECT_TRUE(ReadRecord<Profile>(g.ProfileJson(code)));
}

TEST(DeletePlayer, HoldingToTheEndDeletesForGoodAndGoesBackToThePlayerList) {
  ServerGame g;
  const std::string code = g.server.NewPlayer(g.h.device.id, "LEO");
  const std::string other = g.server.NewPlayer(g.h.device.id, "MAX");
  OpenSettings(g, "LEORAPTOR", code);
  // The pointer is never lifted, so the hold runs to its end while Await keeps the game going
  // until the reply has brought the player list.
  PointerDown(g.h, "DeletePlayerButton");
  ASSERT_TRUE(g.Await([&] { return g.h.Scene() == "ProfileSelect"; }));
  EXPECT_TRUE(g.Toasted("LEORAPTOR has been deleted for good."));
  EXPECT_FALSE(g.h.gm.UserID);
  // Gone from the server, not only from this device; the other player stays.
  EXPECT_FALSE(ReadRecord<Profile>(g.ProfileJson(code)));
  EXPECT_EQ(g.DevicePlayers(), std::vector<std::string>{"MAXRAPTOR (" + other + ")"});
  // The rows load after the scene appears, so the remaining one is awaited.
  ASSERT_TRUE(g.Await([&] { return g.h.Tagged("UserRow").size() == 1; }));
}

// A dinosaur brought to this device with its code a moment ago stays: the child is told when
// they can delete it, and nothing is deleted.
TEST(DeletePlayer, ADinosaurLinkedTodayIsKeptAndTheChildIsToldWhy) {
  ServerGame g;
  const std::string code = g.server.NewPlayer("0ded0000-0000-4000-8000-000000000002", "NED");
  ASSERT_EQ(g.server.Post("/allocate", Form().Add("uuid", g.h.device.id).Add("id", code)), "OK");
  OpenSettings(g, "NEDRAPTOR", code);
  PointerDown(g.h, "DeletePlayerButton");
  ASSERT_TRUE(g.Await([&] {
    return g.Toasted("This dinosaur came to this device less than a day ago. You can delete it tomorrow.");
  }));
  EXPECT_TRUE(ReadRecord<Profile>(g.ProfileJson(code)));
}

// The first request deleted the player but its reply never came: asked again, the server says
// the player is gone, and the game treats the deletion as done.
TEST(DeletePlayer, APlayerAlreadyGoneIsADeletionDone) {
  ServerGame g;
  const std::string code = g.server.NewPlayer(g.h.device.id, "LEO");
  OpenSettings(g, "LEORAPTOR", code);
  ASSERT_EQ(g.server.Post("/deleteplayer", Form().Add("uuid", g.h.device.id).Add("id", code)), "OK");
  PointerDown(g.h, "DeletePlayerButton");
  ASSERT_TRUE(g.Await([&] { return g.h.Scene() == "ProfileSelect"; }));
  EXPECT_TRUE(g.Toasted("LEORAPTOR has been deleted for good."));
  EXPECT_FALSE(g.h.gm.UserID);
}

}  // namespace
}  // namespace brontix
