/*
 * Fills the results page of a tables check and then its chart of past checks. ShowResult writes
 * the score, the rows and the advice at once from the record it is given, empties the chart and
 * starts FetchHistory. That routine waits until the outbox no longer holds this check, asks the
 * server for the history and hands it to DrawChart. Page objects are looked up by name, and one
 * that is missing is skipped.
 */
#include "play/CheckResults.h"

#include <algorithm>
#include <cstdio>

#include "core/CheckOutbox.h"
#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "core/ShownDate.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace brontix {

namespace {

// A missing object or one without a label is passed over silently, so a renamed label shows up
// only as text that never changes.
void SetText(Engine& e, const std::string& name, const std::string& text) {
  if (Object* o = e.Find(name))
    if (auto* l = o->Get<Label>()) l->text = text;
}

// The two escaped bytes are the UTF-8 multiplication sign. The space after them also ends the hex
// escape, which would otherwise take in any hex digit that followed.
std::string Fact(const CheckItem& i) { return std::to_string(i.n1) + " \xC3\x97 " + std::to_string(i.n2); }

}  // namespace

void CheckResults::Start() {
  Engine& e = engine();
  // Pairs each button with a member function. The listener keeps its own copy of fn, as it runs
  // long after the loop variable is gone.
  for (auto [name, fn] : {std::pair<const char*, void (CheckResults::*)()>{"TryAgainButton", &CheckResults::TryAgain},
                          {"BackButton", &CheckResults::Back}})
    if (Object* o = e.Find(name))
      if (auto* b = o->Get<Button>()) b->AddListener([this, fn = fn] { (this->*fn)(); });
}

// The limits must stay in falling order because the first match wins: 19 misses 25 and 20 and gets
// the sentence for 15.
std::string CheckResults::Sentence(int score, const GameManager* gm) {
  if (score >= 25) return TrOr(gm, "Every single one right. Amazing!");
  if (score >= 20) return TrOr(gm, "Brilliant work! You really know your tables.");
  if (score >= 15) return TrOr(gm, "Great effort! A little more practice and you will fly.");
  if (score >= 10) return TrOr(gm, "Good try! Keep practising and you will get quicker.");
  return TrOr(gm, "Well done for taking the check! Every practice makes you stronger.");
}

// Wrong answers come first, then right but slow ones, each group in the order asked. ShowResult
// shows only the front of this list, so the order decides what is left out.
std::vector<CheckItem> CheckResults::PractiseNext(const std::vector<CheckItem>& items) {
  std::vector<CheckItem> out;
  auto add = [&](const CheckItem& i) {
    // A fact counts as seen only with its factors in the same order: 7 × 8 and 8 × 7 are both
    // listed. One answered wrongly and later slowly but rightly appears once, among the wrong
    // ones.
    const bool seen = std::any_of(out.begin(), out.end(), [&](const CheckItem& o) { return o.n1 == i.n1 && o.n2 == i.n2; });
    if (!seen) out.push_back(i);
  };
  for (const CheckItem& i : items)
    if (!i.Right()) add(i);
  for (const CheckItem& i : items)
    if (i.Right() && i.ms >= kSlowMillis) add(i);
  return out;
}

std::string CheckResults::RowText(const CheckItem& i) {
  // Always the right fact: a wrong sum shown as an equation would be learnt as one.
  return Fact(i) + " = " + std::to_string(i.n1 * i.n2);
}

// Right is tested first, so an empty answer is reported as such only when the question was not
// right. 2440 ms is shown as "2.4".
std::string CheckResults::MarkText(const CheckItem& i, const GameManager* gm) {
  char secs[16];
  std::snprintf(secs, sizeof secs, "%.1f", i.ms / 1000.0);
  // TRANSLATORS: under one question of the tables check; {secs} is the answer time in seconds, such as "2.4".
  if (i.Right()) return TrOr(gm, "right, {secs} s", {{"secs", secs}});
  if (i.answer.empty()) return TrOr(gm, "no answer, {secs} s", {{"secs", secs}});
  return TrOr(gm, "you wrote {answer}, {secs} s", {{"answer", i.answer}, {"secs", secs}});
}

// The sentence follows the order of this table, not of the names given, and a name not in the
// table is ignored. So "calmmotion", "audio" reads "questions read aloud, no countdown". N_ only
// marks the words for translation; TrOr looks them up when they are used.
std::string CheckResults::ArrangementsText(const std::vector<std::string>& names, const GameManager* gm) {
  std::string list;
  for (auto [key, name] : {std::pair{"audio", N_("questions read aloud")},
                           {"timealert", N_("a time alert")},
                           {"nextbutton", N_("a Next button")},
                           {"largetext", N_("large text in high contrast")},
                           {"keyboardonly", N_("the keyboard only")},
                           {"calmmotion", N_("no countdown")},
                           {"opendyslexic", N_("the OpenDyslexic font")}})
    if (std::find(names.begin(), names.end(), key) != names.end())
      list = list.empty() ? TrOr(gm, name)
                          // TRANSLATORS: joins the arrangements named on the tables check's results page.
                          : TrOr(gm, "{list}, {next}", {{"list", list}, {"next", TrOr(gm, name)}});
  if (list.empty()) return TrOr(gm, "No arrangements used.");
  // TRANSLATORS: {list} names the arrangements the tables check was taken with.
  return TrOr(gm, "Arrangements used: {list}.", {{"list", list}});
}

void CheckResults::ShowResult(const CheckRecord& r) {
  Engine& e = engine();
  const GameManager* gm = GameManager::Instance(e);
  result = r;
  SetText(e, "ResultArrangements", ArrangementsText(r.arrangements, gm));
  SetText(e, "ResultScore", TrOr(gm, "You scored {score} out of {questions}",
                                 {{"score", std::to_string(r.score)},
                                  {"questions", std::to_string(static_cast<int>(r.questions.size()))}}));
  SetText(e, "ResultSentence", Sentence(r.score, gm));
  // Rows on the page are numbered from 1, so question 0 fills "ResultQ1", "ResultMark1" and
  // "ResultRow1".
  for (size_t i = 0; i < r.questions.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    SetText(e, "ResultQ" + n, RowText(r.questions[i]));
    SetText(e, "ResultMark" + n, MarkText(r.questions[i], gm));
    if (Object* row = e.Find("ResultRow" + n))
      if (auto* img = row->Get<Image>())
        img->color = r.questions[i].Right() ? Color{0.82f, 0.95f, 0.82f, 1} : Color{1, 0.88f, 0.75f, 1};
  }
  // The whole list is built but only the first kPractiseShown facts are shown. The praise appears
  // only when the list is empty, so one slow right answer is enough to replace it.
  const auto next = PractiseNext(r.questions);
  std::string facts;
  for (size_t i = 0; i < next.size() && i < kPractiseShown; ++i) facts += (i ? ",  " : "") + Fact(next[i]);
  // TRANSLATORS: {facts} lists up to eight sums, such as "7 × 8,  6 × 9".
  SetText(e, "PractiseNext", next.empty() ? TrOr(gm, "Nothing to practise: every answer was right and quick!")
                                          : TrOr(gm, "Practise next:  {facts}", {{"facts", facts}}));
  // Drawing no checks hides every bar, so nothing stale or half filled shows while the history is
  // being fetched, or if that fails.
  DrawChart({});
  SetText(e, "HistoryNote", TrOr(gm, "Saving your result..."));
  StartRoutine(FetchHistory(r.checkid.value_or("")));
}

// The id is taken by value because the routine lives on across its waits, after the temporary
// passed by ShowResult has gone.
Routine CheckResults::FetchHistory(std::string checkid) {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm || !gm->UserID) co_return;
  if (CheckOutbox::Holds(e, checkid) && !gm->CheckNet())
    SetText(e, "HistoryNote", gm->Translate(N_("Your result is kept on this device and is sent when you are online again.")));
  auto sent = [&e, checkid] { return !CheckOutbox::Holds(e, checkid); };
  // Asking while the check is still in the outbox could bring back a history without it. There is
  // no time limit here: offline, the routine stays at this point until the check has left.
  co_await WaitUntil(sent);
  Form f = gm->FormWithKey();
  f.Add("id", *gm->UserID);
  auto transfer = e.http().Post(gm->ServerURL + "/checkhistory", f);
  co_await WaitTransfer(transfer);
  std::string why;
  // A failed transfer and an unreadable reply both end in an empty h and the same note on the
  // page; only the log tells them apart.
  auto h = transfer->failed() ? std::nullopt : ReadRecord<CheckHistory>(transfer->body, &why);
  if (!h) {
    e.log().Write("Check history not read: " + (transfer->failed() ? transfer->error : why));
    SetText(e, "HistoryNote", gm->Translate(N_("Your past checks could not be fetched just now.")));
    co_return;
  }
  history = *h;
  SetText(e, "HistoryNote", gm->Translate(N_("Your last checks")));
  DrawChart(history.checks);
}

void CheckResults::DrawChart(const std::vector<CheckRecord>& checks) {
  Engine& e = engine();
  // Starts at the last kBars checks: with three more than fit, from is 3 and the first bar shows
  // checks[3]. The comparison comes first because the unsigned subtraction would wrap round for a
  // shorter list.
  const size_t from = checks.size() > static_cast<size_t>(kBars) ? checks.size() - kBars : 0;
  for (int i = 0; i < kBars; ++i) {
    const size_t k = from + static_cast<size_t>(i);
    // A short history fills the bars from the first one on, and the rest are hidden with their
    // dates and scores.
    const bool used = k < checks.size();
    const std::string n = std::to_string(i + 1);
    for (const std::string& part : {"HistoryBar" + n, "HistoryDate" + n, "HistoryScore" + n})
      if (Object* o = e.Find(part)) o->SetActive(used);
    if (!used) continue;
    const CheckRecord& c = checks[k];
    // A score of 10 gives 10/25 of kBarHeight. The clamp keeps an odd score inside the chart, and
    // the minimum of 8 leaves a score of 0 with a visible bar; the figure above it still shows the
    // score as received.
    const float height = std::max(8.0f, kBarHeight * static_cast<float>(std::clamp(c.score, 0, 25)) / 25.0f);
    if (Object* bar = e.Find("HistoryBar" + n)) bar->rect.sizeDelta.y = height;
    // The figure sits on its own bar, not at the top of the chart far above a low one.
    if (Object* score = e.Find("HistoryScore" + n))
      score->rect.anchoredPosition.y = kBarBottom + height + 4;
    SetText(e, "HistoryDate" + n, ShownDate::Short(GameManager::Instance(e), c.timestamp));
    SetText(e, "HistoryScore" + n, std::to_string(c.score));
  }
}

void CheckResults::TryAgain() { engine().LoadScene("TablesCheck"); }

void CheckResults::Back() { engine().LoadScene("MainMenu"); }

}  // namespace brontix
