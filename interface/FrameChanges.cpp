/*
 * Reduces a frame of draw commands to a list of entries and compares two such lists. The
 * constructor walks the commands once, tracking the clips in force, and folds neighbouring
 * commands of one owner into an entry: the union of their reaches and a running hash of their
 * fields. Since is called on the newer frame with the older one; it matches entries by key,
 * gathers the areas that changed, appeared or vanished, and merges them into a few regions or asks
 * for the whole window.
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
  // Hashes raw bytes, so a type with padding or pointers needs its own overload, like those below.
  template <class T>
  void Add(const T& v) { Bytes(&v, sizeof v); }
  void Add(const std::string& s) {
    // The length goes in first, so that "ab" then "c" differs from "a" then "bc".
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(const Rect& r) { Add(r.x), Add(r.y), Add(r.w), Add(r.h); }
  // Takes each field but the owner, which is the entry's key. A field left out here could change
  // without a redraw.
  void Add(const DrawCommand& c) {
    Add(c.kind), Add(c.rect), Add(c.color), Add(c.opacity), Add(c.beyondCanvas), Add(c.atRest);
    Add(c.radius), Add(c.name), Add(c.source), Add(c.flipX), Add(c.flipY), Add(c.angle);
    Add(c.text), Add(c.size), Add(c.bold), Add(c.align), Add(c.wrap), Add(c.caret);
  }
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Union(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Unowned runs (the canvas's backdrop, the focus ring) are told apart by their place.
constexpr std::uintptr_t kUnowned = std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 1);

}  // namespace

Rect FrameChanges::Reach(const DrawCommand& c) {
  Rect r = c.rect;
  if (c.angle != 0) {
    // Any turn stays inside the circle through the corners.
    float d = std::hypot(r.w, r.h);
    Vec2 m = r.Center();
    // A turned 300 by 400 rectangle has a diagonal of 500 and becomes a 500 square about the same
    // centre; the padding then adds 58 on each side.
    r = {m.x - d / 2, m.y - d / 2, d, d};
  }
  // Text may stand out of its box by a few percent of its height; a little more for rounding.
  float pad = 0.1f * r.h + 8;
  return {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
}

FrameChanges::FrameChanges(const DrawFrame& frame) {
  std::vector<Rect> clips;
  std::uintptr_t unowned = 0;
  Fingerprint look;
  Entry* open = nullptr;
  for (const DrawCommand& c : frame.commands) {
    if (c.kind == DrawCommand::Kind::ClipPush) {
      // Stores the intersection with the clips around it, so the innermost one alone tells what
      // can show.
      clips.push_back(clips.empty() ? c.rect : Intersect(clips.back(), c.rect));
      open = nullptr;
      continue;
    }
    if (c.kind == DrawCommand::Kind::ClipPop) {
      if (!clips.empty()) clips.pop_back();
      open = nullptr;
      continue;
    }
    // A picture cut by its fill keeps y 0 and height 1, so it does not force a whole redraw.
    if (c.kind == DrawCommand::Kind::Mosaic ||
        (c.kind == DrawCommand::Kind::Picture && (c.source.y != 0 || c.source.h != 1)))
      wholeOnChange_ = true;
    if (c.opacity * c.color.a <= 0.002f && c.kind != DrawCommand::Kind::Mosaic) continue;  // drawn as nothing
    std::uintptr_t key = c.owner ? c.owner : kUnowned | unowned;
    if (!open || open->key != key) {
      // Counting on after the key is taken gives the two backdrop commands places 0 and 1 in each
      // frame, so they find their counterparts.
      if (!c.owner) ++unowned;
      entries_.push_back({key, {}, 0});
      open = &entries_.back();
      look = {};
      // With the clip in the hash, a moved scroll view changes the look even when the commands
      // inside it stay the same.
      if (!clips.empty()) look.Add(clips.back());
      open->reach = {};
    }
    Rect reach = Reach(c);
    if (!clips.empty() && !c.beyondCanvas) reach = Intersect(reach, clips.back());
    open->reach = open->reach.w <= 0 && open->reach.h <= 0 ? reach : Union(open->reach, reach);
    look.Add(c);
    open->look = look.h;
  }
}

FrameChanges::Change FrameChanges::Since(const FrameChanges& before) const {
  Change c;
  if (entries_ == before.entries_) return c;
  c.any = true;
  if (wholeOnChange_ || before.wholeOnChange_) {
    c.all = true;
    return c;
  }
  std::unordered_map<std::uintptr_t, size_t> was;
  was.reserve(before.entries_.size());
  // Keeps the first entry of a key that occurs twice; the later ones stay unkept and are drawn
  // again.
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
      // For example A, B, C before and A, C, B now: B is found at 1 after C at 2.
      c.all = true;
      return c;
    }
    first = false;
    lastIndex = it->second;
    kept[it->second] = true;
    if (!(old == e)) {
      // The old place must show what lay beneath, the new one the object itself.
      dirty.push_back(old.reach);
      dirty.push_back(e.reach);
    }
  }
  for (size_t i = 0; i < kept.size(); ++i)
    if (!kept[i]) dirty.push_back(before.entries_[i].reach);
  // Overlapping regions merge; too many become their bounding box.
  std::vector<Rect> merged;
  for (Rect r : dirty) {
    if (r.w <= 0 || r.h <= 0) continue;
    // A merged region has grown and may touch others, so the search starts over: 8 to 22 joins 0
    // to 10, and the resulting 0 to 22 then joins 20 to 30. Each repeat removes one region, so the
    // loop ends.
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
