/*
 * Builds the screen of the tables check in code: small helpers make panels, labels and buttons,
 * and one function for each group of pages places them at fixed coordinates. Object names are the
 * link to the running check, which looks its panels and labels up by them, so a name changed here
 * must be changed there too. The builders leave the pages showing, and the check hides those not
 * yet due when it starts. The check itself is added last and handed to the keypad.
 */
#include "core/GameManager.h"
#include "core/IconNames.h"
#include "play/TablesCheckScene.h"

#include <string>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "play/Calculator.h"
#include "play/CheckResults.h"
#include "play/GameScene.h"
#include "play/ReadAloud.h"
#include "play/TablesCheck.h"

namespace brontix {

namespace {

// The channels run from 0 to 1 and the fourth is opacity, so the 0.55 of the leave page's shade
// lets the check show through.
constexpr Color kInk{0.11f, 0.13f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSand{0.99f, 0.95f, 0.84f, 1};
constexpr Color kSky{0.16f, 0.55f, 0.85f, 1};
constexpr Color kLeaf{0.30f, 0.69f, 0.31f, 1};
constexpr Color kBerry{0.86f, 0.26f, 0.38f, 1};

// Taps pass through a panel unless takesTaps is set; pages laid over the check set it so that what
// lies beneath does not react. The corner radius is a default that callers change afterwards.
Object* Panel(Engine& e, const std::string& name, Object* parent, Color c, bool takesTaps = false) {
  Object* o = e.Create(name, parent);
  auto* img = o->Add<Image>("", c);
  img->cornerRadius = 60;
  img->raycastTarget = takesTaps;
  return o;
}

// Captions come in marked with N_ and go through GameManager::Shown for display. The object is
// returned, not the label, so that the caller can place it.
Object* Text(Engine& e, const std::string& name, Object* parent, const std::string& text, int size,
             bool bold = false, Color c = kInk) {
  Object* o = e.Create(name, parent);
  auto* l = o->Add<Label>(GameManager::Shown(e, text), size, c);
  l->bold = bold;
  return o;
}

// The caption is a child named after its button, such as "NextButtonCaption", and stretches with
// it, so a caller places only the button.
Object* TextButton(Engine& e, const std::string& name, Object* parent, const std::string& caption, Color fill,
                   int size = 100) {
  Object* o = e.Create(name, parent);
  o->Add<Image>("art/ui/button", fill);
  o->Add<Button>();
  Text(e, name + "Caption", o, caption, size, true, kWhite)->rect.Stretch(30, 30, 30, 40);
  return o;
}

void BuildQuestion(Engine& e) {
  Object* q = Panel(e, "QuestionPanel", nullptr, Color{1, 1, 1, 0.9f});
  q->rect.Place(0, 0, 90, 560, 1400, 720);
  Text(e, "ProblemText", q, "", 190, true)->rect.Place(0, 0.5f, 40, 0, 880, 400);
  // Keeps a question such as "12 × 12 = " on one line.
  e.Find("ProblemText")->Get<Label>()->wrap = false;
  Object* box = Panel(e, "AnswerBox", q, Color{0.93f, 0.95f, 1, 1});
  box->rect.Place(1, 0.5f, -50, 0, 440, 320);
  Text(e, "CheckAnswer", box, "", 190, true)->rect.Stretch(10, 10, 10, 10);
  // The 6 s as a soft bar that empties: time to see, not numbers to race.
  Object* countdown = Panel(e, "CheckCountdown", q, Color{0.85f, 0.88f, 0.94f, 1});
  countdown->Get<Image>()->cornerRadius = 14;
  countdown->rect.Place(0.5f, 0, 0, 40, TablesCheck::kCountdownWidth, 28);
  Object* fill = Panel(e, "CheckCountdownFill", countdown, Color{0.55f, 0.70f, 0.88f, 1});
  fill->Get<Image>()->cornerRadius = 14;
  // Track and fill share one constant, and the check scales the fill's width from it, so the bar
  // starts exactly full: with 240 of the 360 frames gone it is 400 wide.
  fill->rect.Place(0, 0.5f, 0, 0, TablesCheck::kCountdownWidth, 28);

  Object* pause = Panel(e, "PausePanel", nullptr, Color{1, 1, 1, 0.9f});
  // The same rectangle as the question panel, so the two take turns in one place without the
  // layout shifting.
  pause->rect.Place(0, 0, 90, 560, 1400, 720);
  Text(e, "PauseText", pause, "", 120, true)->rect.Place(0.5f, 1, 0, -150, 1300, 220);
  e.Find("PauseText")->Get<Label>()->wrap = false;
  // A child of the pause panel, so it can appear only during a pause, and then only when the check
  // switches it on.
  TextButton(e, "NextButton", pause, N_("Next"), kLeaf)->rect.Place(0.5f, 0, 0, 90, 520, 220);

  // Stands outside the question panel, so hiding that panel does not hide the badge; the check
  // switches it separately.
  Text(e, "PracticeBadge", nullptr, N_("Practice"), 120, true, kSky)->rect.Place(0, 1, 400, -90, 900, 200);
}

void BuildExit(Engine& e) {
  Object* exit = e.Create("CheckExitButton");
  exit->rect.Place(0, 1, 40, -40, 250, 250);
  exit->Add<Image>("art/ui/button_round", Color{0.45f, 0.48f, 0.56f, 0.9f});
  exit->Add<Button>();
  IconNames::Give(e, *exit, "art/ui/icon_close");
  Object* glyph = e.Create("CheckExitIcon", exit);
  glyph->rect.Stretch(65, 65, 65, 65);
  auto* img = glyph->Add<Image>("art/ui/icon_close", kWhite);
  img->preserveAspect = true;
  // Lets a tap on the cross reach the button under it.
  img->raycastTarget = false;

  Object* shade = Panel(e, "LeavePanel", nullptr, Color{0, 0, 0, 0.55f}, true);
  shade->rect.Stretch();
  // Square corners, because the default rounding would leave the corners of the screen uncovered.
  shade->Get<Image>()->cornerRadius = 0;
  Object* card = Panel(e, "LeaveCard", shade, kSand, true);
  card->rect.Place(0.5f, 0.5f, 0, 0, 1500, 800);
  Text(e, "LeaveText", card, N_("Leave the check? This try will not be kept."), 90, true)
      ->rect.Place(0.5f, 1, 0, -80, 1300, 380);
  // The two buttons sit 660 apart and are 560 wide, which leaves a gap of 100 between them.
  TextButton(e, "LeaveYes", card, N_("LEAVE"), kBerry)->rect.Place(0.5f, 0, -330, 80, 560, 220);
  TextButton(e, "LeaveNo", card, N_("STAY"), kLeaf)->rect.Place(0.5f, 0, 330, 80, 560, 220);
}

void BuildReady(Engine& e) {
  Object* ready = Panel(e, "ReadyPanel", nullptr, kSand, true);
  ready->rect.Place(0.5f, 0.5f, 0, 0, 1900, 1300);
  Text(e, "ReadyTitle", ready, N_("Ready?"), 220, true)->rect.Place(0.5f, 1, 0, -80, 1500, 300);
  // The 25 and the 6 are written into the translated sentence, so a change to kQuestions or
  // kAnswerFrames has to be made here as well.
  Text(e, "ReadyText", ready,
       N_("Now the real check: 25 questions, 6 seconds for each one. Type your answer, then tap GO "
       "or press Enter, or wait for the time to end."),
       76)
      ->rect.Place(0.5f, 1, 0, -420, 1650, 420);
  TextButton(e, "StartButton", ready, N_("START"), kLeaf, 120)->rect.Place(0.5f, 0, 0, 100, 700, 260);
}

// Lays the page out with blank texts, since there is no result yet; the check passes the finished
// record to the CheckResults component added here.
void BuildResults(Engine& e) {
  Object* page = Panel(e, "CheckResults", nullptr, kSand, true);
  page->rect.Stretch();
  page->Get<Image>()->cornerRadius = 0;
  page->Add<CheckResults>();
  Text(e, "ResultScore", page, "", 130, true)->rect.Place(0.5f, 1, 0, -40, 2500, 170);
  Text(e, "ResultSentence", page, "", 72)->rect.Place(0.5f, 1, 0, -210, 2500, 120);
  // One tile for each scored question, so the count has to match kQuestions. The names count from
  // 1 while i counts from 0.
  for (int i = 0; i < 25; ++i) {
    const std::string n = std::to_string(i + 1);
    Object* row = Panel(e, "ResultRow" + n, page, kWhite);
    row->Get<Image>()->cornerRadius = 30;
    // Five tiles to a row: i = 7 falls in column 2 of row 1, at x = 60 + 2 × 330 = 720 and y =
    // -350 - 232 = -582. The steps are 10 more than the tile's size, which makes the gaps.
    row->rect.Place(0, 1, 60.0f + static_cast<float>(i % 5) * 330, -350.0f - static_cast<float>(i / 5) * 232, 320,
                    222);
    // The fact on one line ("12 × 12 = 144" is the longest), what was typed wrapped under it:
    // at the smallest window neither fits a narrower tile whole.
    Text(e, "ResultQ" + n, row, "", 54, true)->rect.Place(0.5f, 1, 0, -8, 310, 84);
    Text(e, "ResultMark" + n, row, "", 42)->rect.Place(0.5f, 0, 0, 8, 310, 126);
    e.Find("ResultQ" + n)->Get<Label>()->wrap = false;
  }
  Object* chart = Panel(e, "HistoryChart", page, kWhite);
  chart->rect.Place(1, 1, -40, -350, 960, 1100);
  Text(e, "HistoryNote", chart, "", 54, true)->rect.Place(0.5f, 1, 0, -20, 920, 130);
  for (int i = 0; i < CheckResults::kBars; ++i) {
    const std::string n = std::to_string(i + 1);
    // Bars 32 wide at steps of 46 leave 14 between them; the fourth starts at 40 + 3 × 46 = 178.
    const float x = 40.0f + static_cast<float>(i) * 46;
    Object* bar = Panel(e, "HistoryBar" + n, chart, kSky);
    bar->Get<Image>()->cornerRadius = 8;
    bar->rect.Place(0, 0, x, CheckResults::kBarBottom, 32, 8);
    Object* score = Text(e, "HistoryScore" + n, chart, "", 28, true);
    // A label is 46 wide and its bar 32, so starting 7 to the left centres it. Labels fill the
    // whole step, and wider ones would overlap their neighbours.
    score->rect.Place(0, 0, x - 7, CheckResults::kBarBottom + 12, 46, 50);
    score->rect.pivot.y = 0;
    Text(e, "HistoryDate" + n, chart, "", 24)->rect.Place(0, 0, x - 7, 30, 46, 90);
  }
  Object* next = Text(e, "PractiseNext", page, "", 62);
  next->rect.Place(0, 0, 70, 345, 2590, 160);
  // Which of the check's arrangements this check was taken with, on one line.
  Object* used = Text(e, "ResultArrangements", page, "", 50);
  // The height of 62 is exactly the distance from 283 up to the 345 of the text above, so this
  // line has no room to grow or wrap.
  used->rect.Place(0, 0, 70, 283, 2590, 62);
  used->Get<Label>()->wrap = false;
  TextButton(e, "TryAgainButton", page, N_("Try again"), kSky)->rect.Place(0.5f, 0, -360, 70, 620, 210);
  TextButton(e, "BackButton", page, N_("Back"), kBerry)->rect.Place(0.5f, 0, 360, 70, 620, 210);
}

}  // namespace

// The keypad and the check must both exist before the last line joins them.
void BuildTablesCheckScene(Engine& e) {
  Object* background = e.Create("CheckBackground");
  background->rect.Stretch();
  background->Add<Image>("", kSand)->raycastTarget = false;

  BuildQuestion(e);
  Object* keypad = BuildKeypad(e, "art/calc/calc0_keypad");
  BuildExit(e);
  BuildReady(e);
  BuildResults(e);
  e.Create("CheckTick")->Add<SoundSource>();
  // Add returns the new component, so owner() steps back to the object to put ReadAloud beside the
  // sound source. The check looks for it under this name.
  e.Create("CheckVoice")->Add<SoundSource>()->owner().Add<ReadAloud>();
  auto* check = e.Create("TablesCheck")->Add<TablesCheck>();
  // The check finds its objects by name, but the keypad holds this reference to the check.
  keypad->Get<Calculator>()->CheckRef = check->owner().GetRef<TablesCheck>();
}

}  // namespace brontix
