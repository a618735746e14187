// The main menu and the settings dialog: the greeting once per sign-in, the labels, the school
// check, the buttons, quick play and the two switches.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <algorithm>

#include "core/AccessArrangements.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "tests/harness/Harness.h"
#include "tests/server/ServerProcess.h"
#include "platform/Button.h"
#include "ui/UIButton.h"
#include "ui/GameScenes.h"
#include "play/LevelTimer.h"
#include "ui/MainMenu.h"
#include "core/FactCache.h"
#include "interface/UiState.h"
#include "ui/SettingsScreen.h"

namespace brontix {
namespace {

// Loads the main menu in a scripted harness and checks what it shows, says, opens and remembers. A
// test first sets the player's state on the game manager, and sometimes scripted random draws, the
// wall clock or a config folder, then loads the scene, presses objects by name and reads back
// texts, colours, toasts and loaded scenes. State that the menu reads while loading must be set
// before Load, and scene changes are looked for after running a frame or more. The game manager
// outlives scene loads within a test, which is what lets the tests tell a first visit from a
// return and a saved choice from a fresh default.
class MainMenuTest : public ::testing::Test {
 protected:
  // Scenes are registered before any test calls Load, since Load finds them by name. The name and
  // code make the fixture a signed-in player; several tests expect exactly these values in labels
  // and saved files.
  MainMenuTest() {
    RegisterGameScenes(h.engine);
    h.gm.UserName = "SAMRAPTOR";
    h.gm.UserID = "ABCDEFGH";
  }
  // Copies the texts in queue order, so a test can compare the whole queue at once and notice an
  // extra or misplaced toast.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> out;
    for (const auto& t : h.gm.toastQueue) out.push_back(t.ToastText);
    return out;
  }
  // Needs a loaded scene that holds a VoiceOver object, as the result of Find is used directly. It
  // tells which clip is set, not whether it was played; the play count is read separately.
  std::string Voice() const { return h.Find("VoiceOver")->Get<SoundSource>()->clip; }
  Harness h;
};

TEST_F(MainMenuTest, ANewPlayerIsWelcomedOnceAndNotOnReturning) {
  // A score of 0 is what makes this player new; the next test uses 250 and gets the returning
  // greeting instead.
  h.gm.Score = 0;
  h.Load("MainMenu");
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Welcome to Brontix, SAMRAPTOR!",
                                                "What are you going to practise first?"}));
  EXPECT_EQ(h.gm.toastQueue[0].ToastDelay, 3);
  EXPECT_EQ(h.gm.toastQueue[1].ToastMode, 0);
  EXPECT_EQ(Voice(), "voice/welcome_first");
  // The flag is raised by the first load and lasts beyond the scene, so the second load below
  // stays quiet although the score is still 0.
  EXPECT_TRUE(h.gm.HasSeenMainMenu);
  // Emptied so that any toast found later must come from the second load.
  h.gm.toastQueue.clear();
  h.Load("MainMenu");
  h.Frames(5);
  EXPECT_TRUE(Toasts().empty());
  // The source is looked up again after the reload, so the count belongs to the newly loaded menu
  // and not to the greeting already heard.
  EXPECT_EQ(h.Find("VoiceOver")->Get<SoundSource>()->plays, 0);
}

TEST_F(MainMenuTest, AReturningPlayerHearsTheDrawnWelcomeBack) {
  h.gm.Score = 250;
  // Scripts the draw before loading, because the greeting is chosen during Load. The drawn 2 comes
  // back as the last character of the clip name, welcome_back2.
  h.random.Ints(2);
  h.Load("MainMenu");
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Welcome back, SAMRAPTOR!", "What are you going to practise today?"}));
  EXPECT_EQ(Voice(), "voice/welcome_back2");
  EXPECT_EQ(h.random.clamped, 0);
}

TEST_F(MainMenuTest, LabelsShowThePlayersFigures) {
  h.gm.Score = 1234;
  h.gm.RPGLevel = 12;
  // Three followed and one follower: the unequal counts would show up two swapped labels. The
  // object called LevelsText is the one carrying the follower count.
  h.gm.Friends = {"A", "B", "C"};
  h.gm.Followers = {"D"};
  h.gm.TimePlayed = 59;
  h.Load("MainMenu");
  EXPECT_EQ(h.Text("NameText"), "SAMRAPTOR");
  EXPECT_EQ(h.Text("ScoreText"), "Score: 1234");
  EXPECT_EQ(h.Text("CodeText"), "Secret Code: ABCDEFGH");
  EXPECT_EQ(h.Text("FriendsText"), "Following: 3");
  EXPECT_EQ(h.Text("LevelsText"), "Followers: 1");
  EXPECT_EQ(h.Text("RPGText"), "Level: 12 / 144");
  EXPECT_EQ(h.Text("PlayTimeText"), "Play Time: 59s");
}

TEST_F(MainMenuTest, PlayTimeIsWholeSecondsMinutesOrHours) {
  // The cases sit on both sides of each change of unit: 59 is still seconds and 60 is 1m, 3599 is
  // 59m and 3600 is 1h. Remainders are dropped, not rounded, so 119 gives 1m and 7199 gives 1h.
  // Hours are the largest unit: 360000 / 3600 gives 100h.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "0s"}, {59, "59s"}, {60, "1m"}, {119, "1m"}, {3599, "59m"}, {3600, "1h"}, {7199, "1h"}, {360000, "100h"}};
  // Called without a scene, so the formatting is checked apart from the label; the load below then
  // checks that the label uses it.
  for (const auto& [seconds, text] : cases) EXPECT_EQ(MainMenu::GetPlayTimeFormat(seconds), text) << seconds;
  h.gm.TimePlayed = 3600;
  h.Load("MainMenu");
  EXPECT_EQ(h.Text("PlayTimeText"), "Play Time: 1h");
}

// Every button of a screen clicks when pressed, and a key with its own sound keeps it.
TEST_F(MainMenuTest, ButtonsClick) {
  h.Load("MainMenu");
  h.Frames(1);
  auto* source = h.Find("FriendsButton")->Get<SoundSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip, h.gm.UISounds[1]);
  // Comparing with the count before the press keeps the check independent of anything played
  // earlier.
  const int before = source->plays;
  ASSERT_TRUE(h.Press("FriendsButton"));
  EXPECT_EQ(source->plays, before + 1);
  // Exactly one UIButton, counting inactive children too, so the key did not gain a second one
  // beside its own.
  EXPECT_EQ(h.Find("LogoutButton")->GetInChildren<UIButton>(true).size(), 1u);
}

TEST_F(MainMenuTest, APlayerInGBWithoutASchoolIsAskedAfterOneSecond) {
  h.gm.CountryCode = "GB";
  h.Load("MainMenu");
  // At 60 frames a second, 55 frames fall just short of the one-second wait, and the 10 more below
  // bring it to 65, just past it.
  h.Frames(55);
  EXPECT_FALSE(h.engine.IsSceneLoaded("AddSchool"));
  h.Frames(10);
  EXPECT_TRUE(h.engine.IsSceneLoaded("AddSchool"));
  EXPECT_TRUE(h.Shown("AddSchoolPanel"));
}

// "Not now" is not asked again each time the menu comes back, nor at the next sign-in on this
// device, but only once 30 days have gone by.
TEST_F(MainMenuTest, AfterNotNowTheSchoolQuestionWaitsThirtyDays) {
  const std::string dir = ::testing::TempDir() + "/brontix-school-later-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  h.gm.ConfigDir = dir;
  h.gm.CountryCode = "GB";
  // Later times are counted from this moment, taken before the question is first put off.
  const int64_t start = h.wall.now;
  // The public id is the one thing that differs between sign-ins here; the name and secret code
  // stay the same, so a remembered answer has to be tied to the public id. The country is set
  // again after SetUser so that the GB condition holds whatever SetUser resets.
  auto signIn = [&](const char* publicId) {
    h.gm.SetUser("AMYRAPTOR", "ABCDWXYZ");
    h.gm.PublicID = publicId;
    h.gm.CountryCode = "GB";
    h.Load("MainMenu");
  };
  // Waits up to 90 frames, a second and a half, which is longer than the one-second delay, so a
  // false result means the question had its chance and stayed away.
  auto asked = [&] { return h.Until([&] { return h.engine.IsSceneLoaded("AddSchool"); }, 90); };
  signIn("PUB00001");
  ASSERT_TRUE(asked());
  ASSERT_TRUE(h.Press("ASBackButton"));  // NOT NOW
  h.Frames(1);
  h.Load("MainMenu");  // back from a game
  EXPECT_FALSE(asked());
  struct Later {
    int64_t seconds;
    bool asked;
  };
  // An hour and 29 days are too soon, while exactly 30 days (2592000 seconds) is enough, so the
  // limit itself counts as gone by.
  for (const Later& l : {Later{3600, false}, Later{29 * 86400, false}, Later{30 * 86400, true}}) {
    SCOPED_TRACE(l.seconds);
    // Set from the start and not added to the last step, so the cases do not pile up.
    h.wall.now = start + l.seconds;
    signIn("PUB00001");
    EXPECT_EQ(asked(), l.asked);
    // A dialog left open would make the next call of asked() true at once.
    if (h.engine.IsSceneLoaded("AddSchool")) h.engine.UnloadScene("AddSchool");
    h.Frames(1);
  }
  // Another player on the device is asked at once.
  h.wall.now = start + 3600;
  // The clock is back at one hour, well inside the first player's 30 days, so being asked can only
  // come from the new public id.
  signIn("PUB00002");
  EXPECT_TRUE(asked());
  // With an error code passed in, a folder that cannot be removed does not throw and fail the
  // test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST_F(MainMenuTest, NoSchoolDialogWhenDeclinedChosenOrOutsideGB) {
  // Each case misses one condition for asking: a school is already set (a refusal is stored as the
  // school DECLINED), or the country is not exactly GB. An unknown country and a lower-case "gb"
  // both count as not GB.
  const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
      {"GB", "DECLINED"}, {"GB", "Lady Bay Primary School"}, {"FR", std::nullopt}, {std::nullopt, std::nullopt},
      {"gb", std::nullopt}};
  for (const auto& [country, school] : cases) {
    h.gm.CountryCode = country;
    h.gm.School = school;
    // Reset each round, so that it is the country or school under test that keeps the dialog away
    // and not an earlier round.
    h.gm.SchoolAsked = false;
    h.Load("MainMenu");
    // Past the 60 frames after which the dialog would have appeared.
    h.Frames(90);
    EXPECT_FALSE(h.engine.IsSceneLoaded("AddSchool")) << country.value_or("-") << " " << school.value_or("-");
  }
}

TEST_F(MainMenuTest, TheDinosaurStandsOnTheMenuInThePlayersColour) {
  h.gm.DinoType = 1;
  // Six hex digits, two for each of red, green and blue: FF becomes 1 and 00 becomes 0, giving the
  // colour {1, 0, 0, 1} expected below with full alpha.
  h.gm.DinoColor = "FF0000";
  h.Load("MainMenu");
  Object* stand = h.Find("Dinosaur");
  // Stops the test here if the stand is empty, since the first child is taken next.
  ASSERT_EQ(stand->children().size(), 1u);
  Object* dino = stand->children()[0].get();
  EXPECT_EQ(dino->transform.scale.x, 1.7f);
  for (MeshPart* part : dino->GetInChildren<MeshPart>()) EXPECT_EQ(part->materialColor, (Color{1, 0, 0, 1}));
}

TEST_F(MainMenuTest, QuickPlayMakesTheQuickLevelCurrent) {
  // Points left over from an earlier level, which starting a new one must set back to 0.
  h.gm.LevelScore = 40;
  h.Load("MainMenu");
  ASSERT_TRUE(h.Press("PlayButton"));
  // Read before any frame has run: the press itself fills in the level, so it is ready when the
  // play scene loads.
  const Level& l = h.gm.CurrentLevel;
  EXPECT_EQ(l.theme, 1);
  EXPECT_EQ(l.problemtypes, 3);
  EXPECT_EQ(l.lives, 3);
  EXPECT_EQ(l.timestables, (std::vector<int>{3, 7}));
  EXPECT_EQ(l.problemtime, 30);
  // Quick play leaves both ids unset, so nothing from a previously chosen level may linger here.
  EXPECT_FALSE(l.levelid);
  EXPECT_FALSE(l.userid);
  EXPECT_EQ(h.gm.LevelScore, 0);
  // The press asks for the scene change; a frame has to run before the new scene is the current
  // one.
  h.Frames(1);
  if (h.engine.HasScene("Game")) {
    EXPECT_EQ(h.Scene(), "Game");
  }
}

TEST_F(MainMenuTest, AScreenNotInThisBuildSaysSoAndTheMenuStays) {
  h.Load("MainMenu");
  h.gm.toastQueue.clear();
  // Counts the buttons whose scene is not registered. The queue is not emptied between presses, so
  // its size must match this count, one notice for each press. When all the scenes are registered
  // the loop checks nothing.
  int unbuilt = 0;
  for (auto [button, scene] : {std::pair{"LevelsButton", "Levels"}, {"LevelEditorButton", "CreateLevel"},
                               {"FriendsButton", "Friends"}, {"NewsFeedButton", "NewsFeed"},
                               {"StatisticsButton", "Heatmap"}}) {
    if (h.engine.HasScene(scene)) continue;
    ++unbuilt;
    ASSERT_TRUE(h.Press(button));
    h.Frames(1);
    EXPECT_EQ(h.Scene(), "MainMenu") << button;
    ASSERT_EQ(h.gm.toastQueue.size(), static_cast<size_t>(unbuilt)) << button;
    EXPECT_NE(h.gm.toastQueue.back().ToastText.find("not ready yet"), std::string::npos);
  }
}

TEST_F(MainMenuTest, EveryButtonOpensItsScreen) {
  // Screens still to come stand in with an object of their own name.
  for (const char* scene : {"Levels", "CreateLevel", "Friends", "NewsFeed", "Heatmap", "ProfileSelect"})
    if (!h.engine.HasScene(scene)) h.engine.RegisterScene(scene, [scene](Engine& e) { e.Create(scene); });
  struct Case {
    const char* button;
    const char* scene;
    bool onTop;
  };
  // The flag marks screens laid over the menu, which stays loaded beneath them; the others replace
  // it. Note that the LevelsPanel leads to Friends and not to Levels, in line with the follower
  // count it shows.
  for (const Case& c : {Case{"ScorePanel", "Heatmap", true}, Case{"StatisticsButton", "Heatmap", true},
                        Case{"LevelsButton", "Levels", false}, Case{"LevelEditorButton", "CreateLevel", false},
                        Case{"TablesCheckButton", "TablesCheck", false},
                        Case{"FriendsButton", "Friends", false}, Case{"FriendsPanel", "Friends", false},
                        Case{"LevelsPanel", "Friends", false}, Case{"NewsFeedButton", "NewsFeed", false},
                        Case{"SettingsButton", "SettingsScreen", true}, Case{"LogoutButton", "ProfileSelect", false},
                        Case{"PracticeButton", "Practice", false}}) {
    // Loading the menu afresh drops whatever the last round opened, so the scene count below
    // starts from the menu alone.
    h.Load("MainMenu");
    ASSERT_TRUE(h.Press(c.button)) << c.button;
    h.Frames(1);
    // Scene() gives the base scene, so for a screen on top it still names the menu, and
    // IsSceneLoaded has to confirm the screen itself.
    EXPECT_EQ(h.Scene(), c.onTop ? "MainMenu" : c.scene) << c.button;
    EXPECT_TRUE(h.engine.IsSceneLoaded(c.scene)) << c.button;
    EXPECT_EQ(h.engine.LoadedScenes().size(), c.onTop ? 2u : 1u) << c.button;
  }
}

TEST_F(MainMenuTest, TheHeatmapButtonSpeaksItsVoice) {
  h.Load("MainMenu");
  h.Press("StatisticsButton");
  // No frame is run first: the clip is set by the press itself, while the menu's VoiceOver object
  // is still there to be read.
  EXPECT_EQ(Voice(), "voice/heatmap");
}

TEST_F(MainMenuTest, LogoutClearsTheToastsAndShowsThePlayerList) {
  h.Load("MainMenu");
  // Without welcome toasts waiting, the check at the end would prove nothing.
  ASSERT_FALSE(h.gm.toastQueue.empty());
  ASSERT_TRUE(h.Press("LogoutButton"));
  h.Frames(4);
  EXPECT_EQ(h.Scene(), "ProfileSelect");
  // The player list puts up a toast of its own, so the queue need not be empty; what must be gone
  // is the menu's greeting.
  for (const std::string& t : Toasts()) EXPECT_EQ(t.find("Welcome"), std::string::npos) << t;
}

// Each switch is one button saying its state, lit when on; a tap turns it the other way and the
// choice stays when the dialog is opened again.
TEST_F(MainMenuTest, SettingsSwitchesSayAndLightTheirStateAndKeepIt) {
  h.Load("MainMenu");
  ASSERT_TRUE(h.Press("SettingsButton"));
  h.Frames(1);
  ASSERT_TRUE(h.engine.IsSceneLoaded("SettingsScreen"));
  // Built outside the engine and used just for its default colours, so the test follows a change
  // in the design without being edited.
  const SettingsScreen screen;  // its design's colours
  struct Look {
    std::string caption;
    Color tint, ink;
  };
  // Looks the objects up by name on each call, because closing and reopening the dialog replaces
  // them.
  auto look = [&](const char* name) {
    return Look{h.Text(name), h.Find(name)->Get<Image>()->color, h.TextColor(name)};
  };
  // A switch shows its state in three ways, caption, tint and ink, and all three must agree.
  auto expect = [&](const char* name, bool on) {
    const Look l = look(name);
    EXPECT_EQ(l.caption, on ? "ON" : "OFF") << name;
    EXPECT_EQ(l.tint, on ? screen.chosenColor : screen.disabledColor) << name;
    EXPECT_EQ(l.ink, on ? screen.chosenInk : screen.idleInk) << name;
  };
  expect("FocusSwitch", false);    // focus starts off
  expect("AdaptiveSwitch", true);  // adaptive starts on
  ASSERT_TRUE(h.Press("FocusSwitch"));
  ASSERT_TRUE(h.Press("AdaptiveSwitch"));
  // The press changes the setting at once; no frame is needed in between.
  EXPECT_TRUE(h.gm.isFocus);
  EXPECT_FALSE(h.gm.isAdaptive);
  expect("FocusSwitch", true);
  expect("AdaptiveSwitch", false);
  // Closing unloads the dialog, so what it shows when reopened has to come from the game manager
  // and not from the old objects.
  ASSERT_TRUE(h.Press("CloseSettingButton"));
  h.Frames(1);
  EXPECT_FALSE(h.engine.IsSceneLoaded("SettingsScreen"));
  h.Press("SettingsButton");
  h.Frames(1);
  expect("FocusSwitch", true);
  expect("AdaptiveSwitch", false);
  ASSERT_TRUE(h.Press("FocusSwitch"));  // and back
  EXPECT_FALSE(h.gm.isFocus);
  expect("FocusSwitch", false);
}

// The Access page shows calm motion following the desktop's wish as it changes, a press of
// another row (even in the frame the wish changed) leaves it following, and a press of its own
// row makes it the player's.
TEST_F(MainMenuTest, TheAccessPageFollowsTheDesktopsWishUntilCalmMotionIsPressed) {
  test::TempDir dir;
  // A folder of its own, so that choices saved by other tests cannot leak in.
  h.gm.ConfigDir = dir.File("config");
  auto calm = [&] { return h.Find("AccessCalmMotion")->GetInChildren<Label>(true).front()->text; };
  h.Load("MainMenu");
  ASSERT_TRUE(h.Press("SettingsButton"));
  h.Frames(2);
  ASSERT_TRUE(h.Press("AccessButton"));
  h.Frames(2);
  EXPECT_EQ(calm(), "Calm motion: OFF");
  // No frame runs between this change and the press below, so the page has not yet caught up when
  // another row is pressed. The press must show the new wish without storing it as the player's
  // choice; otherwise the text would stay ON after the wish is withdrawn.
  h.gm.SetReducedMotionAsked(true);
  ASSERT_TRUE(h.Press("AccessLargeText"));
  EXPECT_EQ(calm(), "Calm motion: ON");
  h.gm.SetReducedMotionAsked(false);
  h.Frames(1);
  EXPECT_EQ(calm(), "Calm motion: OFF") << "still following after another choice";
  // The row reads OFF, so the press turns it ON and ends the following.
  ASSERT_TRUE(h.Press("AccessCalmMotion"));
  EXPECT_EQ(calm(), "Calm motion: ON");
  // The wish goes on and off again, ending at OFF. A page still following would then show OFF.
  h.gm.SetReducedMotionAsked(true);
  h.gm.SetReducedMotionAsked(false);
  h.Frames(1);
  EXPECT_EQ(calm(), "Calm motion: ON") << "the player's own choice";
  // Read back from the saved file under the player's secret code, which shows that the choice was
  // written and not just displayed.
  EXPECT_TRUE(AccessArrangements::Load(h.gm.ConfigDir, "ABCDEFGH").calmMotion);
}

TEST_F(MainMenuTest, TablesCheckHelpIsKeptForEachPlayerOnThisDevice) {
  test::TempDir dir;
  h.gm.ConfigDir = dir.File("config");
  auto caption = [&](const char* name) { return h.Find(name)->GetInChildren<Label>(true).front()->text; };
  h.Load("MainMenu");
  ASSERT_TRUE(h.Press("SettingsButton"));
  h.Frames(2);
  ASSERT_TRUE(h.Press("AccessButton"));
  h.Frames(2);
  EXPECT_EQ(caption("AccessAudio"), "Read aloud: OFF");
  ASSERT_TRUE(h.Press("AccessAudio"));
  ASSERT_TRUE(h.Press("AccessKeyboardOnly"));
  EXPECT_EQ(caption("AccessAudio"), "Read aloud: ON");
  EXPECT_EQ(caption("AccessKeyboardOnly"), "Keyboard only: ON");
  // A row that was not pressed must stay as it was.
  EXPECT_EQ(caption("AccessTimeAlert"), "Time alert: OFF");
  // One toggle look across the settings: an access switch on or off looks as the settings'
  // own switches do on (tricky questions) or off (focus mode).
  auto tint = [&](const char* name) { return h.Find(name)->Get<Image>()->color; };
  auto ink = [&](const char* name) { return h.TextColor(name); };
  // The comparison below needs one settings switch that is off and one that is on, so their
  // starting states are checked first.
  ASSERT_FALSE(h.gm.isFocus);
  ASSERT_TRUE(h.gm.isAdaptive);
  // Pairs like with like: Read aloud was just turned on and is held against the adaptive switch,
  // which is on; Time alert is still off and is held against the focus switch, which is off.
  for (auto [access, focus] : {std::pair{"AccessAudio", "AdaptiveSwitch"}, std::pair{"AccessTimeAlert", "FocusSwitch"}}) {
    EXPECT_EQ(tint(access), tint(focus)) << access;
    EXPECT_EQ(ink(access), ink(focus)) << access;
  }

  // Reopened, and after a restart of the game: the file holds it.
  ASSERT_TRUE(h.Press("CloseAccessButton"));
  h.Frames(1);
  // Both dialogs are closed and opened again, so the captions have to be rebuilt from what was
  // kept.
  ASSERT_TRUE(h.Press("CloseSettingButton"));
  h.Frames(1);
  ASSERT_TRUE(h.Press("SettingsButton"));
  h.Frames(2);
  ASSERT_TRUE(h.Press("AccessButton"));
  h.Frames(2);
  EXPECT_EQ(caption("AccessAudio"), "Read aloud: ON");
  // Loading straight from the folder, without the running game, is the same as a restart. The
  // three switches that were not pressed must come back off.
  AccessArrangements kept = AccessArrangements::Load(h.gm.ConfigDir, "ABCDEFGH");
  EXPECT_TRUE(kept.audio && kept.keyboardOnly && !kept.timeAlert && !kept.nextButton && !kept.largeText);

  // Another player on the same device has their own.
  ASSERT_TRUE(h.Press("CloseAccessButton"));
  h.Frames(1);
  ASSERT_TRUE(h.Press("CloseSettingButton"));
  h.Frames(1);
  // Changing the code alone, with the same folder, shows that the choices are kept under the
  // player's code.
  h.gm.UserID = "ZYXWVUTS";
  ASSERT_TRUE(h.Press("SettingsButton"));
  h.Frames(2);
  ASSERT_TRUE(h.Press("AccessButton"));
  h.Frames(2);
  EXPECT_EQ(caption("AccessAudio"), "Read aloud: OFF");
}

TEST_F(MainMenuTest, MuteSwitchesAllSoundAndItsPicture) {
  h.Load("MainMenu");
  h.Press("SettingsButton");
  h.Frames(2);
  // Finds the icon anew on each call, so it reads the picture as it is at that moment.
  auto picture = [&] { return h.Find("MuteButton")->FindChild("Icon")->Get<Image>()->picture; };
  // What a screen reader is told it is.
  auto named = [&] { return h.Find("MuteButton")->Get<Button>()->accessName; };
  EXPECT_EQ(picture(), "art/ui/icon_sound_on");
  EXPECT_EQ(named(), "Sound: ON");
  ASSERT_TRUE(h.Press("MuteButton"));
  // The pause flag belongs to the engine's shared interface state and not to the button, so it
  // reaches beyond this dialog.
  EXPECT_TRUE(UiState::Of(h.engine).audioPaused);
  EXPECT_EQ(picture(), "art/ui/icon_sound_off");
  EXPECT_EQ(named(), "Sound: OFF");
  h.Press("MuteButton");
  EXPECT_FALSE(UiState::Of(h.engine).audioPaused);
  EXPECT_EQ(picture(), "art/ui/icon_sound_on");
  EXPECT_EQ(named(), "Sound: ON");
}

TEST_F(MainMenuTest, TheDinosaurRoarsAfterTheDrawnPause) {
  // Skips the greeting, so that nothing it draws or plays gets in the way of the pause under test.
  h.gm.HasSeenMainMenu = true;
  h.random.PushFloat(6.0f);
  h.Load("MainMenu");
  auto* roar = h.Find("Roar")->Get<SoundSource>();
  // The scripted pause is 6.0 seconds: at 5.9 there is no roar yet, and 0.2 more makes 6.1, just
  // past it.
  h.Seconds(5.9);
  EXPECT_EQ(roar->plays, 0);
  h.Seconds(0.2);
  EXPECT_EQ(roar->plays, 1);
  EXPECT_EQ(h.random.clamped, 0);
}

TEST_F(MainMenuTest, ThePlayScreensPauseButtonFreezesTheLevel) {
  // A bare scene is enough when the real one is not registered; the test needs its name, not its
  // contents.
  if (!h.engine.HasScene("PauseMenu")) h.engine.RegisterScene("PauseMenu", [](Engine& e) { e.Create("PauseMenu"); });
  h.Load("MainMenu");
  h.Press("PlayButton");
  h.Frames(2);
  ASSERT_EQ(h.Scene(), "Game");
  ASSERT_TRUE(h.Press("PauseButton"));
  // Time stops in the press itself, before the pause menu has loaded, so the level loses no time
  // while waiting for it.
  EXPECT_EQ(h.engine.clock().timeScale(), 0);
  EXPECT_TRUE(h.Find("ProgressContainer")->Get<LevelTimer>()->isPaused);
  // Scene loading still works with the time scale at 0; otherwise the menu could not appear over a
  // frozen level.
  h.Frames(1);
  EXPECT_TRUE(h.engine.IsSceneLoaded("PauseMenu"));
  // A second tap does not stack a second menu.
  h.Press("PauseButton");
  h.Frames(1);
  const auto scenes = h.engine.LoadedScenes();
  // Counted by name, since IsSceneLoaded would say yes for two copies just as for one.
  EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "PauseMenu"), 1);
}

TEST_F(MainMenuTest, TheAnswerTimeStepsFromTwoToTenSecondsAndThenNoLimit) {
  h.Load("MainMenu");
  ASSERT_TRUE(h.Press("SettingsButton"));
  h.Frames(2);
  EXPECT_EQ(h.Text("FluencyValue"), "3 s");
  // The rows carry on from one another, starting at 3 s. One press less gives 2 s, and a further
  // one stays there; eight more give 2 + 8 = 10 s; the next gives no limit, kept as 0 ms, where
  // another press changes nothing; and one less returns to 10 s.
  const struct {
    const char* button;
    int times;
    const char* shown;
    int ms;
  } steps[] = {{"FluencyLess", 1, "2 s", 2000}, {"FluencyLess", 1, "2 s", 2000}, {"FluencyMore", 8, "10 s", 10000},
               {"FluencyMore", 1, "No limit", 0},  {"FluencyMore", 1, "No limit", 0}, {"FluencyLess", 1, "10 s", 10000}};
  for (const auto& s : steps) {
    // A press must be accepted even at either end, where it has no effect on the value.
    for (int i = 0; i < s.times; ++i) ASSERT_TRUE(h.Press(s.button));
    EXPECT_EQ(h.Text("FluencyValue"), s.shown);
    // Checks the stored value in milliseconds as well as the caption, as the two could drift
    // apart.
    EXPECT_EQ(FactCache::Of(h.engine)->Book().fluencyMs, s.ms) << s.shown;
  }
}

}  // namespace
}  // namespace brontix
