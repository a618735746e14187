#pragma once
// For a child just forked by a test: a test that crashes on a failed check must not leave its
// server or game running, holding the suite until its timeout.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace brontix {

// Call in the child before execve with the parent's pid taken before fork. The kernel signals
// when the forking thread ends, so fork only from a thread that outlives the child.
inline void EndWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The parent may have died before the request was made.
  if (getppid() != parent) _exit(125);
}

}  // namespace brontix
