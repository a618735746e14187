#pragma once
// A client of the X server in $DISPLAY that finds a program's top-level window by its title,
// reads the window's own pixels, clicks and types in it, as a player's mouse and keys would.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace brontix::test {

class XWindow {
 public:
  struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row after row
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * w + x]; }
  };

  XWindow();  // connects to $DISPLAY; ok() says whether it could
  ~XWindow();
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;
  bool ok() const { return display_ != nullptr; }

  // The first mapped window with that title (its name contains it), 0 when there is none.
  unsigned long Find(const std::string& title) const;
  // What the window shows now; nothing when it is gone.
  std::optional<Pixels> Grab(unsigned long window) const;
  // Moves the pointer to (x, y) in the window and presses and lifts the left button there.
  void Click(unsigned long window, int x, int y) const;
  // Presses and lifts the key of each letter in the window, as a keyboard would.
  void Type(unsigned long window, const std::string& letters) const;
  // Gives the keyboard's focus to the window, or takes it from every window (0), as a player
  // going to another program and back does.
  void Focus(unsigned long window) const;

 private:
  Display* display_ = nullptr;
};

}  // namespace brontix::test
