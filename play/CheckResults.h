#pragma once
// The results page of the tables check: the score out of 25 with a kind sentence, every
// question with the answer, right or wrong and the time, the facts to practise next, and a bar
// chart of the player's last 20 checks, which comes once the server has this one.
#include "core/AccessArrangements.h"
#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Behaviour.h"

namespace brontix {

class GameManager;

class CheckResults : public Behaviour {
 public:
  static constexpr int kBars = 20;
  static constexpr int kSlowMillis = 4000;  // right, but not yet quick
  static constexpr size_t kPractiseShown = 8;
  static constexpr float kBarHeight = 420;
  static constexpr float kBarBottom = 130;  // the bars' foot above the chart's lower edge

  CheckRecord result;
  CheckHistory history;

  void Start() override;
  // The result, with the arrangements the check was taken with.
  void ShowResult(const CheckRecord& r);
  void TryAgain();
  void Back();
  // Fills the chart, oldest on the left.
  void DrawChart(const std::vector<CheckRecord>& checks);

  // Never a word of failing: every score gets encouragement.
  static std::string Sentence(int score, const GameManager* gm = nullptr);
  // The wrong answers, then the slow right ones, each fact once.
  static std::vector<CheckItem> PractiseNext(const std::vector<CheckItem>& items);
  // "6 × 7 = 42", with "-" for no answer.
  static std::string RowText(const CheckItem& item);
  // "right, 3.2 s" or "wrong, 6.0 s".
  static std::string MarkText(const CheckItem& item, const GameManager* gm = nullptr);
  // "Arrangements used: questions read aloud, a Next button.", or that none were.
  // The arrangements by the names a check's record keeps (AccessArrangements::CheckNames).
  static std::string ArrangementsText(const std::vector<std::string>& names, const GameManager* gm = nullptr);

 private:
  Routine FetchHistory(std::string checkid);
};

}  // namespace brontix
