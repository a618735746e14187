/*
 * Runs one practice session as a chain of routines. Start hides the panels and wires the buttons,
 * Begin waits for the sync and builds the plan, and Next puts a question on the panel. The
 * problem's onJudged callback starts AfterAnswer, which records the answer, pauses and goes back
 * to Next until the plan runs out or the stop button is pressed. Both ways end in Finish, whose
 * finished_ flag breaks the chain wherever a routine is still waiting. The screen's objects are
 * looked up by name at each use, and a missing one is skipped.
 */
#include "play/Practice.h"

#include "core/FactCache.h"
#include "core/GameManager.h"
#include "core/facts/PracticePlan.h"
#include "interface/UiState.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Random.h"
#include "play/Calculator.h"
#include "play/PracticeProblem.h"

namespace brontix {

using facts::FactBook;

namespace {

void SetText(Engine& e, const char* name, const std::string& text) {
  if (Object* o = e.Find(name))
    if (auto* l = o->Get<Label>()) l->text = text;
}

void Bind(Engine& e, const char* name, std::function<void()> fn) {
  if (Object* o = e.Find(name))
    if (auto* b = o->Get<Button>()) b->AddListener(std::move(fn));
}

}  // namespace

std::string Practice::LearnedText(int fact, const GameManager* gm) {
  // TRANSLATORS: {sum} is a times-table fact, such as "7 × 8".
  return TrOr(gm, "You learned {sum}!",
              {{"sum", std::to_string(FactBook::M(fact)) + " \u00D7 " + std::to_string(FactBook::T(fact))}});
}

std::string Practice::FluentText(int fluent, const GameManager* gm) {
  // TRANSLATORS: how many of all the facts are fluent, such as "12 of 144".
  return TrOr(gm, "{n} of {all}", {{"n", std::to_string(fluent)}, {"all", std::to_string(FactBook::kFacts)}});
}

void Practice::Start() {
  Engine& e = engine();
  if (Object* s = e.Find("PracticeSummary")) s->SetActive(false);
  if (Object* l = e.Find("LearnedText")) l->SetActive(false);
  // The question panel comes with the first question.
  if (Object* panel = e.Find("ProblemPanel")) panel->SetActive(false);
  Bind(e, "PracticeStop", [this] { Finish(); });
  Bind(e, "SummaryDone", [this] { Done(); });
  // The problem calls this from inside the last key press, so the work goes into a routine of its
  // own that can wait before the next question.
  if (PracticeProblem* p = Problem()) p->onJudged = [this](bool right, int ms) { StartRoutine(AfterAnswer(right, ms)); };
  StartRoutine(Begin());
}

PracticeProblem* Practice::Problem() const {
  Object* o = engine().Find("ProblemText");
  return o ? o->Get<PracticeProblem>() : nullptr;
}

Routine Practice::Begin() {
  Engine& e = engine();
  FactCache* cache = FactCache::Of(e);
  GameManager* gm = GameManager::Instance(e);
  if (!cache || !gm) co_return;
  // Answers kept from an earlier offline session go first; the plan takes the states they give.
  gm->CheckNetwork();
  cache->Sync();
  const double until = e.clock().time() + kSyncWaitSeconds;
  // The wait ends at whichever comes first: the sync is over, the connection is lost, or
  // kSyncWaitSeconds have passed.
  auto synced = [cache, gm, until, &e] { return !cache->syncing() || !gm->IsConnected || e.clock().time() >= until; };
  co_await WaitUntil(synced);
  co_await WaitSeconds(kKeypadDelay);

  const FactBook& book = cache->Book();
  // Two texts nested: with 12 fluent facts the inner one gives "12 of 144" and the label reads
  // "Fluent: 12 of 144".
  SetText(e, "FluentCountText", TrOr(GameManager::Instance(e), "Fluent: {count}", {{"count", FluentText(book.FluentCount(), GameManager::Instance(e))}}));
  if (Object* bar = e.Find("FluencyBar")) bar->SetActive(book.fluencyMs > 0);
  Random& random = e.random();
  // Until this line session_ is empty, so Next and AfterAnswer do nothing and a Finish reports
  // zeros.
  session_.emplace(facts::PracticePlan::Build(book, e.wallClock().NowUnix(),
                                              [&random](int lo, int hi) { return random.Range(lo, hi); }));
  if (Object* panel = e.Find("CalculatorPanel"))
    if (auto* calculator = panel->Get<Calculator>()) calculator->Initialise();
  // The panel is looked up afresh at each check, and a missing keypad counts as ready so that the
  // wait cannot hang on it.
  auto keypadReady = [&e] {
    Object* panel = e.Find("CalculatorPanel");
    auto* c = panel ? panel->Get<Calculator>() : nullptr;
    return !c || c->ready();
  };
  co_await WaitUntil(keypadReady);
  Next();
}

void Practice::Next() {
  PracticeProblem* p = Problem();
  // The stop button may be pressed during the pause in AfterAnswer, which still calls this
  // afterwards; finished_ keeps a new question from appearing behind the summary.
  if (!session_ || !p || finished_) return;
  if (auto q = session_->Current()) {
    // With asked() at 3 in a plan of 24 the label reads "4 / 24".
    SetText(engine(), "PracticeCountText",
            std::to_string(session_->asked() + 1) + " / " + std::to_string(session_->questions().size()));
    p->Ask(*q);
    if (Object* panel = engine().Find("ProblemPanel")) panel->SetActive(true);
  } else {
    Finish();
  }
}

Routine Practice::AfterAnswer(bool right, int ms) {
  Engine& e = engine();
  FactCache* cache = FactCache::Of(e);
  PracticeProblem* p = Problem();
  if (!session_ || !p || !cache || finished_) co_return;
  const facts::PlannedQuestion q = p->question();
  const auto outcome = cache->Answer(q.fact, q.form, ms, right);
  session_->Answer(right, cache->Book().InTime(ms));
  SetText(e, "FluentCountText", TrOr(GameManager::Instance(e), "Fluent: {count}", {{"count", FluentText(cache->Book().FluentCount(), GameManager::Instance(e))}}));
  if (outcome.becameFluent) {
    // An earlier notice still has its own hiding ahead of it. Left running, it would hide this
    // notice before its 2.5 seconds were up.
    learned_.Stop();
    learned_ = StartRoutine(ShowLearned(q.fact));
  }
  if (!right) p->ShowAnswer();
  // A miss waits longer, 2 seconds against 0.5, so that the answer just shown can be read.
  co_await WaitSeconds(right ? kRightSeconds : kAnswerSeconds);
  Next();
}

Routine Practice::ShowLearned(int fact) {
  Engine& e = engine();
  Object* l = e.Find("LearnedText");
  if (!l) co_return;
  SetText(e, "LearnedText", LearnedText(fact, GameManager::Instance(e)));
  l->SetActive(true);
  co_await WaitSeconds(kLearnedSeconds);
  l->SetActive(false);
}

void Practice::Update() {
  Engine& e = engine();
  PracticeProblem* p = Problem();
  Object* fill = e.Find("FluencyFill");
  FactCache* cache = FactCache::Of(e);
  if (!cache) return;
  // The summary says whether the answers are on the server yet or only on this device.
  const bool saved = finished_ && cache->pending().empty() && !cache->syncing();
  // The two notes exclude each other, and both stay hidden until the session is finished.
  if (Object* o = e.Find("SyncedText")) o->SetActive(saved);
  if (Object* o = e.Find("UnsavedText")) o->SetActive(finished_ && !saved);
  if (!p || !fill) return;
  const int limit = cache->Book().fluencyMs;
  // Fills up and then simply stays full: running out of time costs nothing.
  const double share = limit > 0 && p->open() ? std::min(1.0, p->Elapsed() * 1000 / limit) : 0;
  // With a limit of 4000 ms, one second gives a share of 0.25 and a width of 475 out of 1900. Once
  // the answer is judged the question is no longer open and the bar drops to empty.
  fill->rect.sizeDelta.x = static_cast<float>(share * kBarWidth);
}

void Practice::Finish() {
  // Reached from the stop button and from the end of the plan; only the first call does anything.
  if (finished_) return;
  finished_ = true;
  Engine& e = engine();
  FactCache* cache = FactCache::Of(e);
  if (cache) cache->EndSession();
  const int practised = session_ ? session_->FactsPractised() : 0;
  const int met = session_ ? session_->NewFactsMet() : 0;
  const GameManager* gm = GameManager::Instance(e);
  SetText(e, "SummaryPractised", TrOr(gm, "Facts practised: {n}", {{"n", std::to_string(practised)}}));
  SetText(e, "SummaryNew", TrOr(gm, "New facts met: {n}", {{"n", std::to_string(met)}}));
  SetText(e, "SummaryFluent",
          TrOr(gm, "Fluent facts: {count}", {{"count", FluentText(cache ? cache->Book().FluentCount() : 0, gm)}}));
  // The texts are filled in before the page is shown and announced, so neither happens with blank
  // lines.
  if (Object* s = e.Find("PracticeSummary")) s->SetActive(true);
  UiState::AnnounceShown(e, {"SummaryTitle", "SummaryPractised", "SummaryNew", "SummaryFluent"});
}

void Practice::Done() { engine().LoadScene("MainMenu"); }

}  // namespace brontix
