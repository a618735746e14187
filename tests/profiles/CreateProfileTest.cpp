// The creation screen, against the real server: the pages, the dinosaur and colour read back,
// the name with its ending, the geolocation request and "/new".
#include <gtest/gtest.h>

#include "core/RecordReader.h"
#include "platform/Image.h"
#include "platform/Media.h"
#include "platform/TextInput.h"
#include "profiles/DinoChooser.h"
#include "tests/profiles/ServerGame.h"

namespace brontix {
namespace {

// Drives the creation screen by button names and typed text, then checks the result on both sides:
// the chooser's own fields and the record the server hands back. The pages run dinosaur, then name
// and age, then the meeting page whose button reads FINISH, and a frame passes after each page
// turn before the next page is used. What follows FINISH is asynchronous, so a test waits for
// ProfileSelect before it looks at toasts or players.
DinoChooser& Chooser(Harness& h) { return *h.Find("CreateProfile")->Get<DinoChooser>(); }

int VoicePlays(Harness& h) { return h.Find("VoiceOver")->Get<SoundSource>()->plays; }

// Walks the three pages: dinosaur moves, then the typed name and age, then FINISH.
void MakeDinosaur(ServerGame& g, int rights, const std::string& name, const std::string& age) {
  // The number of moves also decides the ending of the name: 0 gives RANNOSAURUS REX, 1 CERATOPS,
  // 2 RAPTOR and 3 MOSASAURUS. A failed ASSERT_TRUE returns from this helper only, and the calling
  // test carries on.
  for (int i = 0; i < rights; ++i) ASSERT_TRUE(g.h.Press("DinoRight"));
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  g.h.Frames(1);
  g.h.Type("NameText", name);
  // An empty age presses no age button, which leaves PlayerAge at its starting 0; otherwise the
  // age is the name of the button, such as 4.
  if (!age.empty()) {
    ASSERT_TRUE(g.h.Press(age));
  }
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  g.h.Frames(1);
  // Returns with the creation still under way, so the caller can press more buttons before it
  // awaits the result.
  ASSERT_TRUE(g.h.Press("ContinueButton"));
}

TEST(CreateProfile, MakesThePlayerAndTheListShowsItWithItsCode) {
  ServerGame g;
  ASSERT_TRUE(g.server.started());
  g.h.Load("CreateProfile");
  // A colour picked on dinosaur 2 does not follow to dinosaur 3: its own colour is stored.
  g.h.Press("DinoRight");
  g.h.Press("DinoRight");
  g.h.Press("Red");
  g.h.Press("DinoRight");
  EXPECT_EQ(Chooser(g.h).CurrentDinoIndex, 3);
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  g.h.Frames(1);
  EXPECT_EQ(g.h.Text("TitleText"), "Choose Your Name & Age");
  EXPECT_FALSE(g.h.Shown("Colors"));
  EXPECT_TRUE(g.h.Shown("DemoPanel"));
  g.h.Type("NameText", "sam");
  g.h.Press("2");
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  g.h.Frames(1);
  EXPECT_EQ(g.h.Text("TitleText"), "Meet SAMMOSASAURUS");
  EXPECT_EQ(g.h.Text("ContinueButtonText"), "FINISH");
  EXPECT_EQ(Chooser(g.h).SelectedDinoRGB, "FFFFFF");
  ASSERT_TRUE(g.h.Press("ContinueButton"));

  // The rows can come later than the scene, so both are awaited; with the scene alone the row's
  // text could be read too early.
  ASSERT_TRUE(g.Await([&] { return g.h.Scene() == "ProfileSelect" && !g.h.Tagged("UserRow").empty(); }));
  EXPECT_TRUE(g.Toasted("SAMMOSASAURUS has been successfully created"));
  auto players = g.DevicePlayers();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(g.h.Text("UserText"), players[0]);
  EXPECT_EQ(players[0].rfind("SAMMOSASAURUS (", 0), 0u);

  // SAMMOSASAURUS with the space and bracket after it makes 15 characters, and the closing bracket
  // is one more: with an 8-character code the text is 24 long, and 24 - 16 leaves the 8.
  const std::string code = players[0].substr(15, players[0].size() - 16);
  auto profile = ReadRecord<Profile>(g.ProfileJson(code));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->dinotype, 3);
  EXPECT_EQ(profile->age, 2);
  EXPECT_EQ(profile->dinocolor, "FFFFFF");
  EXPECT_EQ(profile->countrycode, "GB");  // the local server's geolocation stand-in
}

TEST(CreateProfile, PickedColourIsStoredAsUpperCaseHex) {
  ServerGame g;
  g.h.Load("CreateProfile");
  // Each channel is scaled to 255 and written as two hex digits: 0.55 gives 140.25, so 140 or 8C,
  // and 0.13 gives 33.15, so 33 or 21.
  g.h.Press("Orange");
  g.h.Press("ContinueButton");
  // Orange is 1.0, 0.55, 0.13: FF, 8C, 21.
  EXPECT_EQ(Chooser(g.h).SelectedDinoRGB, "FF8C21");
}

// Nothing picked: the dinosaur keeps its model's own colour, which need not be white.
TEST(CreateProfile, NoColourPickedGivesTheModelsOwnColour) {
  ServerGame g;
  ASSERT_GT(g.h.gm.Dinosaurs.size(), 1u);
  // Every mesh part is painted, so it does not matter which one the colour is read from, and
  // before Load, so it does not matter when. 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, hence
  // 336699.
  for (MeshPart* part : g.h.gm.Dinosaurs[1]->GetInChildren<MeshPart>(true))
    part->materialColor = Color{0.2f, 0.4f, 0.6f, 1};
  g.h.Load("CreateProfile");
  ASSERT_TRUE(g.h.Press("DinoRight"));
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  EXPECT_EQ(Chooser(g.h).SelectedDinoRGB, "336699");
}

TEST(CreateProfile, ArrowsStopAtBothEndsWithoutAVoice) {
  ServerGame g;
  g.h.Load("CreateProfile");
  // Taken after Load so that whatever loading plays is already in the count.
  const int greeting = VoicePlays(g.h);
  EXPECT_EQ(g.h.Find("VoiceOver")->Get<SoundSource>()->clip, "voice/profile_greeting");
  g.h.Press("DinoLeft");
  EXPECT_EQ(Chooser(g.h).CurrentDinoIndex, 0);
  EXPECT_EQ(VoicePlays(g.h), greeting);
  // Six presses make four moves, to 1, 2, 3 and 4; the last two are stopped at the end and must
  // add no play, hence greeting + 4.
  for (int i = 0; i < 6; ++i) g.h.Press("DinoRight");
  EXPECT_EQ(Chooser(g.h).CurrentDinoIndex, 4);
  EXPECT_EQ(VoicePlays(g.h), greeting + 4);
  EXPECT_EQ(g.h.Find("VoiceOver")->Get<SoundSource>()->clip, "voice/dino4");
  g.h.Frames(1);
  // One dinosaur on the stand, the others gone.
  EXPECT_EQ(g.h.Find("DinoChooser")->children().size(), 1u);
}

// The field keeps letters only, as the server takes them: digits, spaces and symbols never show.
TEST(CreateProfile, TheNameFieldTakesLettersOnly) {
  ServerGame g;
  g.h.Load("CreateProfile");
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  g.h.Frames(1);
  // Accented letters count as letters, given here as UTF-8 bytes; E2 80 AE is the invisible
  // right-to-left override and is dropped. Its literal is split because the hex escape would
  // otherwise take the c and d after it as digits. The last case is cut from 16 letters to 12.
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {{"sam7", "sam"}, {"ADD ME 0770", "ADDME"}, {"evil.guy@12", "evilguy"}, {"\xC3\x89lodie", "\xC3\x89lodie"},
               {"\xC5\x81ukasz!", "\xC5\x81ukasz"}, {"ab\xE2\x80\xAE" "cd", "abcd"}, {"123 $%", ""},
               {"abcdefghijklmnop", "abcdefghijkl"}};
  for (const auto& c : cases) {
    g.h.Type("NameText", c.typed);
    EXPECT_EQ(g.h.Find("NameText")->Get<TextInput>()->text(), c.kept) << c.typed;
  }
  g.h.Type("NameText", "zo\xC3\xAB 9");
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  g.h.Frames(1);
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  ASSERT_TRUE(g.Await([&] { return g.h.Scene() == "ProfileSelect" && !g.h.Tagged("UserRow").empty(); }));
  ASSERT_EQ(g.DevicePlayers().size(), 1u);
  // Accented letters are capitals too.
  EXPECT_EQ(g.DevicePlayers()[0].rfind("ZO\xC3\x8B" "RANNOSAURUS REX (", 0), 0u) << g.DevicePlayers()[0];
}

TEST(CreateProfile, EmptyNameStaysOnTheNamePage) {
  ServerGame g;
  g.h.Load("CreateProfile");
  g.h.Press("ContinueButton");
  g.h.Frames(1);
  // Refused for want of a name: pages count from 0, so the chooser is still on page 1.
  g.h.Press("ContinueButton");
  EXPECT_EQ(Chooser(g.h).page, 1);
  EXPECT_EQ(g.h.Text("TitleText"), "Choose Your Name & Age");
}

TEST(CreateProfile, AgeIsTheLastAgeButtonPressedAndOnlyItIsTinted) {
  ServerGame g;
  g.h.Load("CreateProfile");
  auto& c = Chooser(g.h);
  EXPECT_EQ(c.PlayerAge, 0);
  g.h.Press("ContinueButton");
  g.h.Frames(1);
  g.h.Press("3");
  g.h.Press("1");
  EXPECT_EQ(c.PlayerAge, 1);
  for (Object* b : g.h.Tagged("AgeButton"))
    EXPECT_EQ(b->Get<Image>()->color, b->name == "1" ? c.ButtonTint : Color{}) << b->name;
}

TEST(CreateProfile, RefusedNameSaysSoAndMakesNobody) {
  ServerGame g;
  g.h.Load("CreateProfile");
  MakeDinosaur(g, 1, "fuk", "");
  // Only the scene is awaited, since a refused name leaves no row to wait for.
  ASSERT_TRUE(g.Await([&] { return g.h.Scene() == "ProfileSelect"; }));
  EXPECT_TRUE(g.Toasted("Unable to create FUKCERATOPS"));
  EXPECT_TRUE(g.DevicePlayers().empty());
}

TEST(CreateProfile, SecondFinishPressMakesOnlyOneDinosaur) {
  ServerGame g;
  g.h.Load("CreateProfile");
  MakeDinosaur(g, 0, "Ann", "");
  // These presses can land while the first request is still open. Their own results are left
  // unchecked, as it is the number of players that counts.
  g.h.Press("ContinueButton");
  g.h.Press("ContinueButton");
  ASSERT_TRUE(g.Await([&] { return g.h.Scene() == "ProfileSelect" && !g.h.Tagged("UserRow").empty(); }));
  EXPECT_EQ(g.DevicePlayers().size(), 1u);
}

TEST(CreateProfile, BackWhileFinishIsOnItsWayLosesNothing) {
  ServerGame g;
  g.h.Load("CreateProfile");
  MakeDinosaur(g, 0, "Ann", "");
  ASSERT_TRUE(g.h.Press("CancelButton"));
  ASSERT_TRUE(g.Await([&] { return g.h.Scene() == "ProfileSelect" && !g.h.Tagged("UserRow").empty(); }));
  EXPECT_EQ(g.DevicePlayers().size(), 1u);
}

TEST(CreateProfile, UnreachableGeolocationStillMakesThePlayerWithNoCountry) {
  ServerGame g;
  g.h.gm.GeoHost = "127.0.0.1:1";  // nothing listens there
  g.h.Load("CreateProfile");
  MakeDinosaur(g, 2, "Zoe", "4");
  ASSERT_TRUE(g.Await([&] { return g.h.Scene() == "ProfileSelect" && !g.h.Tagged("UserRow").empty(); }));
  EXPECT_TRUE(g.Toasted("ZOERAPTOR has been successfully created"));
  auto players = g.DevicePlayers();
  ASSERT_EQ(players.size(), 1u);
  // ZOERAPTOR with its space and bracket is 11 characters, and the closing bracket makes 12.
  auto profile = ReadRecord<Profile>(g.ProfileJson(players[0].substr(11, players[0].size() - 12)));
  ASSERT_TRUE(profile);
  // A missing country and an empty one both pass, and the flag looked up for it must be the same
  // as for GB.
  EXPECT_EQ(profile->countrycode.value_or(""), "");
  EXPECT_EQ(profile->age, 4);
  EXPECT_EQ(g.h.gm.GetFlag(profile->countrycode), g.h.gm.GetFlag(std::string("GB")));
}

TEST(CreateProfile, UnreachableServerSaysTheDinosaurWasNotMade) {
  ServerGame g;
  g.h.gm.ServerURL = "http://127.0.0.1:1";
  g.h.Load("CreateProfile");
  MakeDinosaur(g, 0, "Max", "");
  ASSERT_TRUE(g.Await([&] { return g.h.Scene() == "ProfileSelect"; }));
  EXPECT_TRUE(g.Toasted("Unable to create MAXRANNOSAURUS REX"));
  EXPECT_FALSE(g.Toasted("MAXRANNOSAURUS REX has been successfully created"));
}

// BACK steps back one page at a time with nothing chosen lost; from the first page it leaves.
TEST(CreateProfile, BackGoesBackOnePageAndKeepsWhatWasChosen) {
  ServerGame g;
  g.h.Load("CreateProfile");
  ASSERT_TRUE(g.h.Press("DinoRight"));
  ASSERT_TRUE(g.h.Press("DinoRight"));
  ASSERT_TRUE(g.h.Press("Red"));
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  const std::string colour = Chooser(g.h).SelectedDinoRGB;
  g.h.Frames(1);
  g.h.Type("NameText", "sam");
  ASSERT_TRUE(g.h.Press("3"));
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  g.h.Frames(1);
  const std::string meet = g.h.Text("TitleText");
  ASSERT_EQ(meet.rfind("Meet SAM", 0), 0u);

  ASSERT_TRUE(g.h.Press("CancelButton"));  // to the name page, as it was left
  g.h.Frames(1);
  EXPECT_EQ(g.h.Text("TitleText"), "Choose Your Name & Age");
  EXPECT_EQ(g.h.Text("ContinueButtonText"), "NEXT");
  EXPECT_EQ(g.h.Find("NameText")->Get<TextInput>()->text(), "sam");
  EXPECT_EQ(Chooser(g.h).PlayerAge, 3);
  EXPECT_FALSE(g.h.Shown("Colors"));

  ASSERT_TRUE(g.h.Press("CancelButton"));  // to the dinosaur page, the same dinosaur and colour
  g.h.Frames(1);
  EXPECT_EQ(g.h.Text("TitleText"), "Choose Your Dinosaur & Colour");
  EXPECT_FALSE(g.h.Shown("DemoPanel"));
  EXPECT_TRUE(g.h.Shown("Red"));
  EXPECT_TRUE(g.h.Find("Red")->FindChild(DinoChooser::kChosenMark)->activeSelf());
  EXPECT_EQ(Chooser(g.h).CurrentDinoIndex, 2);

  // On again to the end: the dinosaur made is the one chosen before going back.
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  g.h.Frames(1);
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  g.h.Frames(1);
  EXPECT_EQ(g.h.Text("TitleText"), meet);
  ASSERT_TRUE(g.h.Press("ContinueButton"));
  ASSERT_TRUE(g.Await([&] { return g.h.Scene() == "ProfileSelect" && !g.h.Tagged("UserRow").empty(); }));
  auto players = g.DevicePlayers();
  ASSERT_EQ(players.size(), 1u);
  // Drops the five characters of "Meet "; the code then starts two past the name, after the space
  // and bracket, and is 8 long.
  const std::string name = meet.substr(5);
  ASSERT_EQ(players[0].rfind(name + " (", 0), 0u);
  auto profile = ReadRecord<Profile>(g.ProfileJson(players[0].substr(name.size() + 2, 8)));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->dinotype, 2);
  EXPECT_EQ(profile->age, 3);
  EXPECT_EQ(profile->dinocolor, colour);

  // A fresh screen starts on the first page, where BACK has no page to return to.
  g.h.Load("CreateProfile");
  ASSERT_TRUE(g.h.Press("CancelButton"));
  g.h.Frames(1);
  EXPECT_EQ(g.h.Scene(), "ProfileSelect");
}

}  // namespace
}  // namespace brontix

namespace brontix {
namespace {

// Which egg is chosen shows on the eggs themselves, not only on the dinosaur.
TEST(CreateProfile, OnlyTheChosenEggWearsTheTick) {
  ServerGame g;
  g.h.Load("CreateProfile");
  // Collects every shown egg with an active tick, in list order, so that two ticks or none fail
  // the comparison as surely as the wrong one. An egg with no mark child counts as unticked.
  auto marked = [&] {
    std::vector<std::string> out;
    for (const char* egg : {"Red", "Blue", "Green", "White", "Magenta", "Purple", "Black", "Yellow", "Orange"})
      if (g.h.Shown(std::string(egg))) {
        Object* mark = g.h.Find(egg)->FindChild(DinoChooser::kChosenMark);
        if (mark && mark->activeSelf()) out.push_back(egg);
      }
    return out;
  };
  EXPECT_EQ(marked(), std::vector<std::string>{"White"});  // the colour a dinosaur starts in
  ASSERT_TRUE(g.h.Press("Blue"));
  EXPECT_EQ(marked(), std::vector<std::string>{"Blue"});
  ASSERT_TRUE(g.h.Press("Orange"));
  EXPECT_EQ(marked(), std::vector<std::string>{"Orange"});
}

}  // namespace
}  // namespace brontix
