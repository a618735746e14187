#pragma once
// A simulated child as the bench sees it: told the day, asked a question, shown the answer
// after a miss. The built-in learner also says what it truly remembers; an outside one keeps
// that to itself.
#include <cstdint>
#include <optional>

namespace brontix::bench {

class Learner {
 public:
  struct Reply {
    int value = -1;  // -1: no answer
    int ms = 0;
  };
  virtual ~Learner() = default;
  // A session begins on day (whole days since the first session); now is Unix seconds.
  virtual void Day(int day, std::int64_t now) = 0;
  virtual Reply Ask(int a, int b, std::int64_t now) = 0;
  virtual void Shown(int a, int b, std::int64_t now) = 0;
  virtual void End() = 0;
  // The chance of a right answer within 3 s at when; none from a learner that does not say.
  virtual std::optional<double> ChanceFast(int a, int b, std::int64_t when) const {
    (void)a, (void)b, (void)when;
    return std::nullopt;
  }
  // Whether the learner knew the fact before the first session; none when it does not say.
  virtual std::optional<bool> KnewAtStart(int a, int b) const {
    (void)a, (void)b;
    return std::nullopt;
  }
};

}  // namespace brontix::bench
