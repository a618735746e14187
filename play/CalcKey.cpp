/*
 * Gives a keypad key its skin, value and label, and routes its presses. Start hooks the button to
 * Click, but Click drops presses until SetActive has run. SetDelete and SetGo activate the key
 * themselves, while SetKey only sets a digit, so a digit key needs SetActive as well.
 */
#include "play/CalcKey.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/IconNames.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "play/PracticeProblem.h"
#include "play/Problem.h"
#include "play/TablesCheck.h"

namespace brontix {

namespace {
Label* KeyLabel(Object& key) {
  Object* text = key.FindChild("CalcButtonText");
  return text ? text->Get<Label>() : nullptr;
}
}  // namespace

// The early return keeps clamp from getting an upper bound of -1, below its lower one, which is
// undefined. With 5 skins, keys 7 gives 4 and keys -2 gives 0.
int CalcKey::SkinIndex(int keys, int skinCount) {
  if (skinCount <= 0) return 0;
  return std::clamp(keys, 0, skinCount - 1);
}

void CalcKey::Start() {
  if (auto* button = owner().Get<Button>()) button->AddListener([this] { Click(); });
  GameManager* gm = GameManager::Instance(engine());
  if (!gm || gm->Keys.empty()) return;
  int ix = SkinIndex(gm->CurrentLevel.keys, static_cast<int>(gm->Keys.size()));
  if (auto* img = owner().Get<Image>()) img->picture = gm->GetKey(ix).Background;
}

void CalcKey::SetKey(int a) {
  KeyValue = a;
  if (Label* l = KeyLabel(owner())) l->text = std::to_string(a);
}

void CalcKey::SetActive() {
  KeyActive = true;
  if (auto* b = owner().Get<Button>()) b->interactable = true;
}

void CalcKey::SetDelete() {
  SetActive();
  KeyValue = kDelete;
  // "C" read out says nothing of what it does.
  IconNames::Give(engine(), owner(), "", NC_("button name", "Delete"));
  if (Label* l = KeyLabel(owner())) {
    l->text = "C";
    l->color = CColor;
  }
}

void CalcKey::SetGo() {
  SetActive();
  KeyValue = kGo;
  // TRANSLATORS: the keypad's key that hands in the answer in the tables check; two or three letters.
  if (Label* l = KeyLabel(owner())) l->text = GameManager::Shown(engine(), NC_("keypad", "GO"));
}

// The first target that is set takes the press, in the order practice, check, problem. With none
// set the press does nothing.
void CalcKey::Click() {
  if (!KeyActive) return;
  if (auto* practice = PracticeRef.get()) {
    if (KeyValue == kDelete) {
      practice->Clear();
    } else {
      practice->AcceptKeyPress(KeyValue);
    }
    return;
  }
  if (TablesCheck* check = CheckRef.get()) {
    // Only the tables check tells kGo apart from the digits.
    if (KeyValue == kGo) check->Go();
    else if (KeyValue == kDelete) check->Clear();
    else check->AcceptKeyPress(KeyValue);
    return;
  }
  Problem* problem = ProblemRef.get();
  if (!problem) return;
  if (KeyValue == kDelete) {
    problem->Clear();
  } else {
    problem->AcceptKeyPress(KeyValue);
  }
}

}  // namespace brontix
