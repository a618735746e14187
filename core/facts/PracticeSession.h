#pragma once
// One practice session as it is played: the planned questions in order, and a missed fact
// asked again a few questions later (at most kMaxQuestions in all).
#include <optional>
#include <set>
#include <vector>

#include "core/facts/PracticePlan.h"

namespace brontix::facts {

class PracticeSession {
 public:
  static constexpr int kRepeatAfter = 3;
  static constexpr int kMaxQuestions = 30;

  explicit PracticeSession(std::vector<PlannedQuestion> plan) : queue_(std::move(plan)) {}

  bool finished() const { return next_ >= queue_.size(); }
  // The question on show; none once finished.
  std::optional<PlannedQuestion> Current() const;
  // Judges the question on show and moves on.
  void Answer(bool right);

  const std::vector<PlannedQuestion>& questions() const { return queue_; }
  int asked() const { return static_cast<int>(next_); }
  // Distinct facts asked so far, and the new ones among them.
  int FactsPractised() const { return static_cast<int>(practised_.size()); }
  int NewFactsMet() const { return static_cast<int>(met_.size()); }

 private:
  std::vector<PlannedQuestion> queue_;
  size_t next_ = 0;
  std::set<int> practised_;
  std::set<int> met_;
};

}  // namespace brontix::facts
