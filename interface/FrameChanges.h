#pragma once
// What one frame of draw commands showed, object by object: each object's key, the canvas
// area its commands can touch and a fingerprint of their look (every field a front end
// reads). Two frames compared give the regions that must be drawn again, so a front end can
// draw only when something visible changed, and only there.
#include <cstdint>
#include <vector>

#include "interface/CanvasView.h"
#include "interface/DrawCommand.h"

namespace brontix {

class FrameChanges {
 public:
  struct Entry {
    std::uintptr_t key = 0;  // the object drawn (or the place of an unowned run of commands)
    Rect reach;              // canvas units
    uint64_t look = 0;       // covers the reach and the clip in force too
    size_t first = 0;        // its first command in the frame
    // A lone plain or rounded fill, as the pixels it covers (on a pixel grid only): one that
    // grows or shrinks along a side changes only the columns or rows it gained or lost.
    bool fill = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, radius = 0;
    uint64_t paint = 0;      // its look but for its box
    bool operator==(const Entry& o) const { return key == o.key && look == o.look; }
  };

  // What to draw again to go from one frame to the next.
  struct Change {
    bool any = false;
    bool all = false;           // the whole window (order changed, or most of it moved)
    std::vector<Rect> regions;  // canvas units, when not all; at most a few, not overlapping
    // How many of the frame's first objects draw exactly what they drew before: what they
    // draw may be kept composed, and only what follows drawn again over it.
    size_t unchangedObjects = 0;
  };

  static constexpr size_t kMostRegions = 4;

  FrameChanges() = default;
  // With a pixel grid, fills are told apart by the whole pixels they cover, as the window
  // draws them: a bar that moves by less than a pixel has not changed.
  explicit FrameChanges(const DrawFrame& frame, const CanvasView* grid = nullptr);

  // The area one command can touch: its rectangle, turned, with room for text that overflows
  // its box a little.
  static Rect Reach(const DrawCommand& c);
  Change Since(const FrameChanges& before) const;
  const std::vector<Entry>& entries() const { return entries_; }
  // The first command of an entry; the frame's size for one past the last.
  size_t FirstCommand(size_t entry) const { return entry < entries_.size() ? entries_[entry].first : commands_; }

 private:
  // A fill's pixels as a canvas rectangle.
  Rect DesignOf(int x0, int y0, int x1, int y1) const;
  // What to draw again where an object drew before and draws differently now.
  void Stepped(const Entry& was, const Entry& now, std::vector<Rect>& dirty) const;

  std::vector<Entry> entries_;
  size_t commands_ = 0;
  CanvasView grid_;
  bool gridded_ = false;
  // Pieces of a shattered picture fly out of their object's rectangle, and a mosaic samples
  // everything under it: a frame with either is drawn whole when anything changes.
  bool wholeOnChange_ = false;
};

}  // namespace brontix
