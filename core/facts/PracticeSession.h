#pragma once
// One practice session as it is played: the planned questions in order, and a fact missed or
// answered slowly asked again a few questions later (at most kMaxQuestions in all). A missed sweep question is
// not asked again (the fact is introduced properly later), and a sweep the child mostly
// misses stops: it has found where the child's knowledge ends.
#include <optional>
#include <set>
#include <vector>

#include "core/facts/PracticePlan.h"

namespace brontix::facts {

class PracticeSession {
 public:
  static constexpr int kRepeatAfter = 3;
  static constexpr int kMaxQuestions = 30;
  static constexpr int kSweepStopMisses = 6;  // and three times as many misses as right answers

  explicit PracticeSession(std::vector<PlannedQuestion> plan) : queue_(std::move(plan)) {}

  bool finished() const { return next_ >= queue_.size(); }
  // The question on show; none once finished.
  std::optional<PlannedQuestion> Current() const;
  // Judges the question on show and moves on; a sweep counts only a right answer in time.
  void Answer(bool right, bool inTime = true);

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
  int sweepRight_ = 0;
  int sweepMissed_ = 0;
};

}  // namespace brontix::facts
