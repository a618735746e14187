/*
 * Runs the Access page from a table of rows, each pairing a button's name with a function that
 * reads a setting as text and one that moves it to its next choice. Start ties each button to
 * Toggle by row index; Toggle changes `current`, hands it to GameManager and redraws through
 * Refresh. GameManager holds the settings in force, so `current` is a working copy: Toggle takes
 * it afresh before a change, and Update copies in changes made elsewhere.
 */
#include "ui/AccessSettings.h"

#include <algorithm>
#include <iterator>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ui/GameScenes.h"

namespace brontix {

namespace {

// The field is a template argument, so each instance is a plain function whose address fits the
// function pointers in Row; a capturing lambda would not.
template <bool AccessArrangements::*F>
std::string OnOff(const AccessArrangements& a) {
  return a.*F ? NC_("switch", "ON") : NC_("switch", "OFF");
}
template <bool AccessArrangements::*F>
void Flip(AccessArrangements& a) {
  a.*F = !(a.*F);
}

// Gives the choice after value and goes round to the first after the last. A value that is not in
// the list also gives the first: with {3, 5, 8}, 5 gives 8, while both 8 and 4 give 3.
template <size_t N>
int After(int value, const int (&choices)[N]) {
  const auto* at = std::find(std::begin(choices), std::end(choices), value);
  return at == std::end(choices) || at + 1 == std::end(choices) ? choices[0] : *(at + 1);
}

std::string Font(const AccessArrangements& a) { return a.FontName(); }
void NextFont(AccessArrangements& a) {
  a.font = a.font == AccessFont::Andika ? AccessFont::OpenDyslexic : AccessFont::Andika;
}
std::string Scan(const AccessArrangements& a) { return std::to_string(a.scanSeconds) + " s"; }
void NextScan(AccessArrangements& a) { a.scanSeconds = After(a.scanSeconds, AccessArrangements::kScanChoices); }
// Any percentage other than 150 and 200 reads as x1.
std::string Time(const AccessArrangements& a) {
  return a.timePercent == 150 ? "x1.5" : a.timePercent == 200 ? "x2" : "x1";
}
void NextTime(AccessArrangements& a) { a.timePercent = After(a.timePercent, AccessArrangements::kTimeChoices); }

using A = AccessArrangements;

// A state as shown: "ON" and "OFF" are looked up, a scan time keeps its figure.
std::string Shown(const GameManager* gm, const std::string& value) {
  // A scan time is known by its ending: "4 s" is cut to "4" and put into "{n} s", so one
  // translation serves every figure. Changing the ending in Scan means changing it here too.
  if (value.size() > 2 && value.compare(value.size() - 2, 2, " s") == 0)
    return TrOr(gm, "{n} s", {{"n", value.substr(0, value.size() - 2)}});
  return TrOr(gm, value);
}

}  // namespace

// A row's position matters: the listeners keep its index, and the page builder puts the first six
// rows in one column. Captions stay untranslated here, as Refresh looks them up each time it
// draws.
const std::array<AccessSettings::Row, 11>& AccessSettings::Rows() {
  static const std::array<Row, 11> rows{{
      {"AccessFont", N_("Font"), N_("Letters easy to tell apart"), Font, NextFont},
      {"AccessLargeText", N_("Large text"), N_("Every word bigger"), OnOff<&A::largeText>, Flip<&A::largeText>},
      {"AccessHighContrast", N_("High contrast"), N_("Strong colours, outlined buttons"), OnOff<&A::highContrast>,
       Flip<&A::highContrast>},
      {"AccessAudio", N_("Read aloud"), N_("Questions and answers spoken"), OnOff<&A::audio>, Flip<&A::audio>},
      {"AccessKeyboardOnly", N_("Keyboard only"), N_("No keypad on screen: type the answers"), OnOff<&A::keyboardOnly>,
       Flip<&A::keyboardOnly>},
      {"AccessCalmMotion", N_("Calm motion"), N_("Nothing shakes, spins or flies"), OnOff<&A::calmMotion>,
       Flip<&A::calmMotion>},
      {"AccessSwitchPlay", N_("Switch play"), N_("Space moves on, a second press chooses"), OnOff<&A::switchPlay>,
       Flip<&A::switchPlay>},
      {"AccessScanTime", N_("Scan time"), N_("How long each choice stays lit"), Scan, NextScan},
      {"AccessMoreTime", N_("More time"), N_("Longer for each question in levels"), Time, NextTime},
      {"AccessTimeAlert", N_("Time alert"), N_("Tables check: a tick before time is up"), OnOff<&A::timeAlert>,
       Flip<&A::timeAlert>},
      {"AccessNextButton", N_("Next button"), N_("Tables check: go on when you are ready"), OnOff<&A::nextButton>,
       Flip<&A::nextButton>},
  }};
  return rows;
}

void AccessSettings::Start() {
  Engine& e = engine();
  if (GameManager* gm = GameManager::Instance(e)) current = gm->Access();
  for (size_t i = 0; i < Rows().size(); ++i)
    if (Object* o = e.Find(Rows()[i].object))
      if (auto* b = o->Get<Button>()) b->AddListener([this, i] { Toggle(i); });
  if (Object* o = e.Find("CloseAccessButton"))
    if (auto* b = o->Get<Button>()) b->AddListener([this] { Close(); });
  Refresh();
}

void AccessSettings::Update() {
  GameManager* gm = GameManager::Instance(engine());
  if (!gm) return;
  if (gm->Access() != current) {
    current = gm->Access();
    Refresh();
  }
  // Checked apart from the settings, since this flag can change while they stay equal.
  if (Object* note = engine().Find("AccessTeacherNote"); note && note->activeSelf() != gm->AccessFromTeacher)
    note->SetActive(gm->AccessFromTeacher);
}

void AccessSettings::Toggle(size_t which) {
  GameManager* gm = GameManager::Instance(engine());
  // From what is in force now: the desktop's wish may have moved calm motion since the last frame.
  if (gm) current = gm->Access();
  Rows()[which].next(current);
  // A failed save is only logged; the new choice stays in `current` and the row shows it.
  if (gm && !gm->SetAccess(current))
    engine().log().Write("AccessSettings: not kept on this device; they last for this run only");
  ApplySwitchPlay(engine());
  Refresh();
}

void AccessSettings::Refresh() {
  Engine& e = engine();
  const GameManager* gm = GameManager::Instance(e);
  const AccessArrangements usual;
  for (const Row& r : Rows()) {
    Object* o = e.Find(r.object);
    if (!o) continue;
    const std::string value = r.value(current);
    // Compares the untranslated texts with those of default settings, so the language has no
    // effect on which rows are lit.
    const bool lit = value != r.value(usual);
    if (auto* img = o->Get<Image>()) img->color = lit ? onColor : offColor;
    for (Label* l : o->GetInChildren<Label>(true)) {
      l->color = lit ? onInk : offInk;
      if (l->owner().name != "Caption") continue;  // the line saying what it does stays
      // TRANSLATORS: a row of the Access page: {setting} is its name, {value} its state, such as "ON".
      l->text = TrOr(gm, "{setting}: {value}", {{"setting", TrOr(gm, r.caption)}, {"value", Shown(gm, value)}});
    }
  }
}

void AccessSettings::Close() { engine().UnloadScene("AccessPage"); }

}  // namespace brontix
