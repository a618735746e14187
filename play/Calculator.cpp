#include "play/Calculator.h"

#include <string>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Layouts.h"
#include "platform/Media.h"
#include "play/CalcKey.h"
#include "play/Problem.h"
#include "interface/Layout.h"

namespace brontix {

namespace {

// Keys are named by their place so a press can be aimed at one.
std::string KeyName(int index) {
  if (index == Calculator::kEmptyCell) return "KeyBlank";
  if (index == Calculator::kZeroKey) return "Key0";
  if (index == Calculator::kDeleteKey) return "KeyC";
  // Digit keys count from 1, so index 4 is Key5.
  return "Key" + std::to_string(index + 1);
}

}  // namespace

void Calculator::Start() {
  Engine& e = engine();
  Container = &owner();
  if (GameManager* gm = GameManager::Instance(e)) gm->StopToast();
  if (!Container || !KeyTemplate) {
    e.log().Write("Calculator: no panel or no key template");
    return;
  }
  if (GameManager* gm = GameManager::Instance(e))
    if (HiddenFor(gm->Access()))
      HideForKeyboard(Container->parent() ? *Container->parent() : *Container);
  if (!ProblemRef && !PracticeRef && !CheckRef) e.log().Write("Calculator: no problem wired, the keys type into nothing");
  for (int i = 0; i < nKeys; ++i) {
    Object* key = e.Instantiate(*KeyTemplate, Container);
    key->name = KeyName(i);
    if (auto* ck = key->Get<CalcKey>()) {
      ck->ProblemRef = ProblemRef;
      ck->PracticeRef = PracticeRef;
      ck->CheckRef = CheckRef;
    }
    // A key is pressable once the reveal shows what it types: before, the focus ring, the
    // scan and a screen reader would stop on a blank key that does nothing. The empty cell
    // keeps the grid's shape, but a faded key there read as a missing one.
    if (auto* b = key->Get<Button>()) b->interactable = false;
    if (i == kEmptyCell)
      if (auto* img = key->Get<Image>()) img->color.a = 0;
    Keys.push_back(key->ref());
  }
}

bool Calculator::HiddenFor(const AccessArrangements& a) { return a.keyboardOnly && !a.switchPlay; }

void Calculator::HideForKeyboard(Object& pad) {
  auto* group = pad.Get<CanvasGroup>();
  if (!group) group = pad.Add<CanvasGroup>();
  group->alpha = 0;
  group->blocksTaps = false;
  group->keysOnly = true;
}

void Calculator::Initialise() {
  // A second call would run another reveal and initialise the problem again.
  if (initialised_) return;
  initialised_ = true;
  FixGrid();
  // The first key is revealed before this returns, as a routine's first step runs at once.
  StartRoutine(InitialiseKeypad());
}

void Calculator::FixGrid() {
  if (!Container) return;
  auto* grid = Container->Get<GridLayout>();
  if (!grid) return;
  // Keys at least 240 canvas units tall: 44 CSS pixels on a phone held sideways (375 high).
  grid->cellSize.y = Layout::RectOf(engine(), *Container).h * 0.25f - 65;
}

Routine Calculator::InitialiseKeypad() {
  Engine& e = engine();
  e.log().Write("Got Here");
  if (Keys.empty() || !Keys[0]) {
    // Without keys the keypad still counts as ready, but the problem is not initialised from here.
    ready_ = true;
    co_return;
  }
  Color reveal{};
  if (auto* img = Keys[0]->Get<Image>()) reveal = img->color;
  // Keys take the first key's colour at full opacity, whatever the template's own opacity was.
  reveal.a = 1;

  for (int i = 0; i < static_cast<int>(Keys.size()); ++i) {
    if (i == kEmptyCell) continue;
    // Looked up afresh after each wait; a key that is gone is skipped without a pause.
    Object* key = Keys[i].get();
    if (!key) continue;
    if (auto* img = key->Get<Image>()) img->color = reveal;
    if (auto* ck = key->Get<CalcKey>()) {
      if (i == kDeleteKey) {
        ck->SetDelete();
      } else {
        ck->SetActive();
        ck->SetKey(i == kZeroKey ? 0 : i + 1);
      }
    }
    // Counts game time, so the reveal halts while the time scale is 0.
    co_await WaitSeconds(kRevealSeconds);
  }

  ready_ = true;
  if (auto* problem = ProblemRef.get()) problem->InitialiseProblem();

  GameManager* gm = GameManager::Instance(e);
  if (gm && !gm->isFocus)
    if (auto* sound = MusicRef.get()) sound->Play();
}

}  // namespace brontix
