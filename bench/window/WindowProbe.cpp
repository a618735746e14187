// Watches the X server for a benchmark:
//   window_probe first-frame TITLE SECONDS   waits until a window titled TITLE shows a drawn
//                                           frame (more than one colour) and prints the
//                                           monotonic clock then, in seconds
//   window_probe list                        prints the titles of the shown windows
#include <X11/Xlib.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tests/window/XWindow.h"

namespace {

double Monotonic() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

bool Drawn(const brontix::test::XWindow::Pixels& p) {
  for (uint32_t c : p.rgb)
    if (c != p.rgb.front()) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  brontix::test::XWindow x;
  if (!x.ok()) {
    std::fprintf(stderr, "window_probe: no X server\n");
    return 2;
  }
  if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
    Display* d = XOpenDisplay(nullptr);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n);
    for (unsigned i = 0; i < n; ++i) {
      char* name = nullptr;
      if (XFetchName(d, children[i], &name) && name) {
        std::printf("%s\n", name);
        XFree(name);
      }
    }
    if (children) XFree(children);
    XCloseDisplay(d);
    return 0;
  }
  if (argc != 4 || std::strcmp(argv[1], "first-frame") != 0) {
    std::fprintf(stderr, "usage: window_probe first-frame TITLE SECONDS | list\n");
    return 2;
  }
  const double deadline = Monotonic() + std::atof(argv[3]);
  unsigned long w = 0;
  while (Monotonic() < deadline) {
    if (!w) w = x.Find(argv[2]);
    if (w) {
      auto p = x.Grab(w);
      if (p && !p->rgb.empty() && Drawn(*p)) {
        std::printf("%.6f\n", Monotonic());
        return 0;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::fprintf(stderr, "window_probe: no drawn window titled %s\n", argv[2]);
  return 1;
}
