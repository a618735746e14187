#include "ui/MainMenu.h"

#include <algorithm>

#include "core/FactCache.h"
#include "core/GameManager.h"
#include "core/SchoolReminder.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "play/Roar.h"
#include "ui/Rotator.h"
#include "ui/ClassArrangements.h"

namespace brontix {

namespace {
// Places in Voices, so they must agree with the order in which the scene fills it.
constexpr int kFirstGreeting = 4;
constexpr int kHeatmapVoice = 5;
constexpr int kRandomRoar = 100;

void SetText(Engine& e, const char* name, const std::string& text) {
  Object* o = e.Find(name);
  if (auto* l = o ? o->Get<Label>() : nullptr) l->text = text;
}
}  // namespace

std::string MainMenu::GetPlayTimeFormat(int seconds, const GameManager* gm) {
  auto shown = [gm](const char* pattern, int n) {
    const std::string form = gm ? gm->Translate(pattern) : std::string(WithoutContext(pattern));
    return FillText(form, {{"n", std::to_string(n)}});
  };
  // TRANSLATORS: the play time on the main menu, shortened: {n} seconds, minutes or hours.
  if (seconds < 60) return shown(NC_("play time", "{n}s"), seconds);
  if (seconds < 3600) return shown(NC_("play time", "{n}m"), seconds / 60);
  return shown(NC_("play time", "{n}h"), seconds / 3600);
}

void MainMenu::Start() {
  Greet();
  SetLabels();
  BindButtons();
  // The conditions are tested when the second is over, not now.
  Invoke([this] { CheckForSchool(); }, 1.0);
  // What the child's teacher set for the class, once per sign-in.
  if (GameManager* gm = GameManager::Instance(engine()); gm && !gm->ClassArrangementsAsked) {
    // Set before the request goes out, so a failed one is not repeated at every return to the
    // menu.
    gm->ClassArrangementsAsked = true;
    ClassArrangements::Fetch(engine());
  }
  InstDino();
  StartRoutine(Roaring());
  // Practice answers kept on this device from an earlier, offline run go up from here.
  if (FactCache* facts = FactCache::Of(engine()); facts && !facts->pending().empty()) facts->Sync();
}

void MainMenu::Greet() {
  GameManager* gm = GameManager::Instance(engine());
  if (!gm || gm->HasSeenMainMenu) return;
  const std::string name = gm->UserName.value_or("");
  if (gm->Score == 0) {
    Speak(kFirstGreeting);
    gm->ShowToast(gm->Tr("Welcome to Brontix, {name}!", {{"name", name}}), 3, 0);
    gm->ShowToast(gm->Translate(N_("What are you going to practise first?")), 3, 0);
  } else {
    Speak(engine().random().Range(0, 3));
    gm->ShowToast(gm->Tr("Welcome back, {name}!", {{"name", name}}), 3, 0);
    gm->ShowToast(gm->Translate(N_("What are you going to practise today?")), 3, 0);
  }
  gm->HasSeenMainMenu = true;
}

void MainMenu::SetLabels() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm) return;
  SetText(e, "NameText", gm->UserName.value_or(""));
  SetText(e, "ScoreText", gm->Tr("Score: {score}", {{"score", std::to_string(gm->Score)}}));
  SetText(e, "CodeText", gm->Tr("Secret Code: {code}", {{"code", gm->UserID.value_or("")}}));
  // TRANSLATORS: on a small button: how many players this player follows.
  SetText(e, "FriendsText", gm->Tr("Following: {n}", {{"n", std::to_string(gm->Friends.size())}}));
  // TRANSLATORS: on a small button: how many players follow this player.
  SetText(e, "LevelsText", gm->Tr("Followers: {n}", {{"n", std::to_string(gm->Followers.size())}}));
  // TRANSLATORS: the player's progress level, such as "Level: 12 / 144".
  SetText(e, "RPGText", gm->Tr("Level: {level} / {top}", {{"level", std::to_string(gm->RPGLevel)}, {"top", "144"}}));
  SetText(e, "PlayTimeText", gm->Tr("Play Time: {time}", {{"time", GetPlayTimeFormat(gm->TimePlayed, gm)}}));
}

void MainMenu::BindButtons() {
  Engine& e = engine();
  // A name with no object or no button is skipped, so the menu still works with a button left out
  // of the scene.
  auto bind = [&e](const char* name, std::function<void()> fn) {
    Object* o = e.Find(name);
    if (auto* b = o ? o->Get<Button>() : nullptr) b->AddListener(std::move(fn));
  };
  bind("ScorePanel", [this] { Heatmap(); });
  bind("StatisticsButton", [this] { Heatmap(); });
  bind("LevelsButton", [this] { Levels(); });
  bind("LevelEditorButton", [this] { LevelEditor(); });
  bind("TablesCheckButton", [this] { TablesCheck(); });
  bind("FriendsButton", [this] { Social(); });
  bind("FriendsPanel", [this] { Social(); });
  bind("LevelsPanel", [this] { Social(); });
  bind("NewsFeedButton", [this] { News(); });
  bind("SettingsButton", [this] { Settings(); });
  bind("LogoutButton", [this] { Logout(); });
  bind("PracticeButton", [this] { Open("Practice", "Practice", false); });
  // Quick play has no button of its own in the game's list; ours is the big one.
  bind("PlayButton", [this] { Play(); });
}

void MainMenu::Speak(int index) {
  Object* o = engine().Find("VoiceOver");
  auto* source = o ? o->Get<SoundSource>() : nullptr;
  // An index outside Voices plays nothing, so a menu with no voices set stays silent.
  if (!source || index < 0 || index >= static_cast<int>(Voices.size())) return;
  source->clip = Voices[index];
  source->Play();
}

void MainMenu::CheckForSchool() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm || gm->School || gm->CountryCode != "GB") return;
  // Once per sign-in at most, and after "not now" not again for a month.
  if (gm->SchoolAsked) return;
  if (!SchoolReminder::Due(gm->Kept(), gm->PublicID.value_or(""), e.wallClock().NowUnix())) return;
  gm->SchoolAsked = true;
  if (!e.IsSceneLoaded("AddSchool")) Open("AddSchool", N_("The school list"), true);
}

void MainMenu::InstDino() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  Object* holder = e.Find("Dinosaur");
  if (!gm || !holder) return;
  // The template is shared, so a copy is placed on the stand and coloured, not the template
  // itself.
  Object* tmpl = gm->GetDinosaur();
  if (!tmpl) return;
  Object* dino = e.Instantiate(*tmpl, holder);
  // The model's own scale (1.1 to 2) enlarges it; at 2 it fills the stand.
  dino->rect.Place(0.5f, 0.5f, 0, 0, holder->rect.sizeDelta.x / 2, holder->rect.sizeDelta.y / 2);
  gm->ColorDinosaur(dino);
  // A sideways drag turns the player's dinosaur round on its stand.
  if (auto* turn = holder->Get<Rotator>()) turn->m_objecttorotate = dino->ref();
}

Routine MainMenu::Roaring() {
  for (;;) {
    // The upper end is never let below 5, so a small RoarFrequency gives a steady 5 seconds and
    // not a reversed range.
    co_await WaitSeconds(engine().random().Range(5.0f, std::max(5.0f, RoarFrequency)));
    // Looked up after each wait, so no pointer is kept across it.
    Object* o = engine().Find("Roar");
    if (auto* roar = o ? o->Get<Roar>() : nullptr) roar->ROAR(kRandomRoar);
  }
}

void MainMenu::Play() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm) return;
  Level quick;
  quick.theme = 1;
  quick.problemtypes = 3;
  quick.lives = 3;
  quick.timestables = {3, 7};
  quick.problemtime = 30;
  gm->SetLevelParams(quick);
  Open("Game", N_("Quick play"), false);
}

void MainMenu::Heatmap() {
  Speak(kHeatmapVoice);
  Open("Heatmap", N_("The times tables heatmap"), true);
}
void MainMenu::Levels() { Open("Levels", N_("The level browser"), false); }
void MainMenu::LevelEditor() { Open("CreateLevel", N_("The level editor"), false); }
void MainMenu::TablesCheck() { Open("TablesCheck", N_("The tables check"), false); }
void MainMenu::Social() { Open("Friends", N_("The friends screen"), false); }
void MainMenu::News() { Open("NewsFeed", N_("The news feed"), false); }

void MainMenu::Settings() {
  if (!engine().IsSceneLoaded("SettingsScreen")) Open("SettingsScreen", N_("The settings"), true);
}

void MainMenu::Logout() {
  if (GameManager* gm = GameManager::Instance(engine())) gm->StopToast();
  Open("ProfileSelect", N_("The player list"), false);
}

void MainMenu::Open(const std::string& scene, const std::string& what, bool onTop) {
  Engine& e = engine();
  if (!e.HasScene(scene)) {
    if (GameManager* gm = GameManager::Instance(e))
      // TRANSLATORS: {what} names a part of the game, such as "The level editor".
      gm->ShowToast(gm->Tr("{what} is not ready yet. Coming soon!", {{"what", gm->Translate(what)}}), 3, 0);
    return;
  }
  if (onTop) {
    e.LoadSceneOnTop(scene);
  } else {
    e.LoadScene(scene);
  }
}

}  // namespace brontix
