/*
 * Runs the learner as a child process with two pipes: each call writes a line to its stdin through
 * Say, and Ask then blocks until a line comes back. Day, Ask and Shown belong before End, which
 * closes the writing side and waits for the child. The destructor cleans up a run cut short by an
 * exception.
 */
#include "bench/learning/LearnerProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace brontix::bench {

LearnerProcess::LearnerProcess(const std::string& command, int index) : command_(command) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("cannot make pipes for the learner");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot start the learner");
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    // The child must drop its copy of in[1], or it would never see the end of its own input.
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    setenv("BRONTIX_LEARNER", std::to_string(index).c_str(), 1);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  to_ = fdopen(in[1], "w");
  from_ = fdopen(out[0], "r");
}

LearnerProcess::~LearnerProcess() {
  // Closing comes before waitpid, so a child reading to the end of its input can leave; End's null
  // to_ and pid_ -1 skip what it has done.
  if (to_) fclose(to_);
  if (from_) fclose(from_);
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

void LearnerProcess::Say(const std::string& line) {
  // The flush matters: a buffered question would leave both sides waiting for each other.
  if (!to_ || std::fprintf(to_, "%s\n", line.c_str()) < 0 || std::fflush(to_) != 0)
    throw std::runtime_error("the learner \"" + command_ + "\" stopped listening");
}

void LearnerProcess::Day(int day, std::int64_t) { Say("day " + std::to_string(day)); }

Learner::Reply LearnerProcess::Ask(int a, int b, std::int64_t) {
  Say("ask " + std::to_string(a) + " " + std::to_string(b));
  char buf[256];
  if (!std::fgets(buf, sizeof buf, from_))
    throw std::runtime_error("the learner \"" + command_ + "\" ended without answering " + std::to_string(a) +
                             " x " + std::to_string(b));
  std::istringstream in(buf);
  std::string word, extra;
  Reply r;
  if (!(in >> word >> r.value >> r.ms) || word != "answer" || (in >> extra) || r.ms < 0 || r.value < -1)
    throw std::runtime_error("the learner said \"" + std::string(buf, std::string(buf).find_last_not_of("\r\n") + 1) +
                             "\", not \"answer VALUE MS\"");
  return r;
}

void LearnerProcess::Shown(int a, int b, std::int64_t) {
  Say("shown " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(a * b));
}

void LearnerProcess::End() {
  Say("end");
  fclose(to_);
  to_ = nullptr;
  if (pid_ > 0) {
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

}  // namespace brontix::bench
