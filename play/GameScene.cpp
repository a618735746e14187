/*
 * Builds the whole play screen in code, in two passes. The first creates the objects area by area
 * and notes the behaviours that must know one another in a Play; the second, Wire, hands them
 * references, since Problem, LevelTimer and Lives point at each other and none could get its
 * partners while being made. The level theme is connected last, once the pictures it dresses
 * exist. The keypad and the roar and music players have builders of their own, so that another
 * screen can use them without the rest.
 */
#include "play/GameScene.h"

#include "play/GameDinosaur.h"
#include "play/GameTheme.h"
#include "play/TopScoreBox.h"

#include <string>

#include "core/GameManager.h"
#include "core/IconNames.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/Media.h"
#include "play/CalcKey.h"
#include "play/Calculator.h"
#include "play/LevelTimer.h"
#include "play/Lives.h"
#include "play/PowerUp.h"
#include "play/TakeTurns.h"
#include "play/Problem.h"
#include "play/ReadAloud.h"
#include "play/Roar.h"
#include "play/Score.h"
#include "play/SlideUI.h"

namespace brontix {

namespace {

constexpr Color kInk{0.11f, 0.13f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPanelTint{1, 0.97f, 0.9f, 0.92f};

// The text passes through GameManager::Shown first, so callers hand over the plain string. The
// label comes back for settings that only some of them need, such as wrap.
Label* AddLabel(Object* o, const std::string& text, int size, Color colour, bool bold = false) {
  auto* l = o->Add<Label>(GameManager::Shown(o->engine(), text), size, colour);
  l->bold = bold;
  return l;
}

// ---- Problem panel, adaptive notice and timer bar (top of the screen) ----

std::shared_ptr<Object> FeedbackTemplate(Engine& e, const char* name, const char* picture,
                                         Color tint) {
  auto t = e.CreateTemplate(name);
  t->rect.Place(1, 1, -90, -110, 300, 300);  // over the right end of the problem panel
  t->Add<Image>(picture, tint)->raycastTarget = false;
  return t;
}

std::shared_ptr<Object> StreakBannerTemplate(Engine& e) {
  auto t = e.CreateTemplate("StreakBanner");
  // On a card of its own filling the banner spot, clear of the keys and the question.
  t->rect.Stretch();
  auto* card = t->Add<Image>("", Color{1, 1, 1, 0.94f});
  // The banner spot made in Wire is 280 high, so 130 comes close to half of it and the card's ends
  // look almost like half circles.
  card->cornerRadius = 130;
  card->raycastTarget = false;
  AddLabel(t.get(), "", 150, kInk, true);
  return t;
}

// The play screen's behaviours, kept while it is built so each is handed the others it talks to.
struct Play {
  // Borrowed pointers, each filled in by one of the build functions below. Wire follows most of
  // them without a null test, so every builder has to run before it.
  Problem* problem = nullptr;
  Label* adaptive = nullptr;
  Image* panel = nullptr;
  LevelTimer* timer = nullptr;
  Score* score = nullptr;
  TopScoreBox* top = nullptr;
  Lives* lives = nullptr;
  SoundSource* voice = nullptr;
  SlideUI* intro = nullptr;
  Object* gameOver = nullptr;
  Object* tap = nullptr;
};

void BuildProblemArea(Engine& e, Play& play) {
  Object* panel = e.Create("ProblemPanel");
  panel->rect.Place(0.5f, 1, 0, -40, 2200, 480);
  play.panel = panel->Add<Image>("art/calc/calc0_panel");
  play.panel->raycastTarget = false;

  Object* text = e.Create("ProblemText", panel);
  text->rect.Stretch(120, 60, 120, 60);
  Label* l = AddLabel(text, "", 150, kInk, true);
  l->wrap = false;
  auto* pulse = text->Add<Animator>();
  pulse->controller = "Pulse";
  // Off until wanted: LevelTimer calls PulseText on the problem when the time per question is too
  // short to shrink further.
  pulse->enabled = false;

  auto* problem = text->Add<Problem>();
  problem->CorrectColor = {0.1f, 0.62f, 0.2f, 1};
  problem->IncorrectColor = {0.86f, 0.14f, 0.14f, 1};
  problem->StreakColors = {{0.98f, 0.55f, 0.1f, 1}, {0.2f, 0.55f, 0.95f, 1},
                           {0.62f, 0.25f, 0.85f, 1}, {0.92f, 0.2f, 0.45f, 1}};
  problem->PositiveFeedback =
      FeedbackTemplate(e, "PositiveFeedback", "art/ui/icon_check", {0.2f, 0.75f, 0.3f, 1});
  problem->NegativeFeedback =
      FeedbackTemplate(e, "NegativeFeedback", "art/ui/icon_close", {0.9f, 0.2f, 0.2f, 1});
  problem->StreakBanner = StreakBannerTemplate(e);
  problem->PowerUp = PowerUp::MakeTemplate(e);
  problem->PowerUpProbability = 10;
  play.problem = problem;

  Object* notice = e.Create("AdaptiveText");
  // The top areas are stacked by hand: the panel ends at 40 + 480 = 520, this notice runs from 530
  // to 620 and the timer track starts at 640. A change of one height means moving what is below
  // it.
  notice->rect.Place(0.5f, 1, 0, -530, 1400, 90);
  play.adaptive = AddLabel(notice, "", 64, {0.95f, 0.5f, 0.05f, 1}, true);

  Object* track = e.Create("ProgressContainer");
  track->rect.Place(0.5f, 1, 0, -640, 2200, 80);
  auto* trackImg = track->Add<Image>("", Color{0.1f, 0.12f, 0.18f, 0.45f});
  trackImg->cornerRadius = 40;
  trackImg->raycastTarget = false;

  // Anchored to the left and stretched in height: the timer sets its width only.
  Object* bar = e.Create("ProgressBar", track);
  bar->rect.anchorMin = {0, 0};
  bar->rect.anchorMax = {0, 1};
  bar->rect.pivot = {0, 0.5f};
  bar->rect.anchoredPosition = {0, 0};
  // LevelTimer finds this object by its name and takes the 2200 as the width of a full bar, so it
  // must equal the track's width. The height of 0 means no difference from the track, because the
  // anchors already span it.
  bar->rect.sizeDelta = {2200, 0};
  auto* barImg = bar->Add<Image>("", Color{0.3f, 0.8f, 0.35f, 1});
  barImg->cornerRadius = 40;
  barImg->raycastTarget = false;

  // Green while there is time, through yellow and orange, to red at the end.
  play.timer = track->Add<LevelTimer>();
  // The timer needs at least ten colours, or it falls back on its own set. Its index is 9 minus
  // the tenths of the bar still showing, held within 0 to 9: at 1100 of 2200 that is 9 - 5 = 4,
  // the fifth colour, while a full bar gives -1 and so the first.
  play.timer->ProgressColors = {
      {0.30f, 0.80f, 0.35f, 1}, {0.45f, 0.82f, 0.30f, 1}, {0.60f, 0.84f, 0.25f, 1},
      {0.75f, 0.85f, 0.22f, 1}, {0.90f, 0.85f, 0.20f, 1}, {0.98f, 0.78f, 0.18f, 1},
      {0.99f, 0.65f, 0.16f, 1}, {0.98f, 0.50f, 0.15f, 1}, {0.95f, 0.35f, 0.15f, 1},
      {0.90f, 0.20f, 0.15f, 1}};
}

// ---- Score, top-score box, lives and the dinosaur (left side) ----

void BuildLeftSide(Engine& e, Play& play) {
  Object* score = e.Create("Score");
  score->rect.Place(0, 1, 80, -780, 640, 210);
  score->Add<Image>("art/ui/panel", kPanelTint)->raycastTarget = false;
  Object* scoreText = e.Create("ScoreText", score);
  scoreText->rect.Stretch(30, 20, 30, 20);
  AddLabel(scoreText, "0", 100, kInk, true);
  play.score = score->Add<Score>();

  Object* top = e.Create("TopScoreBox");
  top->rect.Place(0, 1, 760, -780, 640, 210);
  top->Add<Image>("art/ui/panel", kPanelTint)->raycastTarget = false;
  Object* topText = e.Create("TopScoreText", top);
  topText->rect.Stretch(30, 20, 30, 20);
  AddLabel(topText, "", 72, kInk, true);
  play.top = top->Add<TopScoreBox>();

  Object* lives = e.Create("Lives");
  // As wide as the two boxes above with their gap: 640 + 40 + 640 = 1320.
  lives->rect.Place(0, 1, 80, -1030, 1320, 190);
  auto* row = lives->Add<ListLayout>();
  row->horizontal = true;
  row->spacing = 24;
  row->fitContent = false;
  auto life = e.CreateTemplate("Life");
  // Six lives take 6 x 170 + 5 x 24 = 1140 of the row's 1320 units; a seventh would need 1334.
  // Check this before enlarging the picture or the spacing.
  life->rect.sizeDelta = {170, 170};
  life->Add<Image>("art/ui/life")->preserveAspect = true;
  play.lives = lives->Add<Lives>();
  play.lives->Life = life;

  // The player's dinosaur stands here, below the lives.
  Object* dino = e.Create("Dinosaur");
  dino->rect.Place(0, 0, 140, 20, 1000, 800);
  dino->Add<GameDinosaur>();
}

// ---- Keypad (right side) ----

std::shared_ptr<Object> KeyTemplate(Engine& e) {
  auto key = e.CreateTemplate("Key");
  key->rect.sizeDelta = {300, 210};
  // Not yet there: the keypad reveal makes the tint opaque.
  key->Add<Image>("art/calc/key0", Color{1, 0.86f, 0.5f, 0.3f})->preserveAspect = false;
  key->Add<Button>();
  key->Add<CalcKey>()->CColor = {0.86f, 0.14f, 0.14f, 1};
  // Made under the template, so the label belongs to the key and is not an object of the scene by
  // itself.
  Object* label = e.Create("CalcButtonText", key.get());
  label->rect.Stretch(10, 20, 10, 10);
  AddLabel(label, "", 120, kInk, true)->wrap = false;
  return key;
}

// ---- Sound players, pause button ----

SoundPlayers BuildSounds(Engine& e, Play& play) {
  SoundPlayers sounds = BuildRoarAndMusic(e);
  play.voice = e.Create("VoiceOver")->Add<SoundSource>();
  play.voice->clip = "voice/topscore";
  // LevelTimer looks this player up by the name "TimeAlert" when the time alert is switched on.
  // Under another name it would not be found, and the alert would stay silent without an error.
  e.Create("TimeAlert")->Add<SoundSource>()->clip = "sounds/tick";
  return sounds;
}

void BuildPauseButton(Engine& e) {
  Object* pause = e.Create("PauseButton");
  // 250 units: 44 CSS pixels on a phone held sideways.
  pause->rect.Place(0, 1, 10, -40, 250, 250);
  pause->Add<Image>("art/ui/button_round", Color{0.2f, 0.25f, 0.4f, 0.85f});
  pause->Add<Button>();
  IconNames::Give(e, *pause, "art/ui/icon_pause");
  Object* glyph = e.Create("PauseIcon", pause);
  glyph->rect.Stretch(60, 60, 60, 60);
  glyph->Add<Image>("art/ui/icon_pause", kWhite)->raycastTarget = false;
}

// ---- Intro panel and game-over panel (over everything) ----

void BuildIntroPanel(Engine& e, Play& play) {
  Object* intro = e.Create("IntroPanel");
  intro->rect.Stretch();
  // Fully transparent, but still a raycast target, unlike the slide panel's picture, so a tap
  // beside or on the panel can reach the button here.
  intro->Add<Image>("", Color{0.05f, 0.07f, 0.14f, 0});
  intro->Add<Button>();
  play.intro = intro->Add<SlideUI>();
  play.intro->Animations = {"SlideIn", "SlideOut"};

  Object* slide = e.Create("SlidePanel", intro);
  slide->rect.Place(0.5f, 0.5f, 0, 0, 2000, 1200);
  slide->Add<Image>("art/ui/panel", kPanelTint)->raycastTarget = false;
  auto* anim = slide->Add<Animator>();
  anim->controller = "SlideIn";
  anim->enabled = false;

  Object* name = e.Create("LevelNameText", slide);
  name->rect.Place(0.5f, 1, 0, -110, 1800, 260);
  AddLabel(name, "", 110, kInk, true);

  Object* description = e.Create("LevelDescriptionText", slide);
  description->rect.Place(0.5f, 0.5f, 0, 20, 1700, 520);
  AddLabel(description, "", 76, kInk);

  Object* stats = e.Create("StatsText", slide);
  stats->rect.Place(0.5f, 0, 0, 150, 1800, 140);
  AddLabel(stats, "", 60, {0.3f, 0.32f, 0.4f, 1});

  // The whole screen is the button: say so.
  Object* hint = e.Create("TapToStartText", slide);
  hint->rect.Place(0.5f, 0, 0, 40, 1800, 110);
  AddLabel(hint, N_("Tap to start"), 70, {0.85f, 0.4f, 0.1f, 1}, true);
}

void BuildGameOverPanel(Engine& e, Play& play) {
  Object* over = e.Create("GameOverPanel");
  over->rect.Stretch();
  over->Add<Image>("", Color{0.05f, 0.06f, 0.12f, 0.92f});
  over->Add<Button>();

  Object* title = e.Create("GameOverText", over);
  title->rect.Place(0.5f, 0.5f, 0, 200, 2000, 300);
  AddLabel(title, N_("Game Over!"), 200, kWhite, true);

  Object* tap = e.Create("TapText", over);
  tap->rect.Place(0.5f, 0.5f, 0, -200, 2000, 160);
  AddLabel(tap, N_("Tap to continue"), 90, {1, 0.9f, 0.5f, 1}, true);
  // Hidden until the last life goes.
  tap->SetActive(false);
  // The tap text was switched off separately, so showing this panel alone leaves it hidden. Lives
  // receives both pointers and can bring them up one after the other.
  over->SetActive(false);
  play.gameOver = over;
  play.tap = tap;
}

// Play is gone once the scene is built, so the behaviours keep a Ref taken from each owner, which
// they can test before use, instead of these raw pointers. Only the game-over panel and its tap
// text are passed on as they are.
void Wire(Play& p, Object* keypad, const SoundPlayers& sounds) {
  Ref<Problem> problem = p.problem->owner().GetRef<Problem>();
  Ref<LevelTimer> timer = p.timer->owner().GetRef<LevelTimer>();
  Ref<Score> score = p.score->owner().GetRef<Score>();
  Ref<Lives> lives = p.lives->owner().GetRef<Lives>();
  Ref<Roar> roar = sounds.roar->owner().GetRef<Roar>();
  Ref<SoundSource> music = sounds.music->owner().GetRef<SoundSource>();

  p.problem->TimerRef = timer;
  p.problem->ScoreRef = score;
  p.problem->LivesRef = lives;
  p.problem->RoarRef = roar;
  p.problem->AdaptiveText = p.adaptive->owner().GetRef<Label>();

  p.timer->ProblemRef = problem;
  p.timer->LivesRef = lives;
  // The timer lowers the music's pitch while time is slowed and puts it back afterwards.
  p.timer->MusicRef = music;

  p.lives->TimerRef = timer;
  p.lives->RoarRef = roar;
  p.lives->GameOverPanel = p.gameOver;
  p.lives->TapText = p.tap;

  p.score->TopScoreRef = p.top->owner().GetRef<TopScoreBox>();
  p.top->VoiceOver = p.voice->owner().GetRef<SoundSource>();

  WireKeypad(keypad, p.problem, sounds.music);
  // Streak banners and power-ups have places of their own left of the keypad and under the
  // question, with nothing there to press: banners over the dinosaur, power-ups beside it.
  Engine& e = keypad->engine();
  // On the 2732 wide canvas the keypad begins at 2732 - 80 - 1120 = 1532. The banner spot ends at
  // 40 + 1440 = 1480 and the power-up spot at 900 + 600 = 1500, so both stay clear of it; the
  // lower one reaches up to 520, under the banners' 540.
  p.problem->BannerSpot = TakeTurns::MakeSpot(e, "BannerSpot", 40, 540, 1440, 280)->GetRef<TakeTurns>();
  p.problem->PowerUpSpot = TakeTurns::MakeSpot(e, "PowerUpSpot", 900, 40, 600, 480)->GetRef<TakeTurns>();
  p.intro->CalculatorRef = keypad->GetRef<Calculator>();
}

}  // namespace

SoundPlayers BuildRoarAndMusic(Engine& e) {
  Object* roar = e.Create("Roar");
  roar->Add<SoundSource>();
  auto* roars = roar->Add<Roar>();
  // The clips are sounds/roar0 to sounds/roar11.
  for (int i = 0; i < 12; ++i) roars->Roars.push_back("sounds/roar" + std::to_string(i));

  auto* music = e.Create("GameMusic")->Add<SoundSource>();
  music->clip = "sounds/music";
  music->loop = true;
  // Not part of the returned pair: LevelTimer finds it by its type when it has to read out the
  // answer after a time-out.
  e.Create("ReadAloud")->Add<ReadAloud>();
  return {roars, music};
}

Object* BuildKeypad(Engine& e, const std::string& panelPicture) {
  Object* canvas = e.Create("CalculatorCavvas");
  canvas->rect.Place(1, 0, -80, 60, 1120, 1240);

  Object* panel = e.Create("CalculatorPanel", canvas);
  panel->rect.Stretch();
  panel->Add<Image>(panelPicture)->raycastTarget = false;
  auto* grid = panel->Add<GridLayout>();
  // Three columns fill the width evenly: 50 + 3 x 300 + 2 x 60 = 1070, which leaves 50 on the
  // right of 1120. The twelve keys then make four rows.
  grid->columns = 3;
  grid->cellSize = {300, 210};  // the height follows the panel once the keypad is laid out
  grid->spacing = {60, 40};
  grid->padLeft = 50;
  grid->padTop = 50;
  auto* calc = panel->Add<Calculator>();
  calc->KeyTemplate = KeyTemplate(e);
  calc->nKeys = 12;
  // The panel, not the canvas around it, carries the Calculator and the picture that callers ask
  // for.
  return panel;
}

// Expects the panel from BuildKeypad and a problem that exists. The music may be null, and then
// the calculator's MusicRef is left as it was.
void WireKeypad(Object* keypad, Problem* problem, SoundSource* music) {
  auto* calc = keypad->Get<Calculator>();
  calc->ProblemRef = problem->owner().GetRef<Problem>();
  if (music) calc->MusicRef = music->owner().GetRef<SoundSource>();
}

void BuildGameScene(Engine& e) {
  Object* background = e.Create("Background");
  background->rect.Stretch();
  background->Add<Image>("art/themes/theme0_jungle")->raycastTarget = false;
  auto* theme = background->Add<GameTheme>();

  // Builders run from the background to the full-screen panels, which also sets the order of the
  // top-level objects.
  Play play;
  BuildProblemArea(e, play);
  BuildLeftSide(e, play);
  Object* keypad = BuildKeypad(e, "art/calc/calc0_keypad");  // the dressing puts the level's skin on
  SoundPlayers sounds = BuildSounds(e, play);
  BuildPauseButton(e);
  BuildIntroPanel(e, play);
  BuildGameOverPanel(e, play);
  Wire(play, keypad, sounds);

  theme->ProblemPanel = play.panel->owner().GetRef<Image>();
  theme->Keypad = keypad->GetRef<Image>();
  theme->ProblemRef = play.problem->owner().GetRef<Problem>();
}

}  // namespace brontix
