// What the player screens send, request by request, with replies given by hand: the fields in
// their order, the upper-casing, the waits before sending, and what a lost reply leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/Button.h"
#include "platform/Layouts.h"
#include "platform/Media.h"
#include "platform/Ref.h"
#include "profiles/BetterButton.h"
#include "profiles/DinoChooser.h"
#include "profiles/ExistingUsers.h"
#include "tests/harness/Harness.h"
#include "tests/harness/FakeHttp.h"
#include "ui/GameScenes.h"

namespace brontix {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Drives the player screens with a fake HTTP client that records what is sent and answers when the
// test says so. A test loads a screen, presses its way to a request, picks that request up by path
// with Sent, compares its fields, and then replies or fails it and runs frames so that the screen
// can react. Fields are compared as an ordered list, so a changed order fails as surely as a
// changed value. No request is answered by itself, which lets the tests look at the screens while
// a reply is outstanding.
class RequestForms : public ::testing::Test {
 protected:
  RequestForms() : http(*new FakeHttp) {
    // Ownership passes to the engine here, and the fixture keeps a plain reference. Nothing else
    // may delete the client.
    h.engine.SetHttp(std::unique_ptr<HttpClient>(&http));
    RegisterGameScenes(h.engine);
    h.gm.ServerURL = "http://brontix.test";
    h.gm.GeoHost = "geo.test";
    // Starts as connected, so that requests do not wait for a network check.
    h.gm.IsConnected = true;
    h.device.id = "device-0123456789";
  }

  // The one request to this path, once it has been sent.
  FakeHttp::Request* Sent(const std::string& path) {
    // Gives the screen up to 120 frames, two seconds, to send. Null means no request came, so
    // callers check the result before reading its fields.
    if (!h.Until([&] { return !http.To(path).empty(); }, 120)) return nullptr;
    // A request sent twice fails here. For a deliberate second request, wait on the path's count
    // instead, as the retry tests do.
    EXPECT_EQ(http.To(path).size(), 1u) << path;
    return http.To(path)[0];
  }

  // Goes through the three pages of a new player, age choice 2, to the last press.
  bool MakePlayer(const std::string& name, int dinoSteps) {
    h.Load("CreateProfile");
    for (int i = 0; i < dinoSteps; ++i)
      if (!h.Press("DinoRight")) return false;
    if (!h.Press("ContinueButton")) return false;
    // Each page change gets a frame before the next page is used.
    h.Frames(1);
    h.Type("NameText", name);
    // The button named 2 is the age choice, and it arrives in the request as age "2".
    if (!h.Press("2") || !h.Press("ContinueButton")) return false;
    h.Frames(1);
    return h.Press("ContinueButton");
  }

  // The player list, answered with these players.
  void ListPlayers(const std::string& usersJson) {
    h.Load("ProfileSelect");
    FakeHttp::Reply(Sent("/users"), usersJson);
    ASSERT_TRUE(h.Until([&] { return !h.Tagged("UserRow").empty(); }));
    h.Frames(1);
  }

  Harness h;
  // Owned by the engine inside h, so it is usable for as long as the harness lives.
  FakeHttp& http;
};

TEST_F(RequestForms, NewPlayerSendsItsEightFieldsInOrder) {
  // Three steps to the right give dinotype 3, whose ending is MOSASAURUS; the typed "sam" is put
  // in upper case and joined to it.
  ASSERT_TRUE(MakePlayer("sam", 3));

  // The country is looked up first, and "/new" waits for the answer, because its last fields are
  // filled from it.
  FakeHttp::Request* geo = Sent("/json/?fields=countryCode,country");
  ASSERT_TRUE(geo);
  EXPECT_EQ(geo->url, "http://geo.test/json/?fields=countryCode,country");
  EXPECT_TRUE(geo->form.fields.empty());
  FakeHttp::Reply(geo, R"({"countryCode":"FR","country":"France"})");

  FakeHttp::Request* made = Sent("/new");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->url, "http://brontix.test/new");
  // The key comes first, then the eight fields. The name is sent twice: joined to the dinosaur's
  // ending in "name" and as typed, in upper case, in "test".
  EXPECT_EQ(made->form.fields, (Fields{{"apikey", h.gm.apiKey},
                                       {"uuid", "device-0123456789"},
                                       {"name", "SAMMOSASAURUS"},
                                       {"age", "2"},
                                       {"dinotype", "3"},
                                       {"dinocolor", "FFFFFF"},
                                       {"countrycode", "FR"},
                                       {"country", "France"},
                                       {"test", "SAM"}}));
  // This reply is a refusal and not a secret code, so the player is told and taken back to the
  // list.
  FakeHttp::Reply(made, "SWEAR");
  h.Frames(2);
  EXPECT_EQ(h.Scene(), "ProfileSelect");
  ASSERT_FALSE(h.gm.toastQueue.empty());
  EXPECT_EQ(h.gm.toastQueue[0].ToastText, "Unable to create SAMMOSASAURUS");
}

// A country look-up that never answers holds the new player up a few seconds at most: then
// "/new" goes without a country, and the player is made.
TEST_F(RequestForms, ASilentCountryLookUpIsGivenUpAndThePlayerStillMade) {
  ASSERT_TRUE(MakePlayer("amy", 0));
  ASSERT_TRUE(Sent("/json/?fields=countryCode,country"));
  // The time allowed is the look-up's own limit plus one second, at 60 frames a second, so the
  // test follows the constant if it changes.
  ASSERT_TRUE(h.Until([&] { return !http.To("/new").empty(); }, static_cast<int>(60 * (DinoChooser::kGeoSeconds + 1))));
  FakeHttp::Request* made = http.To("/new")[0];
  // Both fields are still sent, with empty values; a missing one would give no value to compare.
  EXPECT_EQ(*made->form.Find("countrycode"), "");
  EXPECT_EQ(*made->form.Find("country"), "");
  FakeHttp::Reply(made, "ABCDWXYZ");
  h.Frames(2);
  EXPECT_EQ(h.Scene(), "ProfileSelect");
}

TEST_F(RequestForms, TheListAsksForThisDevicesPlayers) {
  h.Load("ProfileSelect");
  FakeHttp::Request* users = Sent("/users");
  ASSERT_TRUE(users);
  EXPECT_EQ(users->form.fields, (Fields{{"apikey", h.gm.apiKey}, {"uuid", "device-0123456789"}}));
}

TEST_F(RequestForms, UnlinkSendsTheCodeUpperCasedOnceAndTheRowShrinksAway) {
  // The server's id is given in lower case so that the upper-casing in the request can be seen.
  ListPlayers(R"({"users":[{"name":"AMYRAPTOR","id":"abcdwxyz"}]})");
  Object* row = h.Tagged("UserRow")[0];
  auto* hold = h.Find("DeleteButton")->Get<BetterButton>();
  // Pressed and not released, so the hold keeps growing until it completes, within the four
  // seconds allowed below.
  h.Find("DeleteButton")->Get<PointerEvents>()->Down();
  ASSERT_TRUE(h.Until([&] { return hold->hasCompleted; }, 60 * 4));
  FakeHttp::Request* remove = Sent("/remove");
  ASSERT_TRUE(remove);
  EXPECT_EQ(remove->form.fields,
            (Fields{{"apikey", h.gm.apiKey}, {"uuid", "device-0123456789"}, {"id", "ABCDWXYZ"}}));

  // Steps of 5 from the row's own height, one frame each; the row goes in the step that
  // reaches 5.
  const float tall = row->rect.sizeDelta.y;
  std::vector<float> heights;
  // The reference turns null when the row is destroyed. The plain pointer above would be left
  // dangling, so the loop reads the row through this one.
  const Ref<Object> kept = row->ref();
  // The limit of 60 ends the loop if the row does not go away, and the check after it then fails.
  while (kept.get() && heights.size() < 60) {
    heights.push_back(kept.get()->rect.sizeDelta.y);
    h.Frames(1);
  }
  EXPECT_FALSE(kept.get());
  // For a row 100 high the heights seen are 100, 95 and so on down to 10, which is 19 of them
  // against 100 / 5 = 20; hence the allowance of one.
  ASSERT_NEAR(static_cast<float>(heights.size()), tall / 5, 1);
  EXPECT_EQ(heights.front(), tall);
  EXPECT_LE(heights.back(), 10);
  // No frame may shrink the row by more than one step, so it cannot vanish in a jump.
  for (size_t i = 1; i < heights.size(); ++i) EXPECT_LE(heights[i - 1] - heights[i], 5) << i;
  // Checked again after the row has gone, since the frames in between could have sent a second
  // removal.
  EXPECT_EQ(http.To("/remove").size(), 1u);
}

TEST_F(RequestForms, TheSecretCodeDialogCanBeClosedWithoutAsking) {
  ListPlayers(R"({"users":[{"name":"AMYRAPTOR","id":"ABCDWXYZ"}]})");
  ASSERT_TRUE(h.Press("AddExistingDinosaurButton"));
  h.Frames(2);
  // Something is typed first, so that closing the dialog is shown to drop a code already entered.
  h.Type("CodeText", "qrst");
  ASSERT_TRUE(h.Press("CloseConfirmButton"));
  h.Frames(2);
  EXPECT_FALSE(h.engine.IsSceneLoaded("ConfirmModal"));
  EXPECT_TRUE(http.To("/allocate").empty());
  EXPECT_EQ(h.Tagged("UserRow").size(), 1u);
}

TEST_F(RequestForms, AddByCodeSendsTheDeviceThenTheCodeUpperCased) {
  ListPlayers(R"({"users":[{"name":"AMYRAPTOR","id":"ABCDWXYZ"}]})");
  ASSERT_TRUE(h.Press("AddExistingDinosaurButton"));
  h.Frames(2);
  h.Type("CodeText", "qrstuvwx");
  ASSERT_TRUE(h.Press("ScreenOneButton"));
  FakeHttp::Request* allocate = Sent("/allocate");
  ASSERT_TRUE(allocate);
  EXPECT_EQ(allocate->form.fields,
            (Fields{{"apikey", h.gm.apiKey}, {"uuid", "device-0123456789"}, {"id", "QRSTUVWX"}}));
  // A request that never arrived linked nothing and must not say it did.
  FakeHttp::Fail(allocate);
  h.Frames(1);
  EXPECT_TRUE(h.Shown("ScreenThree"));
  // A lost request gets its own message, different from the one for an unknown code, since the
  // code may well be right.
  EXPECT_EQ(h.Text("FinalText"), "Could Not Reach The Server, Try Again Later");
  ASSERT_TRUE(h.Press("ScreenThreeButton"));
  h.Frames(2);
  EXPECT_EQ(http.To("/users").size(), 1u);  // nothing was added: no second fetch
}

TEST_F(RequestForms, ALostProfileKeepsTheListAndTheRowCanBeTriedAgain) {
  ListPlayers(R"({"users":[{"name":"AMYRAPTOR","id":"ABCDWXYZ"}]})");
  ASSERT_TRUE(h.Press("GoButton"));
  FakeHttp::Request* first = Sent("/user");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->form.fields, (Fields{{"apikey", h.gm.apiKey}, {"id", "ABCDWXYZ"}}));
  FakeHttp::Fail(first);
  h.Frames(2);
  EXPECT_EQ(h.Scene(), "ProfileSelect");
  // The loading screen has to go as well, or the row below it could not be tried again.
  EXPECT_FALSE(h.engine.IsSceneLoaded("Loading"));
  EXPECT_EQ(h.gm.toastQueue.back().ToastText, "Unable to load AMYRAPTOR, please try again");

  ASSERT_TRUE(h.Press("GoButton"));
  // Sent expects a single request to the path, so the second is waited for by count. The failed
  // one stays recorded at index 0, and the retry is at index 1.
  ASSERT_TRUE(h.Until([&] { return http.To("/user").size() == 2; }, 60));
  FakeHttp::Reply(http.To("/user")[1], R"({"name":"AMYRAPTOR","score":40,"countrycode":"FR"})");
  h.Frames(2);
  EXPECT_EQ(h.Scene(), "MainMenu");
  EXPECT_EQ(h.gm.Score, 40);
}

TEST_F(RequestForms, ALostPlayerListIsNotAnEmptyDevice) {
  h.Load("ProfileSelect");
  FakeHttp::Fail(Sent("/users"));
  h.Frames(2);
  // The overlay says that the device has no players, which is not known when the request fails.
  EXPECT_FALSE(h.engine.IsSceneLoaded("UsersOverlay"));
  EXPECT_FALSE(h.engine.IsSceneLoaded("Loading"));
  EXPECT_TRUE(h.Shown("UsersFailed"));
  EXPECT_EQ(h.Text("UsersFailedText"), ExistingUsers::kUnreachableText);
  EXPECT_TRUE(h.Tagged("UserRow").empty());

  // Trying again asks once more and, answered, shows the list in place of the message.
  ASSERT_TRUE(h.Press("UsersTryAgainButton"));
  ASSERT_TRUE(h.Until([&] { return http.To("/users").size() == 2; }, 60));
  // The message goes away when the new request is sent, before any answer has come.
  EXPECT_FALSE(h.Shown("UsersFailed"));
  FakeHttp::Reply(http.To("/users")[1], R"({"users":[{"name":"AMYRAPTOR","id":"ABCDWXYZ"}]})");
  h.Frames(2);
  EXPECT_FALSE(h.Shown("UsersFailed"));
  EXPECT_EQ(h.Tagged("UserRow").size(), 1u);
}

TEST_F(RequestForms, TheSchoolIsKeptAtOnceAndSentOneSecondLater) {
  h.gm.UserID = "ABCDWXYZ";
  h.LoadOnTop("AddSchool");
  ASSERT_TRUE(h.Press("ASDeclineButton"));
  // The choice is kept in the press itself, so the game knows it even while the request is still
  // waiting to go.
  EXPECT_EQ(h.gm.School, "DECLINED");
  h.Frames(1);
  EXPECT_TRUE(h.engine.IsSceneLoaded("Loading"));
  // A second press during the wait; the count at the end shows that it does not send the school
  // again.
  h.Press("ASDeclineButton");
  // With the one frame already run, this comes to about 0.97 seconds, just short of the delay; the
  // 0.1 added below goes past it.
  h.Seconds(0.95);
  EXPECT_TRUE(http.To("/setschool").empty());
  h.Seconds(0.1);
  FakeHttp::Request* school = Sent("/setschool");
  ASSERT_TRUE(school);
  EXPECT_EQ(school->form.fields, (Fields{{"apikey", h.gm.apiKey}, {"id", "ABCDWXYZ"}, {"school", "DECLINED"}}));
  // The dialog and the loading screen both stay until this reply, and then close together.
  FakeHttp::Reply(school, "OK");
  h.Frames(2);
  EXPECT_FALSE(h.engine.IsSceneLoaded("AddSchool"));
  EXPECT_FALSE(h.engine.IsSceneLoaded("Loading"));
  EXPECT_EQ(http.To("/setschool").size(), 1u);
}

}  // namespace
}  // namespace brontix
