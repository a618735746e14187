// Watches the screen of the X server in $DISPLAY for a benchmark, as a player's eyes would:
// Each game has an X server of its own, so the screen is the game's.
//   window_probe first-frame SECONDS         waits until the screen shows a drawn frame (more
//                                           than one colour)
//   window_probe shot FILE                   writes the whole screen as a PPM picture
//   window_probe until-differs FILE SHARE SECONDS
//                                           waits until at least SHARE (0..1) of the screen's
//                                           pixels differ from the PPM picture FILE
//   window_probe until-colour X Y W H RRGGBB TOLERANCE SHARE SECONDS
//                                           waits until at least SHARE of the box's pixels
//                                           are within TOLERANCE (per channel) of the colour
//   window_probe until-colour-gone X Y W H RRGGBB TOLERANCE SHARE SECONDS
//                                           waits until less than SHARE of them are
//   window_probe until-still SHARE SECONDS   waits until two grabs a tenth of a second apart
//                                           differ in less than SHARE of the pixels
// The waits print the monotonic clock when they hold, and fail (exit 1, a line on stderr)
// when SECONDS go by first.
#include <X11/Xlib.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/window/XWindow.h"

namespace {

using brontix::test::XWindow;

double Monotonic() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

bool Drawn(const XWindow::Pixels& p) {
  for (uint32_t c : p.rgb)
    if (c != p.rgb.front()) return true;
  return false;
}

unsigned long Root() {
  static Display* d = XOpenDisplay(nullptr);
  return DefaultRootWindow(d);
}

bool WritePpm(const XWindow::Pixels& p, const char* path) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", p.w, p.h);
  for (uint32_t c : p.rgb) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                                  static_cast<unsigned char>(c)};
    std::fwrite(rgb, 1, 3, f);
  }
  return std::fclose(f) == 0;
}

std::optional<XWindow::Pixels> ReadPpm(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  XWindow::Pixels p;
  if (!(in >> magic >> p.w >> p.h >> max) || magic != "P6" || max != 255) return std::nullopt;
  in.get();
  p.rgb.resize(static_cast<size_t>(p.w) * p.h);
  for (uint32_t& c : p.rgb) {
    unsigned char rgb[3];
    if (!in.read(reinterpret_cast<char*>(rgb), 3)) return std::nullopt;
    c = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
  }
  return p;
}

size_t Differ(const XWindow::Pixels& a, const XWindow::Pixels& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
  return n;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > tolerance)
      return false;
  return true;
}

// Grabs the screen again and again until `holds` says yes or `seconds` go by.
int Until(const XWindow& x, double seconds, const std::function<bool(const XWindow::Pixels&)>& holds,
          const std::string& what) {
  const double deadline = Monotonic() + seconds;
  while (Monotonic() < deadline) {
    auto p = x.Grab(Root());
    if (p && holds(*p)) {
      std::printf("%.6f\n", Monotonic());
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::fprintf(stderr, "window_probe: %s not seen in %g s\n", what.c_str(), seconds);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  XWindow x;
  if (!x.ok()) {
    std::fprintf(stderr, "window_probe: no X server\n");
    return 2;
  }
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "shot" && argc == 3) {
    auto p = x.Grab(Root());
    return p && WritePpm(*p, argv[2]) ? 0 : 1;
  }
  if (verb == "until-differs" && argc == 5) {
    auto ref = ReadPpm(argv[2]);
    if (!ref) {
      std::fprintf(stderr, "window_probe: %s is no PPM picture\n", argv[2]);
      return 2;
    }
    const double share = std::atof(argv[3]);
    return Until(x, std::atof(argv[4]), [&](const XWindow::Pixels& p) {
      if (p.w != ref->w || p.h != ref->h) return true;
      return Differ(p, *ref) >= share * p.rgb.size();
    }, std::string("a change from ") + argv[2]);
  }
  if ((verb == "until-colour" || verb == "until-colour-gone") && argc == 10) {
    const bool gone = verb == "until-colour-gone";
    const int bx = std::atoi(argv[2]), by = std::atoi(argv[3]), bw = std::atoi(argv[4]), bh = std::atoi(argv[5]);
    const uint32_t colour = std::strtoul(argv[6], nullptr, 16);
    const int tolerance = std::atoi(argv[7]);
    const double share = std::atof(argv[8]);
    return Until(x, std::atof(argv[9]), [&](const XWindow::Pixels& p) {
      long hits = 0, all = 0;
      for (int y = std::max(0, by); y < std::min(p.h, by + bh); ++y)
        for (int xx = std::max(0, bx); xx < std::min(p.w, bx + bw); ++xx, ++all) hits += Near(p.At(xx, y), colour, tolerance);
      return all > 0 && (gone ? hits < share * all : hits >= share * all);
    }, std::string(gone ? "no more " : "") + "colour " + argv[6] + " in the box " + argv[2] + "," + argv[3] + " " + argv[4] + "x" + argv[5]);
  }
  if (verb == "first-frame" && argc == 3) {
    return Until(x, std::atof(argv[2]), Drawn, "a drawn frame");
  }
  if (verb == "until-still" && argc == 4) {
    // Two grabs a tenth of a second apart that differ in less than SHARE of their pixels.
    const double share = std::atof(argv[2]);
    std::optional<XWindow::Pixels> last;
    return Until(x, std::atof(argv[3]), [&](const XWindow::Pixels& p) {
      bool still = last && last->w == p.w && last->h == p.h && Differ(*last, p) < share * p.rgb.size();
      last = p;
      if (!still) std::this_thread::sleep_for(std::chrono::milliseconds(80));
      return still;
    }, "a still screen");
  }
  std::fprintf(stderr,
               "usage: window_probe first-frame SECONDS | until-still SHARE SECONDS | shot FILE | until-differs FILE SHARE SECONDS |\n"
               "       until-colour[-gone] X Y W H RRGGBB TOLERANCE SHARE SECONDS\n");
  return 2;
}
