#pragma once
// What one frame of draw commands showed, object by object: each object's key, the canvas
// area its commands can touch and a fingerprint of their look (every field a front end
// reads). Two frames compared give the regions that must be drawn again, so a front end can
// draw only when something visible changed, and only there.
#include <cstdint>
#include <vector>

#include "interface/DrawCommand.h"

namespace brontix {

class FrameChanges {
 public:
  struct Entry {
    std::uintptr_t key = 0;  // the object drawn (or the place of an unowned run of commands)
    Rect reach;              // canvas units
    uint64_t look = 0;       // covers the reach and the clip in force too
    bool operator==(const Entry& o) const { return key == o.key && look == o.look; }
  };

  // What to draw again to go from one frame to the next.
  struct Change {
    bool any = false;
    bool all = false;           // the whole window (order changed, or most of it moved)
    std::vector<Rect> regions;  // canvas units, when not all; at most a few, not overlapping
  };

  static constexpr size_t kMostRegions = 4;

  FrameChanges() = default;
  explicit FrameChanges(const DrawFrame& frame);

  // The area one command can touch: its rectangle, turned, with room for text that overflows
  // its box a little.
  static Rect Reach(const DrawCommand& c);
  Change Since(const FrameChanges& before) const;
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  // Pieces of a shattered picture fly out of their object's rectangle, and a mosaic samples
  // everything under it: a frame with either is drawn whole when anything changes.
  bool wholeOnChange_ = false;
};

}  // namespace brontix
