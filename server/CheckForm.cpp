/*
 * Turns the posted form of one check into a CheckInput, or throws BadInput at the first thing
 * wrong. FormReader fetches each field, CheckLists::Split cuts the comma lists, and Need turns a
 * failed condition into the reply text. Single values come first, then the lists, whose lengths
 * are settled before the loop pairs them up by index.
 */
#include "server/CheckForm.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "server/BadInput.h"
#include "server/CheckLists.h"
#include "server/FormReader.h"

namespace brontix::server {
namespace {

// True for the empty text too, which is how a question left unanswered passes as an empty answer.
// The cast matters: isdigit is undefined for a negative char.
bool AllDigits(const std::string& s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Two digits at most, so stoi cannot overflow; -1 lies below kMinFactor and fails the range check
// in Read.
int Factor(const std::string& s) {
  if (s.empty() || s.size() > 2 || !AllDigits(s)) return -1;
  return std::stoi(s);
}

void Need(bool ok, const std::string& why) {
  if (!ok) throw BadInput(why);
}

}  // namespace

CheckInput CheckForm::Read(const HttpRequest& r) {
  FormReader f(r);
  CheckInput in;
  in.playerId = f.NonEmptyText("id");
  in.checkId = f.NonEmptyText("checkid");
  Need(in.checkId.size() <= kMaxCheckId, "check id too long in field 'checkid'");
  in.timestamp = f.Int64("timestamp", 0, INT64_MAX);
  Need(f.Text("practice") == "0", "practice questions are not kept: field 'practice' must be 0");

  const auto questions = CheckLists::Split(f.NonEmptyText("questions"));
  const auto answers = CheckLists::Split(f.Text("answers"));
  const std::vector<int> times = f.IntList("times", 0, kMaxMillis);
  const std::string count = std::to_string(kQuestions);
  Need(questions.size() == kQuestions, "not " + count + " questions in field 'questions'");
  Need(answers.size() == kQuestions, "not " + count + " answers in field 'answers'");
  Need(times.size() == kQuestions, "not " + count + " times in field 'times'");
  for (int i = 0; i < kQuestions; ++i) {
    const std::string& q = questions[static_cast<size_t>(i)];
    const size_t cross = q.find('x');
    Need(cross != std::string::npos, "not a question like 6x7 in field 'questions'");
    CheckAnswer a;
    a.n1 = Factor(q.substr(0, cross));
    // Cut at the first x only: "6x7x8" leaves "7x8" here, which Factor refuses by its length.
    a.n2 = Factor(q.substr(cross + 1));
    Need(a.n1 >= kMinFactor && a.n1 <= kMaxFactor && a.n2 >= kMinFactor && a.n2 <= kMaxFactor,
         "a factor outside 2 to 12 in field 'questions'");
    a.answer = answers[static_cast<size_t>(i)];
    Need(a.answer.size() <= kMaxAnswerDigits && AllDigits(a.answer), "not digits in field 'answers'");
    a.ms = times[static_cast<size_t>(i)];
    in.answers.push_back(a);
  }
  // Each named once at most, kept in the list's own order.
  const auto named = CheckLists::Split(f.OptionalText("arrangements"));
  // Split gives one empty entry for an empty text, so empty names must pass.
  for (const std::string& n : named)
    Need(n.empty() || std::find(std::begin(kArrangements), std::end(kArrangements), n) != std::end(kArrangements),
         "not an arrangement of the check in field 'arrangements'");
  // Walking the fixed list drops repeats: "nextbutton,audio,audio" gives audio, then nextbutton.
  for (const char* a : kArrangements)
    if (std::find(named.begin(), named.end(), a) != named.end()) in.arrangements.push_back(a);
  return in;
}

}  // namespace brontix::server
