/*
 * Runs the play screen's question cycle. InitialiseProblem sets up a question, key presses fill
 * the slots in D, and SetProblemText redraws and lets Validate start Feedback once the slots are
 * full. Feedback scores the answer, waits, and calls InitialiseProblem again. From judging to the
 * next question isValidating shuts out typing and clearing. With isOffline set, the cycle runs
 * without timer, lives or power-ups. The timer and the banner spots may vanish during play, so
 * they are fetched through Live at each use.
 */
#include "play/Problem.h"

#include <algorithm>
#include <numeric>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "play/LevelTimer.h"
#include "play/Lives.h"
#include "play/PowerUp.h"
#include "play/ReadAloud.h"
#include "play/Roar.h"
#include "play/Score.h"
#include "play/TakeTurns.h"

namespace brontix {

namespace {

constexpr const char* kDivide = "\xC3\xB7";  // U+00F7

int DigitCount(int n) { return static_cast<int>(std::to_string(n).size()); }

}  // namespace

void Problem::Start() {
  ProblemText = owner().Get<Label>();
  if (auto* anim = owner().Get<Animator>()) anim->enabled = false;
}

Label* Problem::Text() {
  // Also looked up on first use, so SetupProblem works even if it is called before Start.
  if (!ProblemText) ProblemText = owner().Get<Label>();
  return ProblemText;
}

void Problem::SetupProblem(Color c, const std::string& font, int size) {
  ProblemColor = c;
  if (Label* l = Text()) {
    l->font = font;
    l->fontSize = size;
  }
}

void Problem::InitialiseProblem() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (Label* l = Text()) l->color = ProblemColor;

  // The roll is drawn offline too, so the sequence of draws is the same on both screens.
  int roll = e.random().Range(0, std::max(PowerUpProbability, 1) - 1);
  // With a PowerUpProbability of 20 the roll is 0 to 19, one chance in 20. A value of 1 or less
  // leaves only 0, so each question brings a power-up.
  if (roll == 0 && !isOffline) DoPowerUp();
  // Correct still holds the result of the last answer here, which is what Reset is given; it may
  // be cleared only afterwards.
  if (!isOffline)
    if (auto* timer = Live(TimerRef)) timer->Reset(Correct);

  // QTime holds the starting time while the question is open; Feedback turns it into the seconds
  // taken.
  QTime = e.clock().time();
  Correct = false;

  FadeRoutine.Stop();
  FadeRoutine = StartRoutine(FadeIn());

  int kind = gm ? gm->CurrentLevel.problemtypes : 0;
  // Kind 4 is a mixture: 1 + (0 to 2) picks one of the three forms afresh for each question.
  if (kind == 4) kind = 1 + e.random().Range(0, 2);
  switch (kind) {
    case 1: ProbType = 1; TimesTables(); break;
    case 2: ProbType = 2; MissingNumbers(); break;
    case 3: ProbType = 3; DivisionFacts(); break;
    default: e.log().Write("Problem: unknown problem kind " + std::to_string(kind)); break;
  }
  if (D.empty()) return;
  if (auto* voice = e.FindComponent<ReadAloud>()) {
    using F = ReadAloud::Form;
    voice->SayQuestion(ProbType == 2 ? F::Missing : ProbType == 3 ? F::Division : F::Product, A, B);
  }
}

// Draws evenly from the level's list, so a table listed twice comes up twice as often. Entries
// outside 1 to 12 are dropped, and with none left the caller gives up without touching the
// question.
std::optional<int> Problem::DrawTable() {
  GameManager* gm = GameManager::Instance(engine());
  std::vector<int> tables;
  if (gm)
    for (int t : gm->CurrentLevel.timestables)
      if (t >= 1 && t <= 12) tables.push_back(t);
  if (tables.empty()) {
    engine().log().Write("Problem: the level lists no times table from 1 to 12");
    return std::nullopt;
  }
  return tables[engine().random().Range(0, static_cast<int>(tables.size()) - 1)];
}

// One empty slot for each digit of the answer: two for 56, three for 144.
void Problem::NewSlots() { D.assign(DigitCount(C), std::nullopt); }

// For t = 8 and m = 7 this asks "7 × 8 = __". Table is kept apart from A and B because it is also
// the points for a right answer, in all three forms.
void Problem::TimesTables() {
  auto t = DrawTable();
  if (!t) return;
  int m = getAdaptiveSeed(*t);
  Table = *t;
  A = m;
  B = *t;
  C = *t * m;
  NewSlots();
  SetProblemText();
}

// The same fact as "8 × _ = 56": the table stands first and the multiplier is the answer.
void Problem::MissingNumbers() {
  auto t = DrawTable();
  if (!t) return;
  int m = getAdaptiveSeed(*t);
  Table = *t;
  A = *t;
  B = m * *t;
  C = m;
  NewSlots();
  SetProblemText();
}

// The same fact as "56 ÷ 8 = _". A is built as a multiple of the table, so the division leaves no
// remainder.
void Problem::DivisionFacts() {
  auto t = DrawTable();
  if (!t) return;
  int m = getAdaptiveSeed(*t);
  Table = *t;
  A = m * *t;
  B = *t;
  C = A / *t;
  NewSlots();
  SetProblemText();
}

// Returns the multipliers 1 to 12, weakest first; index i of the arrays belongs to multiplier i +
// 1. Three right and one wrong score 75, one right and two wrong score 33, and no attempts score
// -1. The stable sort keeps the smaller multiplier first among equals.
std::array<int, 12> Problem::WeakestOrder(const std::array<int, 12>& right,
                                          const std::array<int, 12>& wrong) {
  // Untried multipliers sort before every percentage.
  std::array<int, 12> score{};
  for (int i = 0; i < 12; ++i) {
    int attempts = right[i] + wrong[i];
    if (attempts < 1) {
      score[i] = -1;
    } else {
      float pct = static_cast<float>(right[i]) / static_cast<float>(attempts);
      pct *= 100.0f;
      score[i] = std::max(0, static_cast<int>(pct));
    }
  }
  std::array<int, 12> order;
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return score[a - 1] < score[b - 1]; });
  return order;
}

// Picks the multiplier for a table. Mostly it is an even draw from 1 to 12; with adaptive play on
// and more than 10 attempts at this table, 4 draws in 10 take one of its three weakest multipliers
// instead.
int Problem::getAdaptiveSeed(int timesTable) {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  std::array<int, 12> right{}, wrong{};
  if (gm && gm->bufferedStats) {
    right = gm->bufferedStats->corrects.GetStats(timesTable);
    wrong = gm->bufferedStats->incorrects.GetStats(timesTable);
  }
  int total = 0;
  for (int i = 0; i < 12; ++i) total += right[i] + wrong[i];
  std::array<int, 12> order = WeakestOrder(right, wrong);
  e.log().Write("Adaptive attempts for table " + std::to_string(timesTable) + ": " +
                std::to_string(total));

  if (total <= 10 || !gm || !gm->isAdaptive) return e.random().Range(1, 12);
  if (e.random().Range(1, 10) > 4) return e.random().Range(1, 12);

  int pick = order[e.random().Range(0, 2)];
  e.log().Write("Giving Adaptive: " + std::to_string(pick));
  if (auto* notice = AdaptiveText.get()) notice->text = GameManager::Shown(e, N_("ADAPTING..."));
  // Each pick schedules its own clearing: a notice set again within the second goes with
  // the earlier one.
  Invoke([this] { ClearAdaptiveText(); }, 1.0);
  return pick;
}

void Problem::ClearAdaptiveText() {
  if (auto* notice = AdaptiveText.get()) notice->text = "";
}

// Redraws the question and then checks it, so the last digit is on show before the judging begins.
// With fresh slots Validate returns at once.
void Problem::SetProblemText() {
  std::string answer;
  for (const auto& slot : D) answer += slot ? std::to_string(*slot) : "_";
  std::string a = std::to_string(A), b = std::to_string(B);
  std::string text;
  switch (ProbType) {
    case 2: text = a + " \u00D7 " + answer + " = " + b; break;
    case 3: text = a + " " + kDivide + " " + b + " = " + answer; break;
    default: text = a + " \u00D7 " + b + " = " + answer; break;
  }
  if (Label* l = Text()) l->text = text;
  Validate();
}

// For 7 × 8 answered with 54 this gives "7 × 8 = 56 · you wrote 54". The missing-number form puts
// C in the middle, where its slots were.
std::string Problem::MissedText() const {
  std::string typed;
  for (const auto& slot : D) typed += slot ? std::to_string(*slot) : "";
  const std::string a = std::to_string(A), b = std::to_string(B), c = std::to_string(C);
  std::string fact;
  switch (ProbType) {
    case 2: fact = a + " \u00D7 " + c + " = " + b; break;
    case 3: fact = a + " " + kDivide + " " + b + " = " + c; break;
    default: fact = a + " \u00D7 " + b + " = " + c; break;
  }
  // TRANSLATORS: after a wrong answer: the right fact, then {typed}, what the child typed.
  return TrOr(GameManager::Instance(engine()), "{fact} \u00B7 you wrote {typed}", {{"fact", fact}, {"typed", typed}});
}

void Problem::AcceptKeyPress(int a) {
  // No problem yet, or one being judged: the slots are not open for typing.
  if (D.empty() || isValidating || a < 0 || a > 9) return;
  auto slot = std::find(D.begin(), D.end(), std::nullopt);
  if (slot == D.end()) return;
  *slot = a;
  if (auto* voice = engine().FindComponent<ReadAloud>()) voice->Typed(D);
  SetProblemText();
}

void Problem::Clear() {
  if (D.empty() || isValidating) return;
  NewSlots();
  SetProblemText();
}

void Problem::Validate() {
  if (D.empty() || std::find(D.begin(), D.end(), std::nullopt) != D.end()) return;
  int value = 0;
  // No slot is empty at this point, so each can be read: 5 and 6 give 56.
  for (const auto& slot : D) value = value * 10 + *slot;
  StartRoutine(Feedback(value == C));
}

// The multiplier first, then the table, whatever the form: "8 × _ = 56" and "56 ÷ 8 = _" both give
// {7, 8}. UpdatePerformance is given them in this order.
std::pair<int, int> Problem::Fact() const {
  switch (ProbType) {
    case 2: return {C, A};
    case 3: return {C, B};
    default: return {A, B};
  }
}

Routine Problem::Feedback(bool right) {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  // Once the level is over its timer is gone: an answer then is neither judged nor scored.
  if (!isOffline && !Live(TimerRef)) co_return;

  // Set before any waiting, so that no key can change the slots under judgement. If the level ends
  // during the wait it stays set, and the keys stay shut.
  isValidating = true;
  if (!isOffline) Live(TimerRef)->Pause();
  // The judged colour must not be overwritten by a fade still running.
  FadeRoutine.Stop();

  std::shared_ptr<Object> effect;
  if (right) {
    Correct = true;
    QTime = e.clock().time() - QTime;
    if (Label* l = Text()) l->color = CorrectColor;
    if (auto* score = ScoreRef.get()) score->AdjustScore(Table);
    effect = PositiveFeedback;
  } else {
    QTime = 0;
    Correct = false;
    // A miss shows the right fact, so the wrong sum is not what stays in the child's mind.
    if (Label* l = Text()) {
      l->color = IncorrectColor;
      l->text = MissedText();
    }
    DinoRoar(e.random().Range(6, 9));
    if (auto* score = ScoreRef.get()) score->AdjustScore(kWrongPoints);
    if (!isOffline)
      if (auto* lives = LivesRef.get()) lives->ReduceLives();
    effect = NegativeFeedback;
  }

  if (effect) {
    // A cross drawn over the last answer's tick would say both at once.
    if (Object* old = shownFeedback_.get()) e.Destroy(old);
    // The delayed removal holds a Ref, so a mark that a later answer has already replaced is found
    // gone and skipped.
    Ref<Object> shown = e.Instantiate(*effect)->ref();
    shownFeedback_ = shown;
    Invoke([shown] {
      if (Object* o = shown.get()) o->engine().Destroy(o);
    }, FeedbackLifetime);
  }

  if (auto* voice = e.FindComponent<ReadAloud>()) voice->SayResult(right, C);

  auto [m, t] = Fact();
  // Recorded before the wait, so the answer counts even if the level ends during it.
  if (gm) gm->UpdatePerformance(Correct, static_cast<float>(QTime), m, t);

  // The timer is paused meanwhile: reading the right fact costs the child no time.
  co_await WaitSeconds(right ? kFeedbackSeconds : kMissSeconds);

  if (!isOffline) {
    auto* timer = Live(TimerRef);
    if (!timer) co_return;  // the level ended meanwhile: no next problem
    timer->UnPause();
  }
  isValidating = false;
  // Runs as a routine of its own, so a streak banner waiting its turn does not hold up the next
  // question.
  StartRoutine(DoStreak(Correct));
  InitialiseProblem();
}

Routine Problem::DoStreak(bool corr) {
  if (!corr) {
    Streak = 0;
    co_return;
  }
  ++Streak;
  // Only an exact match counts, so each milestone is met once as the streak grows. A wrong answer
  // has already set the count back to 0.
  auto it = std::find_if(kMilestones.begin(), kMilestones.end(),
                         [this](const Milestone& ms) { return ms.streak == Streak; });
  if (it == kMilestones.end()) co_return;
  size_t index = static_cast<size_t>(it - kMilestones.begin());

  Engine& e = engine();
  DinoRoar(e.random().Range(10, 11));
  if (auto* score = ScoreRef.get()) score->AdjustScore(it->bonus);
  TakeTurns* spot = Live(BannerSpot);
  if (StreakBanner && spot) {
    Object* b = e.Instantiate(*StreakBanner, &spot->owner());
    b->SetActive(false);
    if (auto* l = b->Get<Label>()) {
      // A milestone beyond the list of colours keeps the banner's own colour.
      if (index < StreakColors.size()) l->color = StreakColors[index];
      l->text = GameManager::ShownN(e, "{n} Correct Streak!", "{n} Correct Streak!",
                                    static_cast<unsigned long>(it->streak));
    }
    co_await spot->Show(b->ref(), kBannerSeconds);
  }
  // After the last milestone the count starts over once its banner has gone; right answers
  // given while it grew are not counted towards the next streak.
  if (index + 1 == kMilestones.size()) Streak = 0;
}

Routine Problem::FadeIn() {
  Color c = ProblemColor;
  float alpha = 0;
  for (int k = 0; k < 100; k += 10) {
    // The steps grow, so the sum runs 0, 0.1, 0.3, 0.6, 1.0: the text is fully opaque by the fifth
    // of the ten steps.
    alpha += static_cast<float>(k) / 100.0f;
    c.a = std::min(alpha, 1.0f);  // opacity is a fraction: beyond 1 is simply opaque
    if (Label* l = Text()) l->color = c;
    co_await WaitSeconds(0.01);
  }
  co_await NextFrame();
}

void Problem::PulseText() {
  if (auto* anim = owner().Get<Animator>()) anim->enabled = true;
}

void Problem::DinoRoar(int a) {
  GameManager* gm = GameManager::Instance(engine());
  // Focus mode silences the roar; without a game manager it still sounds.
  if (gm && gm->isFocus) return;
  if (auto* roar = RoarRef.get()) roar->ROAR(a);
}

void Problem::DoPowerUp() {
  Engine& e = engine();
  // Drawn before the check for a spot, so the sequence of random draws does not depend on whether
  // the power-up can be shown.
  int kind = e.random().Range(0, 2);
  TakeTurns* spot = Live(PowerUpSpot);
  if (!PowerUp || !spot) return;
  Object* p = e.Instantiate(*PowerUp, &spot->owner());
  p->SetActive(false);
  // The reward comes at once; only its picture waits for its turn in the spot.
  if (auto* power = p->Get<brontix::PowerUp>()) {
    // The receivers must be in place before SetPowerUp, which applies the reward through them at
    // once.
    power->TimerRef = TimerRef;
    power->LivesRef = LivesRef;
    power->ScoreRef = ScoreRef;
    power->SetPowerUp(kind);
  }
  StartRoutine(spot->Show(p->ref(), kPowerUpSeconds));
}

}  // namespace brontix
