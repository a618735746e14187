#pragma once
// What one drawn frame showed, item by item: each item's object, the design-canvas area it can
// touch and a fingerprint of its look (everything the renderer reads: rectangle, opacity, turn,
// picture, colours, text, caret). Two frames compared give the regions that must be drawn
// again, so the window draws only when something visible changed, and only there.
#include <cstdint>
#include <vector>

#include "frontend/DrawList.h"
#include "platform/Vec.h"

namespace brontix {

class DrawnFrame {
 public:
  struct Entry {
    const void* key = nullptr;  // the object; never followed
    Rect reach;                 // design units
    uint64_t look = 0;  // covers the reach too
    bool operator==(const Entry& o) const { return key == o.key && look == o.look; }
  };

  // What to draw again to go from one frame to the next.
  struct Change {
    bool any = false;
    bool all = false;            // the whole window (order changed, or most of it moved)
    std::vector<Rect> regions;   // design units, when not all; at most a few, not overlapping
  };

  DrawnFrame() = default;
  // `now` is the clock the caret blinks by.
  DrawnFrame(const std::vector<DrawItem>& items, double now);

  // The area of the canvas an item can touch: its rectangle, turned, with room for text that
  // overflows its box a little.
  static Rect Reach(const DrawItem& item);
  Change Since(const DrawnFrame& before) const;
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  bool wholeOnChange_ = false;  // it holds a shattered sprite or a camera veil
};

}  // namespace brontix
