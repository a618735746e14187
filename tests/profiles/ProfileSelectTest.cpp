// The device's player list against the real server: rows with secret codes, choosing a
// player, linking by code, the empty-device notice and the press-and-hold unlink.
#include <gtest/gtest.h>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "profiles/BetterButton.h"
#include "profiles/FingerSize.h"
#include "tests/profiles/ServerGame.h"
#include "interface/Layout.h"

namespace brontix {
namespace {

// Runs the player list against a real server and compares what the screen shows with what the
// server holds for the device. A test makes players on the server first, loads the list, and waits
// with Await because replies come from another process and take real time; Until and Frames are
// used for steps that depend on game frames alone. Rows are found by their UserRow tag once they
// have arrived. Lookups by plain name, such as the delete button found here, suit lists with a
// single row.
BetterButton& Hold(Harness& h) { return *h.Find("DeleteButton")->Get<BetterButton>(); }

// Takes the dialog from the list's add button to its last screen and leaves it open there with the
// result in FinalText, so the caller still has to press ScreenThreeButton. A failed ASSERT here
// returns from this helper but does not end the calling test.
void TypeCode(ServerGame& g, const std::string& code) {
  ASSERT_TRUE(g.h.Press("AddExistingDinosaurButton"));
  // Waits for the header text as well as the screen, because the screen can be showing before its
  // text has been filled in.
  ASSERT_TRUE(g.Await([&] { return g.h.Shown("ScreenOne") && !g.h.Text("HeaderText").empty(); }));
  EXPECT_EQ(g.h.Text("HeaderText"), "Enter The Secret Code Of The Dinosaur You Wish To Add!");
  EXPECT_FALSE(g.h.Shown("ScreenTwo"));
  EXPECT_FALSE(g.h.Shown("ScreenThree"));
  g.h.Type("CodeText", code);
  ASSERT_TRUE(g.h.Press("ScreenOneButton"));
  // The middle screen shows as soon as the code is sent and stays until the reply brings up the
  // third.
  EXPECT_TRUE(g.h.Shown("ScreenTwo"));
  ASSERT_TRUE(g.Await([&] { return g.h.Shown("ScreenThree"); }));
}

// Waits for the list to show n rows, then one frame more so that the new rows have started.
bool AwaitRows(ServerGame& g, size_t n) {
  if (!g.Await([&] { return g.h.Tagged("UserRow").size() == n; })) return false;
  g.h.Frames(1);
  return true;
}

// The cast to unsigned char matters: tolower is undefined for a negative value, which a plain char
// can hold.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(ProfileSelect, ListsTheDevicePlayersWithTheirCodesInServerOrder) {
  ServerGame g;
  const std::string a = g.server.NewPlayer(g.h.device.id, "AMY");
  const std::string b = g.server.NewPlayer(g.h.device.id, "BEN");
  // A player of another device, who must not appear: the wait below asks for exactly two rows.
  g.server.NewPlayer("another-device-0002", "CAL");
  g.h.Load("ProfileSelect");
  ASSERT_TRUE(AwaitRows(g, 2));
  // The order to expect is taken from the server and not from the order in which the players were
  // made.
  auto expected = g.DevicePlayers();
  auto rows = g.h.Tagged("UserRow");
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_GE(Layout::RectOf(g.h.engine, *rows[i]).h, FingerSize::kUnits) << i;  // a finger high
  EXPECT_EQ(rows[0]->FindChild("UserText")->Get<Label>()->text, expected[0]);
  EXPECT_EQ(rows[1]->FindChild("UserText")->Get<Label>()->text, expected[1]);
  EXPECT_TRUE(g.Toasted("Select or create a new Dinosaur, Palaeontologist!"));
  EXPECT_FALSE(g.h.engine.IsSceneLoaded("UsersOverlay"));
  EXPECT_FALSE(g.h.engine.IsSceneLoaded("Loading"));
  (void)a;
  (void)b;
}

TEST(ProfileSelect, TheLogHoldsOnlyAShortDeviceId) {
  ServerGame g;
  g.h.Load("ProfileSelect");
  // The overlay appears once the server's empty answer has been handled, so by then the request
  // has been made and the log can be examined.
  ASSERT_TRUE(g.Await([&] { return g.h.engine.IsSceneLoaded("UsersOverlay"); }));
  EXPECT_TRUE(g.h.engine.log().Contains("Device: " + ShortDeviceId(g.h.device.id)));
  // The full id must not appear anywhere in the log, including as part of a longer line.
  EXPECT_FALSE(g.h.engine.log().Contains(g.h.device.id));
}

TEST(ProfileSelect, ADeviceWithNoPlayersShowsTheOverlay) {
  ServerGame g;
  g.h.Load("ProfileSelect");
  ASSERT_TRUE(g.Await([&] { return g.h.engine.IsSceneLoaded("UsersOverlay"); }));
  EXPECT_TRUE(g.h.Tagged("UserRow").empty());
}

TEST(ProfileSelect, WaitsForTheNetworkBeforeAsking) {
  ServerGame g;
  g.server.NewPlayer(g.h.device.id, "DOT");
  // Offline, the overlay's own network checks keep the request waiting.
  g.h.device.online = false;
  // Both the device's state and the game's last known result are set to offline, so the list
  // cannot go ahead on an old answer.
  g.h.gm.IsConnected = false;
  g.h.Load("ProfileSelect");
  g.h.Seconds(1.5);
  // A player does exist for this device, so an empty list here means the request is still waiting,
  // not that it found nobody.
  EXPECT_TRUE(g.h.Tagged("UserRow").empty());
  EXPECT_FALSE(g.h.gm.IsConnected);
  g.h.device.online = true;  // the overlay's next check lets the request go
  ASSERT_TRUE(AwaitRows(g, 1));
}

TEST(ProfileSelect, ChoosingAPlayerSignsInAndOpensTheMenu) {
  ServerGame g;
  const std::string code = g.server.NewPlayer(g.h.device.id, "EVE", 2);
  // Set as though someone had already been on the menu; choosing a player must clear it so that
  // the new one is greeted.
  g.h.gm.HasSeenMainMenu = true;
  g.h.Load("ProfileSelect");
  ASSERT_TRUE(AwaitRows(g, 1));
  ASSERT_TRUE(g.h.Press("GoButton"));
  // The code and name come from the row and are set by the press itself. The dinosaur and country
  // checked further down need the profile reply, so they are read after the menu has opened.
  EXPECT_EQ(g.h.gm.UserID, code);
  EXPECT_EQ(g.h.gm.UserName, "EVERAPTOR");
  EXPECT_FALSE(g.h.gm.HasSeenMainMenu);
  ASSERT_TRUE(g.Await([&] { return g.h.Scene() == "MainMenu"; }));
  EXPECT_EQ(g.h.gm.DinoType, 2);
  EXPECT_EQ(g.h.gm.DinoColor, "33AA55");
  EXPECT_EQ(g.h.gm.CountryCode, "GB");
}

TEST(ProfileSelect, ALowerCaseCodeLinksThePlayerAndTheListShowsIt) {
  ServerGame g;
  // Made on another device, so this one starts empty and the code is entered from the overlay, a
  // different way in from the one TypeCode uses.
  const std::string code = g.server.NewPlayer("another-device-0002", "FAY");
  g.h.Load("ProfileSelect");
  ASSERT_TRUE(g.Await([&] { return g.h.engine.IsSceneLoaded("UsersOverlay"); }));
  ASSERT_TRUE(g.h.Press("OverlayCodeButton"));
  g.h.Frames(2);
  // The code is typed in lower case, yet the row below must show it as the server gave it.
  g.h.Type("CodeText", Lower(code));
  ASSERT_TRUE(g.h.Press("ScreenOneButton"));
  ASSERT_TRUE(g.Await([&] { return g.h.Shown("ScreenThree"); }));
  EXPECT_EQ(g.h.Text("FinalText"), "Dinosaur Successfully Added To Device");
  ASSERT_TRUE(g.h.Press("ScreenThreeButton"));
  ASSERT_TRUE(AwaitRows(g, 1));
  EXPECT_FALSE(g.h.engine.IsSceneLoaded("ConfirmModal"));
  EXPECT_FALSE(g.h.engine.IsSceneLoaded("UsersOverlay"));
  EXPECT_EQ(g.h.Text("UserText"), "FAYRAPTOR (" + code + ")");
  // Another second of frames gives a repeated fetch the chance to add the player twice.
  g.h.Frames(60);
  EXPECT_EQ(g.h.Tagged("UserRow").size(), 1u);
}

TEST(ProfileSelect, AddingASecondPlayerByCodeListsEachPlayerOnce) {
  ServerGame g;
  const std::string mine = g.server.NewPlayer(g.h.device.id, "ROB");
  const std::string theirs = g.server.NewPlayer("another-device-0002", "SUE");
  g.h.Load("ProfileSelect");
  ASSERT_TRUE(AwaitRows(g, 1));
  TypeCode(g, theirs);
  EXPECT_EQ(g.h.Text("FinalText"), "Dinosaur Successfully Added To Device");
  ASSERT_TRUE(g.h.Press("ScreenThreeButton"));
  // Waits for two rows or more, not exactly two: a list with a doubled player then gets through
  // the wait and fails on the comparison below, which shows what was listed.
  ASSERT_TRUE(g.Await([&] { return !g.h.engine.IsSceneLoaded("Loading") && g.h.Tagged("UserRow").size() >= 2; }));
  g.h.Frames(2);
  std::vector<std::string> shown;
  for (Object* row : g.h.Tagged("UserRow")) shown.push_back(row->FindChild("UserText")->Get<Label>()->text);
  EXPECT_EQ(shown, g.DevicePlayers());
  EXPECT_EQ(shown.size(), 2u);
  (void)mine;
}

TEST(ProfileSelect, AnUnknownCodeIsNotFoundAndChangesNothing) {
  ServerGame g;
  g.server.NewPlayer(g.h.device.id, "GUS");
  g.h.Load("ProfileSelect");
  ASSERT_TRUE(AwaitRows(g, 1));
  TypeCode(g, "nosuchdino");
  EXPECT_EQ(g.h.Text("FinalText"), "Dinosaur Not Found, Try Another Code");
  ASSERT_TRUE(g.h.Press("ScreenThreeButton"));
  g.h.Frames(2);
  EXPECT_FALSE(g.h.engine.IsSceneLoaded("ConfirmModal"));
  EXPECT_EQ(g.h.Tagged("UserRow").size(), 1u);
  // Asks the server itself, so a link made there without showing on screen would also be noticed.
  EXPECT_EQ(g.DevicePlayers().size(), 1u);
}

TEST(ProfileSelect, AnEmptyCodeIsNotFoundWithoutAsking) {
  ServerGame g;
  g.h.Load("ProfileSelect");
  ASSERT_TRUE(g.Await([&] { return g.h.engine.IsSceneLoaded("UsersOverlay"); }));
  ASSERT_TRUE(g.h.Press("OverlayCodeButton"));
  g.h.Frames(2);
  ASSERT_TRUE(g.h.Press("ScreenOneButton"));
  // Checked straight after the press, with no waiting: an empty code is turned down on the spot.
  EXPECT_TRUE(g.h.Shown("ScreenThree"));
  EXPECT_EQ(g.h.Text("FinalText"), "Dinosaur Not Found, Try Another Code");
}

TEST(ProfileSelect, ReleasingEarlySendsNothingAndRestoresTheLabel) {
  ServerGame g;
  const std::string code = g.server.NewPlayer(g.h.device.id, "HAL");
  g.h.Load("ProfileSelect");
  ASSERT_TRUE(AwaitRows(g, 1));
  const std::string label = "HALRAPTOR (" + code + ")";
  EXPECT_EQ(g.h.Text("UserText"), label);
  // The pointer can be kept through the test because releasing early leaves this row in the list.
  Object* row = g.h.Tagged("UserRow")[0];

  PointerDown(g.h, "DeleteButton");
  g.h.Frames(60 * 2);  // two seconds of a 3.3-second hold
  // holdTime is the fraction of the hold completed: two seconds out of 3.3 is about 0.61.
  EXPECT_GT(Hold(g.h).holdTime, 0.5f);
  EXPECT_EQ(g.h.Text("UserText"), "ARE YOU ABSOLUTELY SURE?");
  EXPECT_TRUE(row->Get<Animator>()->enabled);
  // The row has run along the gradient as far as the hold.
  EXPECT_EQ(row->Get<Image>()->color, Hold(g.h).GreenToRed.Evaluate(Hold(g.h).holdTime));
  // Shows that the colour has really moved; the check above would also pass if the gradient were
  // the same all along.
  EXPECT_NE(row->Get<Image>()->color, Hold(g.h).GreenToRed.Evaluate(0));
  PointerUp(g.h, "DeleteButton");
  EXPECT_EQ(g.h.Text("UserText"), "HALRAPTOR IS SAFE ON THIS DEVICE...");
  EXPECT_FALSE(row->Get<Animator>()->enabled);
  // After release the hold runs back down to 0 over some frames, and the reassuring text stays
  // until then. The usual label and the starting colour return when it gets there.
  ASSERT_TRUE(g.h.Until([&] { return Hold(g.h).holdTime == 0; }, 60 * 4));
  EXPECT_EQ(g.h.Text("UserText"), label);
  EXPECT_EQ(row->Get<Image>()->color, Hold(g.h).GreenToRed.Evaluate(0));
  EXPECT_FALSE(Hold(g.h).hasCompleted);
  // The server must still have the player on this device, under the same label.
  EXPECT_EQ(g.DevicePlayers(), std::vector<std::string>{label});
}

TEST(ProfileSelect, HoldingToTheEndUnlinksThePlayerAndTheRowGoes) {
  ServerGame g;
  g.server.NewPlayer(g.h.device.id, "IVY");
  g.h.Load("ProfileSelect");
  ASSERT_TRUE(AwaitRows(g, 1));
  PointerDown(g.h, "DeleteButton");
  // Three seconds of the 3.3 is about 0.91 of the hold, late enough for the text to have moved on
  // from the question seen at two seconds, but not yet complete.
  g.h.Frames(60 * 3);
  EXPECT_EQ(g.h.Text("UserText"), "DELETING DINOSAUR...");
  ASSERT_TRUE(g.h.Until([&] { return Hold(g.h).hasCompleted; }, 60 * 2));
  EXPECT_EQ(g.h.Text("UserText"), "DINOSAUR DELETED");
  EXPECT_TRUE(g.Toasted("IVYRAPTOR has been deleted from this device."));
  // Letting go and pressing again once it is done changes nothing.
  PointerUp(g.h, "DeleteButton");
  // The row is still there while it goes away, so it can still receive presses. Neither another
  // hold nor the choose button may act on it; the user id staying unset shows that nobody was
  // signed in.
  PointerDown(g.h, "DeleteButton");
  g.h.Press("GoButton");
  EXPECT_FALSE(g.h.gm.UserID);
  ASSERT_TRUE(g.Await([&] { return g.h.Tagged("UserRow").empty(); }));
  // The row leaving the screen and the link leaving the server are separate events, so each has
  // its own wait.
  ASSERT_TRUE(g.Await([&] { return g.DevicePlayers().empty(); }));
  int deleted = 0;
  // Adds 1 for each matching toast. The second press on the finished button must not have
  // announced the deletion again.
  for (const auto& t : g.h.gm.toastQueue) deleted += t.ToastText == "IVYRAPTOR has been deleted from this device.";
  EXPECT_EQ(deleted, 1);
}

TEST(ProfileSelect, AddProfileButtonOpensTheCreationScreen) {
  ServerGame g;
  g.server.NewPlayer(g.h.device.id, "JOY");
  g.h.Load("ProfileSelect");
  ASSERT_TRUE(AwaitRows(g, 1));
  ASSERT_TRUE(g.h.Press("AddProfileButton"));
  // The new scene becomes current when the next frame runs.
  g.h.Frames(1);
  EXPECT_EQ(g.h.Scene(), "CreateProfile");
}

}  // namespace
}  // namespace brontix
