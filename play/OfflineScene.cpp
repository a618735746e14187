/*
 * Builds the practice scene from the current level's theme and calculator look. Each helper makes
 * one part and returns what the wiring needs; BuildOfflineScene then joins the parts, giving the
 * problem its score, sounds and banner spot and the keypad its problem. The Offline behaviour
 * comes last, because it holds references to the exit, the problem and the calculator and sets
 * them going when it starts.
 */
#include "play/OfflineScene.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/Media.h"
#include "play/CalcKey.h"
#include "play/Calculator.h"
#include "play/GameScene.h"
#include "play/Offline.h"
#include "play/Problem.h"
#include "play/Roar.h"
#include "play/Score.h"
#include "play/TakeTurns.h"

namespace brontix {

namespace {

constexpr Color kInk{0.11f, 0.13f, 0.2f, 1};
constexpr Color kPanelTint{1, 0.97f, 0.9f, 0.92f};

// Sends every text through Shown, even the score's "0", and returns the label so that a caller can
// change it further, as BuildProblem does with wrap.
Label* AddLabel(Object* o, const std::string& text, int size, Color colour, bool bold = true) {
  auto* l = o->Add<Label>(GameManager::Shown(o->engine(), text), size, colour);
  l->bold = bold;
  return l;
}

// Makes a template, not an object of the scene; the caller keeps it in the Problem. Its picture
// takes no taps, so it cannot block what it covers.
std::shared_ptr<Object> Feedback(Engine& e, const char* name, const char* picture, Color tint) {
  auto t = e.CreateTemplate(name);
  t->rect.Place(1, 1, -90, -110, 300, 300);
  t->Add<Image>(picture, tint)->raycastTarget = false;
  return t;
}

Problem* BuildProblem(Engine& e, const Calc& calc) {
  Object* panel = e.Create("ProblemPanel");
  panel->rect.Place(0.5f, 1, 0, -40, 2100, 480);
  panel->Add<Image>(calc.Background)->raycastTarget = false;

  Object* text = e.Create("ProblemText", panel);
  text->rect.Stretch(120, 60, 120, 60);
  AddLabel(text, "", calc.ProblemFontSize, calc.ProblemColor)->wrap = false;
  auto* pulse = text->Add<Animator>();
  pulse->controller = "Pulse";
  // Starts switched off, so the question stands still until something enables it.
  pulse->enabled = false;
  auto* problem = text->Add<Problem>();
  // Given the same colour and size as the label above, so what the Problem is told matches what is
  // first on show.
  problem->SetupProblem(calc.ProblemColor, calc.ProblemFont, calc.ProblemFontSize);
  problem->CorrectColor = {0.1f, 0.62f, 0.2f, 1};
  problem->IncorrectColor = {0.86f, 0.14f, 0.14f, 1};
  problem->StreakColors = {{0.98f, 0.55f, 0.1f, 1}, {0.2f, 0.55f, 0.95f, 1},
                           {0.62f, 0.25f, 0.85f, 1}, {0.92f, 0.2f, 0.45f, 1}};
  problem->PositiveFeedback = Feedback(e, "PositiveFeedback", "art/ui/icon_check", {0.2f, 0.75f, 0.3f, 1});
  problem->NegativeFeedback = Feedback(e, "NegativeFeedback", "art/ui/icon_close", {0.9f, 0.2f, 0.2f, 1});
  auto banner = e.CreateTemplate("StreakBanner");
  banner->rect.Place(0.5f, 0.5f, 0, 0, 1300, 260);
  AddLabel(banner.get(), "", 130, kInk);
  problem->StreakBanner = banner;

  Object* notice = e.Create("AdaptiveText");
  // The question panel ends 40 + 480 = 520 units below the top, so this line at 530 sits 10 under
  // it.
  notice->rect.Place(0.5f, 1, 0, -530, 1400, 90);
  problem->AdaptiveText = notice->GetRef<Label>();
  AddLabel(notice, "", 64, {0.95f, 0.5f, 0.05f, 1});
  return problem;
}

constexpr const char* kPracticeNotice = N_("Practice: nothing is saved");

Score* BuildScore(Engine& e) {
  Object* score = e.Create("Score");
  score->rect.Place(0, 1, 80, -700, 900, 260);
  score->Add<Image>("art/ui/panel", kPanelTint)->raycastTarget = false;
  Object* caption = e.Create("ScoreCaption", score);
  // Tall enough for the taller lines of OpenDyslexic.
  caption->rect.Place(0.5f, 1, 0, -10, 840, 90);
  AddLabel(caption, N_("SCORE"), 60, kInk);
  Object* text = e.Create("ScoreText", score);
  text->rect.Stretch(30, 20, 30, 90);
  AddLabel(text, "0", 110, kInk);
  return score->Add<Score>();
}

// The exit button and the label whose words take turns.
struct ExitParts {
  // A Ref and a plain pointer, to match the two fields of Offline they are copied to.
  Ref<Button> button;
  Label* words = nullptr;
};

ExitParts BuildExit(Engine& e) {
  Object* exit = e.Create("OfflineExit");
  exit->rect.Place(0, 0, 80, 80, 900, 300);
  exit->Add<Image>("art/ui/button", Color{0.98f, 0.62f, 0.2f, 1});
  exit->Add<Button>();
  Object* caption = e.Create("OfflineExitButtonText", exit);
  caption->rect.Stretch(20, 20, 20, 20);
  AddLabel(caption, N_("EXIT"), 110, Color{1, 1, 1, 1}, true);  // the look of every other button

  // The cycling words on a sign of their own, so the button reads as one button, and a line
  // that says what this is.
  Object* sign = e.Create("OfflineSign");
  // The button reaches from 80 to 380 and the sign from 420 to 750. The banner spot starts at 770,
  // so the sign can grow by 20 units at most before they overlap.
  sign->rect.Place(0, 0, 80, 420, 900, 330);
  sign->Add<Image>("art/ui/panel", kPanelTint)->raycastTarget = false;
  Object* text = e.Create("OfflineExitText", sign);
  // 20 above, 150 for the words, 140 for the notice and 20 below fill the sign's 330 exactly;
  // enlarging one needs a taller sign.
  text->rect.Place(0.5f, 1, 0, -20, 860, 150);
  // This label is the one returned, not the button's caption, so Offline::CycleText changes the
  // sign and the button keeps its word.
  Label* words = AddLabel(text, N_("EXIT"), 110, kInk);
  Object* notice = e.Create("OfflineNotice", sign);
  notice->rect.Place(0.5f, 0, 0, 20, 860, 140);
  AddLabel(notice, kPracticeNotice, 56, kInk);
  return {exit->GetRef<Button>(), words};
}

}  // namespace

void BuildOfflineScene(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  // Both are copies, and default ones when there is no GameManager, so the scene can still be laid
  // out without it.
  const Level level = gm ? gm->CurrentLevel : Level{};
  const Calc calc = gm ? gm->GetCalc(level.calc) : Calc{};

  Object* background = e.Create("Background");
  background->rect.Stretch();
  background->Add<Image>(gm ? gm->GetTheme(level.theme).Background : "")->raycastTarget = false;

  Problem* problem = BuildProblem(e, calc);
  Score* score = BuildScore(e);
  // Only built here; Offline calls the Calculator's Initialise about a second after it starts.
  Object* keypad = BuildKeypad(e, calc.ContainerBackground);
  ExitParts exit = BuildExit(e);
  SoundPlayers sounds = BuildRoarAndMusic(e);

  // Offline there is no timer and no lives: the problem is told so when the mode starts.
  problem->ScoreRef = score->owner().GetRef<Score>();
  problem->RoarRef = sounds.roar->owner().GetRef<Roar>();
  // Joins the keys, the problem and the music player, so it has to follow the calls that make
  // them.
  WireKeypad(keypad, problem, sounds.music);
  // Streak banners between the score and the sign, clear of the keys and the question.
  problem->BannerSpot = TakeTurns::MakeSpot(e, "BannerSpot", 80, 770, 1400, 300)->GetRef<TakeTurns>();

  auto* offline = e.Create("OfflineMode")->Add<Offline>();
  offline->OfflineText = exit.words;
  offline->ExitButton = exit.button;
  // Taken through the owner because the Problem sits on "ProblemText", a child of the panel, and
  // not on the panel itself.
  offline->ProblemRef = problem->owner().GetRef<Problem>();
  offline->CalculatorRef = keypad->GetRef<Calculator>();
}

void RegisterOfflineScene(Engine& engine) { engine.RegisterScene(kOfflineScene, BuildOfflineScene); }

}  // namespace brontix
