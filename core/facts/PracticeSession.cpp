#include "core/facts/PracticeSession.h"

#include <algorithm>

namespace brontix::facts {

std::optional<PlannedQuestion> PracticeSession::Current() const {
  if (finished()) return std::nullopt;
  return queue_[next_];
}

void PracticeSession::Answer(bool right, bool inTime) {
  if (finished()) return;
  const PlannedQuestion q = queue_[next_];
  practised_.insert(q.fact);
  if (q.isNew || q.sweep) met_.insert(q.fact);
  ++next_;
  if (q.sweep) {
    (right && inTime ? sweepRight_ : sweepMissed_)++;
    if (sweepMissed_ >= kSweepStopMisses && sweepMissed_ > 3 * sweepRight_)
      queue_.erase(std::remove_if(queue_.begin() + static_cast<std::ptrdiff_t>(next_), queue_.end(),
                                  [](const PlannedQuestion& p) { return p.sweep; }),
                   queue_.end());
    return;
  }
  // A slow right answer is asked again too: it is not yet fluent, and a fast one later today
  // counts this day.
  if ((right && inTime) || static_cast<int>(queue_.size()) >= kMaxQuestions) return;
  PlannedQuestion again = q;
  again.isNew = false;
  const size_t at = std::min(queue_.size(), next_ + kRepeatAfter);
  queue_.insert(queue_.begin() + static_cast<std::ptrdiff_t>(at), again);
}

}  // namespace brontix::facts
