/*
 * Reduces a frame's commands to entries, one per run of an object's commands under one clip, each
 * with the area it can touch and a hash of its look. Two such lists are matched by key, and new,
 * gone or changed entries give the areas to draw again. A lone fill on a pixel grid is compared by
 * whole pixels, so a growing bar yields just a strip at its end. The areas are merged until none
 * overlap, or given up for the whole window when shared objects change order.
 */
#include "interface/FrameChanges.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace brontix {

namespace {

// FNV-1a over the look's fields: cheap, and a collision would cost one stale frame at worst.
struct Fingerprint {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) { Bytes(&v, sizeof v); }
  // The length goes in first, so that "ab" then "c" hashes apart from "a" then "bc".
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(const Rect& r) { Add(r.x), Add(r.y), Add(r.w), Add(r.h); }
  // The owner is left out because entries compare it as their key. A new field that affects
  // drawing must be added here, or a change to it goes unnoticed.
  void Add(const DrawCommand& c) {
    Add(c.kind), Add(c.rect), Add(c.color), Add(c.opacity), Add(c.beyondCanvas), Add(c.atRest), Add(c.scale);
    Add(c.radius), Add(c.name), Add(c.source), Add(c.flipX), Add(c.flipY), Add(c.angle);
    Add(c.text), Add(c.size), Add(c.bold), Add(c.align), Add(c.wrap), Add(c.caret), Add(c.usualSize);
    Add(c.plate);
  }
};

// Strict comparisons: rectangles that only share an edge do not overlap and stay separate regions.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Union(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not meet give a zero width or height, which Since later drops.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

bool IsFill(const DrawCommand& c) {
  return (c.kind == DrawCommand::Kind::Rect || c.kind == DrawCommand::Kind::RoundedRect) && !c.beyondCanvas;
}

// Unowned runs (the canvas's backdrop, the focus ring) are told apart by their place.
constexpr std::uintptr_t kUnowned = std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 1);

}  // namespace

// A 300 by 400 picture at any angle but 0 becomes a 500 by 500 square, then gains 58 on each side.
Rect FrameChanges::Reach(const DrawCommand& c) {
  Rect r = c.rect;
  if (c.angle != 0) {
    // Any turn stays inside the circle through the corners.
    float d = std::hypot(r.w, r.h);
    Vec2 m = r.Center();
    r = {m.x - d / 2, m.y - d / 2, d, d};
  }
  // Text may stand out of its box by a few percent of its height; a little more for rounding.
  float pad = 0.1f * r.h + 8;
  return {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
}

FrameChanges::FrameChanges(const DrawFrame& frame, const CanvasView* grid)
    : commands_(frame.commands.size()), gridded_(grid != nullptr) {
  if (grid) grid_ = *grid;
  std::vector<Rect> clips;
  std::uintptr_t unowned = 0;
  Fingerprint look;
  Entry* open = nullptr;
  int shown = 0;  // visible commands in the open entry
  for (size_t i = 0; i < frame.commands.size(); ++i) {
    const DrawCommand& c = frame.commands[i];
    if (c.kind == DrawCommand::Kind::ClipPush) {
      // Each clip is stored already cut by those around it, so the last one alone is the limit in
      // force.
      clips.push_back(clips.empty() ? c.rect : Intersect(clips.back(), c.rect));
      open = nullptr;
      continue;
    }
    if (c.kind == DrawCommand::Kind::ClipPop) {
      if (!clips.empty()) clips.pop_back();
      open = nullptr;
      continue;
    }
    if (c.kind == DrawCommand::Kind::Mosaic ||
        (c.kind == DrawCommand::Kind::Picture && (c.source.y != 0 || c.source.h != 1)))
      wholeOnChange_ = true;
    // Drawn as nothing: under half a step of the window's 8-bit alpha.
    if (c.opacity * c.color.a < 0.5f / 255 && c.kind != DrawCommand::Kind::Mosaic) continue;
    // Visible unowned commands are numbered in drawing order, so one added early shifts the keys
    // of those after it.
    std::uintptr_t key = c.owner ? c.owner : kUnowned | unowned;
    if (!open || open->key != key) {
      if (!c.owner) ++unowned;
      entries_.push_back({key, {}, 0, i});
      // Adding an entry may move the others in memory, so the pointer is taken anew each time.
      open = &entries_.back();
      look = {};
      // The hash starts with the clip, so a scrolled or resized view counts as a change even where
      // the commands stay equal.
      if (!clips.empty()) look.Add(clips.back());
      open->reach = {};
      shown = 0;
    }
    ++shown;
    Rect reach = Reach(c);
    if (grid && IsFill(c)) {
      // What the window fills: whole pixels, the corner radius and colour as bytes.
      PixelRect p = grid->ToPixels(c.rect);
      int x0 = static_cast<int>(std::lround(p.x)), y0 = static_cast<int>(std::lround(p.y));
      int x1 = static_cast<int>(std::lround(p.x + p.w)), y1 = static_cast<int>(std::lround(p.y + p.h));
      int radius = c.kind == DrawCommand::Kind::RoundedRect
                       ? static_cast<int>(std::lround(std::min({c.radius * grid->scale, (x1 - x0) / 2.0f, (y1 - y0) / 2.0f})))
                       : 0;
      Fingerprint paint;
      if (!clips.empty()) paint.Add(clips.back());
      paint.Add(c.kind), paint.Add(radius);
      // Opacity is multiplied into alpha before rounding: only the resulting byte counts, not how
      // the two share it.
      for (float v : {c.color.r, c.color.g, c.color.b, c.color.a * c.opacity}) paint.Add(Byte(v));
      look.Add(paint.h), look.Add(x0), look.Add(y0), look.Add(x1), look.Add(y1);
      // True only while this fill is the entry's sole visible command; a second command of any
      // kind clears it.
      open->fill = shown == 1;
      open->x0 = x0, open->y0 = y0, open->x1 = x1, open->y1 = y1, open->radius = radius;
      open->paint = paint.h;
      reach = DesignOf(x0, y0, x1, y1);
    } else {
      open->fill = false;
      look.Add(c);
    }
    if (!clips.empty() && !c.beyondCanvas) reach = Intersect(reach, clips.back());
    // The first area replaces the empty one; a union with it would stretch the reach to the
    // canvas's origin.
    open->reach = open->reach.w <= 0 && open->reach.h <= 0 ? reach : Union(open->reach, reach);
    open->look = look.h;
  }
}

// Pixel rows count downwards and canvas units upwards, so the larger row y1 gives the lower edge.
Rect FrameChanges::DesignOf(int x0, int y0, int x1, int y1) const {
  Vec2 a = grid_.ToDesign(static_cast<float>(x0), static_cast<float>(y1));
  Vec2 b = grid_.ToDesign(static_cast<float>(x1), static_cast<float>(y0));
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Both frames must use the same grid, since their pixel edges are compared directly and converted
// by this one's grid.
void FrameChanges::Stepped(const Entry& was, const Entry& now, std::vector<Rect>& dirty) const {
  if (!gridded_ || !was.fill || !now.fill || was.paint != now.paint || was.radius != now.radius ||
      (was.y0 != now.y0 || was.y1 != now.y1) == (was.x0 != now.x0 || was.x1 != now.x1)) {
    dirty.push_back(was.reach);
    dirty.push_back(now.reach);
    return;
  }
  // Grown or shrunk along one axis: only its moving ends differ, each as far in as its
  // rounded corners reach.
  const int r = now.radius;
  // A bar spanning columns 100 to 200 that grows to 260 with radius 10 gives the strip 190 to 260:
  // the old rounded end must be redrawn too.
  auto ends = [&](int a0, int a1, int b0, int b1, auto strip) {
    if (a0 != b0) strip(std::min(a0, b0), std::max(a0, b0) + r);
    if (a1 != b1) strip(std::min(a1, b1) - r, std::max(a1, b1));
  };
  if (was.y0 == now.y0 && was.y1 == now.y1) {
    ends(was.x0, was.x1, now.x0, now.x1, [&](int from, int to) {
      // The pixel box ignores the clip but the reaches do not, so this cut keeps the strip inside
      // the scroll view.
      dirty.push_back(Intersect(DesignOf(from, now.y0, to, now.y1), Union(was.reach, now.reach)));
    });
  } else {
    ends(was.y0, was.y1, now.y0, now.y1, [&](int from, int to) {
      dirty.push_back(Intersect(DesignOf(now.x0, from, now.x1, to), Union(was.reach, now.reach)));
    });
  }
}

FrameChanges::Change FrameChanges::Since(const FrameChanges& before) const {
  Change c;
  size_t same = 0;
  while (same < entries_.size() && same < before.entries_.size() && entries_[same] == before.entries_[same]) ++same;
  // Set before the early returns, so it also holds when nothing changed or everything must be
  // drawn.
  c.unchangedObjects = same;
  if (entries_ == before.entries_) return c;
  c.any = true;
  if (wholeOnChange_ || before.wholeOnChange_) {
    c.all = true;
    return c;
  }
  std::unordered_map<std::uintptr_t, size_t> was;
  was.reserve(before.entries_.size());
  // When a key occurs twice, as for an object split by a clip, the first entry is kept; the others
  // are never marked kept, so their old areas are drawn again.
  for (size_t i = 0; i < before.entries_.size(); ++i) was.emplace(before.entries_[i].key, i);
  std::vector<bool> kept(before.entries_.size(), false);
  std::vector<Rect> dirty;
  size_t lastIndex = 0;
  bool first = true;
  for (const Entry& e : entries_) {
    auto it = was.find(e.key);
    if (it == was.end()) {
      dirty.push_back(e.reach);
      continue;
    }
    const Entry& old = before.entries_[it->second];
    // Objects that stay but swap places in the drawing order change what covers what.
    if (!first && it->second < lastIndex) {
      // With A, B, C before and A, C, B now, C sets lastIndex to 2 and B's 1 falls below it.
      // Objects added or removed do not trigger this.
      c.all = true;
      return c;
    }
    first = false;
    lastIndex = it->second;
    kept[it->second] = true;
    if (!(old == e)) Stepped(old, e, dirty);
  }
  for (size_t i = 0; i < kept.size(); ++i)
    if (!kept[i]) dirty.push_back(before.entries_[i].reach);
  // Overlapping regions merge; too many become their bounding box.
  std::vector<Rect> merged;
  for (Rect r : dirty) {
    if (r.w <= 0 || r.h <= 0) continue;
    // A merged rectangle is larger and may now touch regions already passed, so the search
    // restarts until it meets none. Each merge removes a region, so the loop ends.
    for (bool again = true; again;) {
      again = false;
      for (size_t i = 0; i < merged.size(); ++i) {
        if (Overlap(merged[i], r)) {
          r = Union(merged[i], r);
          merged.erase(merged.begin() + static_cast<long>(i));
          again = true;
          break;
        }
      }
    }
    merged.push_back(r);
  }
  // Five separate regions become one box around them all, which may include unchanged canvas.
  if (merged.size() > kMostRegions) {
    Rect all = merged.front();
    for (const Rect& r : merged) all = Union(all, r);
    merged = {all};
  }
  if (merged.empty()) c.any = false;  // only invisible changes
  c.regions = std::move(merged);
  return c;
}

}  // namespace brontix
