/*
 * Runs one attempt at the tables check as a small state machine that Update advances by counting
 * frames. Start draws the form and hides the pages, RevealGoKey opens the practice once the keypad
 * is ready, and from there Ask, Submit and ShowPause hand over to one another, sharing phase,
 * frames, index and typed. The practice run ends at the ready page, and StartCheck sends the
 * scored list round the same loop. Finish then builds the record once, queues it for a known
 * player and shows it.
 */
#include "play/TablesCheck.h"

#include <array>
#include <cmath>
#include <random>

#include "core/CheckOutbox.h"
#include "core/Uuid.h"
#include "core/GameManager.h"
#include "interface/UiState.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "play/CalcKey.h"
#include "play/Calculator.h"
#include "play/CheckResults.h"
#include "play/ReadAloud.h"

namespace brontix {

namespace {

// A name that finds no object is passed over, here and in the two helpers below, so callers need
// no check of their own.
void Show(Engine& e, const char* name, bool on) {
  if (Object* o = e.Find(name)) o->SetActive(on);
}

void SetText(Engine& e, const char* name, const std::string& text) {
  if (Object* o = e.Find(name))
    if (auto* l = o->Get<Label>()) l->text = text;
}

void Bind(Engine& e, const char* name, std::function<void()> fn) {
  if (Object* o = e.Find(name))
    if (auto* b = o->Get<Button>()) b->AddListener(std::move(fn));
}

// 16 hex digits from the system's randomness: the game's seeded draws repeat between runs.
int Millis(int frames) {
  // Converts frames of the 60 Hz clock to whole milliseconds, capped at a full question: 90 frames
  // give 1500, 100 give 1667, and nothing goes above 6000.
  return static_cast<int>(std::lround(std::min(frames, TablesCheckForm::kAnswerFrames) * 1000.0 / 60.0));
}

}  // namespace

// The two escaped bytes are the multiplication sign in UTF-8. The space after them also ends the
// escape, which would otherwise swallow a following hex digit.
std::string TablesCheck::QuestionText(const CheckQuestion& q) {
  return std::to_string(q.n1) + " \xC3\x97 " + std::to_string(q.n2) + " = ";
}

const CheckQuestion& TablesCheck::Current() const {
  const auto& list = practising ? form.practice : form.questions;
  // Submit moves index on before the phase changes, so after the third practice question it is 3;
  // the clamp then still gives the last entry. The list must not be empty, which holds once Start
  // has drawn the form.
  return list[static_cast<size_t>(std::min<int>(index, static_cast<int>(list.size()) - 1))];
}

void TablesCheck::Start() {
  Engine& e = engine();
  form = TablesCheckForm::Draw(e.random());
  if (GameManager* gm = GameManager::Instance(e)) {
    gm->StopToast();
    // Read again: the check's own rules hold whatever changed since sign-in.
    gm->ReloadAccess();
    // Taken once into the field, so the look and the pace stay the same for the whole attempt.
    // With no GameManager the defaults apply.
    access = gm->Access();
  }
  Bind(e, "StartButton", [this] { StartCheck(); });
  Bind(e, "NextButton", [this] { Next(); });
  Bind(e, "CheckExitButton", [this] { AskLeave(); });
  Bind(e, "LeaveYes", [this] { Leave(); });
  Bind(e, "LeaveNo", [this] { Stay(); });
  ApplyLook();
  for (const char* hidden : {"QuestionPanel", "PracticeBadge", "ReadyPanel", "PausePanel", "LeavePanel",
                             "CheckResults", "NextButton"})
    Show(e, hidden, false);
  SetText(e, "ProblemText", "");
  SetText(e, "CheckAnswer", "");
  if (Object* panel = e.Find("CalculatorPanel"))
    if (auto* calc = panel->Get<Calculator>()) calc->Initialise();
  // The phase stays Keypad until this routine calls Ask, so Update counts nothing and key presses
  // are dropped meanwhile.
  StartRoutine(RevealGoKey());
}

// Meant to run once per scene: the font sizes are multiplied in place, so a label of 120 becomes
// 168 and a second call would make it 235.
void TablesCheck::ApplyLook() {
  Engine& e = engine();
  // Comes before the early return below, because hiding the keypad does not depend on the large
  // text or contrast settings.
  if (Calculator::HiddenFor(access))
    if (Object* pad = e.Find("CalculatorCavvas")) Calculator::HideForKeyboard(*pad);
  // The check's own arrangement is large text in high contrast: either setting gives both.
  if (!access.largeText && !access.highContrast) return;
  const Color ink{1, 0.92f, 0.2f, 1};
  if (Object* bg = e.Find("CheckBackground"))
    if (auto* img = bg->Get<Image>()) img->color = {0, 0, 0, 1};
  for (const char* name : {"ProblemText", "CheckAnswer", "PracticeBadge", "PauseText"})
    if (Object* o = e.Find(name))
      if (auto* l = o->Get<Label>()) {
        l->fontSize = static_cast<int>(l->fontSize * 1.4f);
        l->color = ink;
      }
  for (const char* dark : {"QuestionPanel", "PausePanel"})
    if (Object* o = e.Find(dark))
      if (auto* img = o->Get<Image>()) img->color = {0.06f, 0.06f, 0.06f, 1};
  if (Object* box = e.Find("AnswerBox"))
    if (auto* img = box->Get<Image>()) img->color = {0.2f, 0.2f, 0.2f, 1};
  if (Object* panel = e.Find("CalculatorPanel"))
    if (auto* img = panel->Get<Image>()) img->color = {0, 0, 0, 1};
}

// Kept apart from ApplyLook because it has to wait for the keys. It also multiplies font sizes in
// place, so it too runs once.
void TablesCheck::ApplyKeyLook() {
  if (!access.largeText && !access.highContrast) return;
  Object* panel = engine().Find("CalculatorPanel");
  if (!panel) return;
  for (auto& key : panel->children()) {
    if (auto* img = key->Get<Image>()) img->color = {1, 1, 1, 1};
    for (Label* l : key->GetInChildren<Label>(true)) {
      l->fontSize = static_cast<int>(l->fontSize * 1.3f);
      l->color = {0, 0, 0, 1};
    }
  }
}

Routine TablesCheck::RevealGoKey() {
  Engine& e = engine();
  // If KeyC never reports itself active, the practice does not begin.
  co_await WaitUntil([&e] {
    Object* c = e.Find("KeyC");
    auto* key = c ? c->Get<CalcKey>() : nullptr;
    return key && key->KeyActive;
  });
  // The blank key becomes the go key and borrows the colour of Key1. This comes before
  // ApplyKeyLook, which would otherwise have its white painted over.
  if (Object* go = e.Find("KeyBlank")) {
    if (Object* one = e.Find("Key1"))
      if (auto* from = one->Get<Image>())
        if (auto* img = go->Get<Image>()) img->color = from->color;
    if (auto* key = go->Get<CalcKey>()) key->SetGo();
  }
  ApplyKeyLook();
  practising = true;
  index = 0;
  UiState::AnnounceShown(e, {"PracticeBadge"});
  Ask();
}

void TablesCheck::Update() {
  if (phase == Phase::Asking) {
    ++frames;
    ShowCountdown();
    // Frame 360 - 120 = 240. Testing for equality sounds the tick once per question; a >= test
    // would restart it on each later frame.
    if (access.timeAlert && frames == TablesCheckForm::kAnswerFrames - TablesCheckForm::kTickFrames)
      if (Object* tick = engine().Find("CheckTick"))
        if (auto* s = tick->Get<SoundSource>()) {
          s->clip = TickClip;
          s->Play();
        }
    // Time running out hands in whatever is typed, even an empty box.
    if (frames >= TablesCheckForm::kAnswerFrames) Submit();
  } else if (phase == Phase::Pause && !access.nextButton) {
    // With the next button arrangement this branch is skipped, so the pause has no limit and lasts
    // until the button calls Next.
    if (++frames >= TablesCheckForm::kPauseFrames) Next();
  }
}

void TablesCheck::ShowCountdown() {
  Engine& e = engine();
  Show(e, "CheckCountdown", !access.calmMotion);
  if (Object* fill = e.Find("CheckCountdownFill")) {
    // At frame 90 of 360, left is 0.75 and the bar is 900 of its 1200 wide. The cap keeps the
    // width from going negative.
    const float left = 1.0f - static_cast<float>(std::min(frames, TablesCheckForm::kAnswerFrames)) /
                                  static_cast<float>(TablesCheckForm::kAnswerFrames);
    fill->rect.sizeDelta.x = kCountdownWidth * left;
  }
}

// Opens the question at index. The frame count is reset before ShowCountdown so that the bar
// starts full.
void TablesCheck::Ask() {
  Engine& e = engine();
  phase = Phase::Asking;
  frames = 0;
  typed.clear();
  Show(e, "PausePanel", false);
  Show(e, "QuestionPanel", true);
  Show(e, "PracticeBadge", practising);
  SetText(e, "ProblemText", QuestionText(Current()));
  SetText(e, "CheckAnswer", "");
  ShowCountdown();
  if (ReadAloud* voice = Voice()) {
    // The check's own arrangements decide, whatever the player chose for play.
    voice->on = access.audio;
    voice->SayQuestion(ReadAloud::Form::Product, Current().n1, Current().n2);
  }
}

// Null when the object or its ReadAloud is absent, so each caller tests the result.
ReadAloud* TablesCheck::Voice() {
  Object* o = engine().Find("CheckVoice");
  return o ? o->Get<ReadAloud>() : nullptr;
}

void TablesCheck::AcceptKeyPress(int digit) {
  // Three digits are enough for the largest product, 144; further ones are ignored until the box
  // is cleared.
  if (phase != Phase::Asking || digit < 0 || digit > 9 || typed.size() >= kMaxDigits) return;
  typed.push_back(static_cast<char>('0' + digit));
  SetText(engine(), "CheckAnswer", typed);
  if (ReadAloud* voice = Voice()) voice->Typed(typed);
}

void TablesCheck::Clear() {
  if (phase != Phase::Asking) return;
  typed.clear();
  SetText(engine(), "CheckAnswer", typed);
}

// An empty box is not handed in early, so a blank answer can come only from the time running out.
void TablesCheck::Go() {
  if (phase == Phase::Asking && !typed.empty()) Submit();
}

void TablesCheck::Submit() {
  // No feedback in the check: the question just stops being read.
  if (ReadAloud* voice = Voice()) voice->Quiet();
  // Has to run before index moves on, since Current reads it. Practice answers are dropped here,
  // which keeps them out of the score.
  if (!practising) answers.push_back({Current().n1, Current().n2, typed, Millis(frames)});
  ++index;
  if (practising && index >= TablesCheckForm::kPractice) {
    phase = Phase::Ready;
    Engine& e = engine();
    Show(e, "QuestionPanel", false);
    Show(e, "PracticeBadge", false);
    // The card says what comes next; keys left peeping out beside it would only distract.
    Show(e, "CalculatorCavvas", false);
    Show(e, "ReadyPanel", true);
    UiState::AnnounceShown(e, {"ReadyTitle", "ReadyText"});
    return;
  }
  if (!practising && index >= TablesCheckForm::kQuestions) {
    Finish();
    return;
  }
  ShowPause();
}

// Announces the question to come: index has already moved on, so after the first scored answer it
// is 1 and the text reads "Question 2 of 25".
void TablesCheck::ShowPause() {
  Engine& e = engine();
  phase = Phase::Pause;
  frames = 0;
  Show(e, "QuestionPanel", false);
  Show(e, "PausePanel", true);
  Show(e, "NextButton", access.nextButton);
  const int total = practising ? TablesCheckForm::kPractice : TablesCheckForm::kQuestions;
  const GameManager* gm = GameManager::Instance(e);
  const std::string n = std::to_string(index + 1), all = std::to_string(total);
  SetText(e, "PauseText", practising ? TrOr(gm, "Practice question {n} of {all}", {{"n", n}, {"all", all}})
                                     : TrOr(gm, "Question {n} of {all}", {{"n", n}, {"all", all}}));
  UiState::AnnounceShown(e, {"PauseText"});
}

void TablesCheck::StartCheck() {
  if (phase != Phase::Ready) return;
  Show(engine(), "ReadyPanel", false);
  Show(engine(), "CalculatorCavvas", true);
  // Set before ShowPause, which picks its wording and total from it. The scored run opens with a
  // pause, so the first question does not appear at once.
  practising = false;
  index = 0;
  ShowPause();
}

// Serves both the button and the timed pause. The phase test makes a second tap do nothing, as the
// question is already being asked.
void TablesCheck::Next() {
  if (phase == Phase::Pause) Ask();
}

// Only lays the panel over the check: the phase is untouched, so the clock of the question or
// pause runs on while the player decides.
void TablesCheck::AskLeave() {
  if (phase != Phase::Done) Show(engine(), "LeavePanel", true);
}

void TablesCheck::Stay() { Show(engine(), "LeavePanel", false); }

void TablesCheck::Leave() {
  // Nothing of an abandoned attempt is kept.
  phase = Phase::Done;
  engine().LoadScene("MainMenu");
}

CheckRecord TablesCheck::Result() const {
  CheckRecord r;
  r.checkid = Uuid::New();
  r.timestamp = engine().wallClock().NowUnix();
  r.questions = answers;
  for (const CheckItem& i : answers) r.score += i.Right() ? 1 : 0;
  r.arrangements = access.CheckNames();
  return r;
}

void TablesCheck::Finish() {
  Engine& e = engine();
  phase = Phase::Done;
  // Built once and shared, because each call to Result makes a new id and time; the queued record
  // and the one on the page must be the same.
  const CheckRecord result = Result();
  GameManager* gm = GameManager::Instance(e);
  // Without a player id the result is still shown but not queued.
  if (gm && gm->UserID) CheckOutbox::Add(e, *gm->UserID, result);
  // The leave panel is in the list because the last question can time out while it is open.
  for (const char* hidden : {"QuestionPanel", "PausePanel", "LeavePanel", "CalculatorCavvas", "CheckExitButton"})
    Show(e, hidden, false);
  Show(e, "CheckResults", true);
  if (Object* o = e.Find("CheckResults"))
    if (auto* page = o->Get<CheckResults>()) page->ShowResult(result);
  UiState::AnnounceShown(e, {"ResultScore", "ResultSentence", "PractiseNext"});
}

}  // namespace brontix
