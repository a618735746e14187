#pragma once
// An outside learner: a command started through sh -c, spoken to one line at a time.
//   bench -> learner: "day D", "ask A B", "shown A B PRODUCT", "end"
//   learner -> bench: "answer VALUE MS" after each ask (VALUE -1 for no answer)
// The learner's index is in BRONTIX_LEARNER. A learner that exits, or says anything else,
// ends the run with an error naming what it said.
#include <cstdio>
#include <string>
#include <sys/types.h>

#include "bench/learning/Learner.h"

namespace brontix::bench {

class LearnerProcess : public Learner {
 public:
  LearnerProcess(const std::string& command, int index);
  ~LearnerProcess() override;
  LearnerProcess(const LearnerProcess&) = delete;
  LearnerProcess& operator=(const LearnerProcess&) = delete;

  void Day(int day, std::int64_t now) override;
  Reply Ask(int a, int b, std::int64_t now) override;
  void Shown(int a, int b, std::int64_t now) override;
  void End() override;

 private:
  void Say(const std::string& line);
  std::string command_;
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace brontix::bench
