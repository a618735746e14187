/*
 * Lays out the practice screen in code and connects its parts. The object names are the link to
 * Practice, which finds the panel, labels, buttons and bar by them, so a name changed here must
 * change there too. The question is built before the keypad, because the keypad is given a
 * reference to it. Labels created with empty text are filled in by Practice while the session
 * runs.
 */
#include "play/PracticeScene.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "play/Calculator.h"
#include "play/GameScene.h"
#include "play/Practice.h"
#include "play/PracticeProblem.h"
#include "play/ReadAloud.h"

namespace brontix {

namespace {

constexpr Color kInk{0.11f, 0.13f, 0.2f, 1};
constexpr Color kCard{1, 0.97f, 0.9f, 0.94f};
// Soft sky blue: a bar to notice, not to race.
constexpr Color kBarBack{0.86f, 0.91f, 0.96f, 0.9f};
constexpr Color kBarFill{0.35f, 0.7f, 0.9f, 1};
constexpr Color kButton{0.0f, 0.62f, 0.45f, 1};

// The text goes through GameManager::Shown here, so callers pass the plain marked string. Wrapping
// is off: a long text stays on one line.
Label* AddLabel(Object* o, const std::string& text, int size, Color colour, bool bold = true) {
  auto* l = o->Add<Label>(GameManager::Shown(o->engine(), text), size, colour);
  l->bold = bold;
  l->wrap = false;
  return l;
}

// Returns the object, not the label, so that callers can place it in the same statement.
Object* Text(Engine& e, const char* name, Object* parent, const std::string& text, int size, Color c = kInk) {
  Object* o = e.Create(name, parent);
  AddLabel(o, text, size, c);
  return o;
}

// The underscore keeps this name apart from the Button component added inside. The caption is a
// child with its own name, inset by 20 on each side.
Object* Button_(Engine& e, const char* name, const char* textName, Object* parent, const std::string& caption) {
  Object* b = e.Create(name, parent);
  b->Add<Image>("art/ui/button", kButton);
  b->Add<Button>();
  Text(e, textName, b, caption, 100, Color{1, 1, 1, 1})->rect.Stretch(20, 20, 20, 20);
  return b;
}

PracticeProblem* BuildQuestion(Engine& e, const Calc& calc) {
  Object* panel = e.Create("ProblemPanel");
  panel->rect.Place(0.5f, 1, 0, -40, 2100, 480);
  panel->Add<Image>(calc.Background)->raycastTarget = false;
  Object* text = e.Create("ProblemText", panel);
  text->rect.Stretch(120, 60, 120, 60);
  AddLabel(text, "", calc.ProblemFontSize, calc.ProblemColor);
  // Sits on the same object as the label, since PracticeProblem draws on the label of its own
  // owner.
  auto* problem = text->Add<PracticeProblem>();
  // Ask sets the label back to the problem's own colour for each question, so that colour has to
  // match the one the label was given.
  problem->ProblemColor = calc.ProblemColor;

  // Not a child of the question panel: hiding ProblemPanel does not hide the bar, which Practice
  // switches by its own name.
  Object* bar = e.Create("FluencyBar");
  bar->rect.Place(0.5f, 1, 0, -560, Practice::kBarWidth, 44);
  bar->Add<Image>("", kBarBack)->cornerRadius = 22;
  Object* fill = e.Create("FluencyFill", bar);
  // Starts with no width at the bar's left edge; Practice::Update widens it up to kBarWidth, the
  // width of the bar itself.
  fill->rect.Place(0, 0.5f, 0, 0, 0, 44);
  fill->Add<Image>("", kBarFill)->cornerRadius = 22;
  return problem;
}

void BuildSide(Engine& e) {
  Object* card = e.Create("PracticeCard");
  card->rect.Place(0, 1, 80, -680, 1300, 560);
  card->Add<Image>("art/ui/panel", kCard)->raycastTarget = false;
  Text(e, "PracticeTitle", card, N_("Practice"), 110)->rect.Place(0.5f, 1, 0, -40, 1200, 150);
  Text(e, "PracticeCountText", card, "", 90)->rect.Place(0.5f, 1, 0, -220, 1200, 130);
  Text(e, "FluentCountText", card, "", 90)->rect.Place(0.5f, 1, 0, -370, 1200, 130);
  Button_(e, "PracticeStop", "PracticeStopText", nullptr, N_("STOP"))->rect.Place(0, 0, 80, 80, 700, 260);

  Object* learned = Text(e, "LearnedText", nullptr, "", 120, Color{0.0f, 0.45f, 0.7f, 1});
  learned->rect.Place(0, 1, 80, -1300, 1300, 220);
  learned->Add<Image>("art/ui/panel", Color{1, 1, 1, 0.95f})->raycastTarget = false;
}

void BuildSummary(Engine& e) {
  // The whole summary hangs under this one object, so switching PracticeSummary on or off does it
  // for the page and its button together.
  Object* shade = e.Create("PracticeSummary");
  shade->rect.Stretch();
  shade->Add<Image>("", Color{0.1f, 0.15f, 0.25f, 0.6f});  // takes taps: nothing beneath is pressed
  Object* panel = e.Create("SummaryPanel", shade);
  panel->rect.Place(0.5f, 0.5f, 0, 0, 1800, 1400);
  panel->Add<Image>("art/ui/panel", Color{1, 0.98f, 0.93f, 1})->raycastTarget = false;
  Text(e, "SummaryTitle", panel, N_("Well done!"), 140)->rect.Place(0.5f, 1, 0, -80, 1600, 200);
  Text(e, "SummaryPractised", panel, "", 100)->rect.Place(0.5f, 1, 0, -380, 1600, 150);
  Text(e, "SummaryNew", panel, "", 100)->rect.Place(0.5f, 1, 0, -560, 1600, 150);
  Text(e, "SummaryFluent", panel, "", 100)->rect.Place(0.5f, 1, 0, -740, 1600, 120);
  Text(e, "SummaryMeaning", panel, Practice::kFluentMeaning, 54)->rect.Place(0.5f, 1, 0, -862, 1600, 60);
  // This and the next label share one spot; Practice::Update shows at most one of them at a time.
  Text(e, "SyncedText", panel, N_("Your answers are saved."), 70)->rect.Place(0.5f, 1, 0, -935, 1600, 110);
  Text(e, "UnsavedText", panel, N_("Kept on this device until the internet is back."), 70)
      ->rect.Place(0.5f, 1, 0, -935, 1600, 110);
  Button_(e, "SummaryDone", "SummaryDoneText", panel, N_("DONE"))->rect.Place(0.5f, 0, 0, 90, 700, 240);
}

}  // namespace

void BuildPracticeScene(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  // Without a game manager the scene is still built, with the default Calc and no background
  // picture.
  const Calc calc = gm ? gm->GetCalc(0) : Calc{};
  Object* background = e.Create("Background");
  background->rect.Stretch();
  background->Add<Image>(gm ? gm->GetTheme(0).Background : "")->raycastTarget = false;

  PracticeProblem* problem = BuildQuestion(e, calc);
  // The keys type into the practice question; no music in a calm session.
  if (auto* keypad = BuildKeypad(e, calc.ContainerBackground)->Get<Calculator>())
    keypad->PracticeRef = problem->owner().GetRef<PracticeProblem>();
  BuildSide(e);
  BuildSummary(e);
  e.Create("ReadAloud")->Add<ReadAloud>();
  // Added last, so the objects it looks up by name in Start are already there.
  e.Create("PracticeMode")->Add<Practice>();
}

void RegisterPracticeScene(Engine& engine) { engine.RegisterScene(Practice::kScene, BuildPracticeScene); }

}  // namespace brontix
