/*
 * Boils a draw list down to one entry per visible item, then compares two such snapshots to find
 * which rectangles need repainting. The constructor does all the reading of live objects, taking a
 * padded area from Reach and a hash from LookOf. Since works on the stored entries alone, using
 * object pointers merely as keys, so the objects may have changed or gone by then.
 */
#include "frontend/DrawnFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "platform/Object.h"
#include "platform/Surface.h"
#include "platform/TextInput.h"

namespace brontix {

namespace {

// FNV-1a over the look's fields: cheap, and a collision would cost one stale frame at worst.
struct Fingerprint {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes of a value, so it suits plain numbers and flags. Strings, colours and
  // rectangles take the overloads below, since a string's own bytes hold a pointer.
  template <class T>
  void Add(const T& v) { Bytes(&v, sizeof v); }
  // The length goes in first so neighbouring strings cannot run together: "ab" then "c" hashes
  // differently from "a" then "bc".
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(const Rect& r) { Add(r.x), Add(r.y), Add(r.w), Add(r.h); }
};

uint64_t LookOf(const DrawItem& item, double now) {
  Fingerprint f;
  f.Add(item.rect);
  f.Add(item.alpha);
  f.Add(item.flipX), f.Add(item.flipY);
  f.Add(item.angle);
  f.Add(item.scale);
  f.Add(item.clipped);
  if (item.clipped) f.Add(item.clip);
  f.Add(item.piece);
  if (item.piece) f.Add(item.source), f.Add(item.pieceOffset.x), f.Add(item.pieceOffset.y);
  f.Add(item.veil);
  const Object& o = *item.object;
  if (item.veil)
    if (const SurfaceRenderer* s = o.Get<SurfaceRenderer>(); s && s->material) {
      f.Add(s->material->name), f.Add(s->material->color);
      for (const auto& [name, v] : s->material->vectors) {
        f.Add(name);
        for (float x : v) f.Add(x);
      }
    }
  if (const Image* img = o.Get<Image>()) {
    // The letter marks which component's fields follow, so those of one kind are not mistaken for
    // another's.
    f.Add('I');
    f.Add(img->picture), f.Add(img->color), f.Add(img->preserveAspect), f.Add(img->cornerRadius), f.Add(img->fill);
  }
  if (const MeshPart* m = o.Get<MeshPart>()) {
    f.Add('M');
    f.Add(m->enabled), f.Add(m->picture), f.Add(m->materialColor);
  }
  if (const Label* l = o.Get<Label>()) {
    f.Add('L');
    f.Add(l->text), f.Add(l->font), f.Add(l->fontSize), f.Add(l->color), f.Add(l->align), f.Add(l->bold),
        f.Add(l->wrap);
  }
  if (const TextInput* in = o.Get<TextInput>()) {
    f.Add('T');
    f.Add(in->text()), f.Add(in->placeholder), f.Add(in->focused);
    // True at 12.3 s and false at 12.7 s, so a focused input changes its look twice a second.
    // Without focus it stays false and causes no redraw.
    f.Add(in->focused && std::fmod(now, 1.0) < 0.5);  // the caret's blink
  }
  return f.h;
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Union(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

constexpr size_t kMostRegions = 4;

}  // namespace

DrawnFrame::DrawnFrame(const std::vector<DrawItem>& items, double now) {
  entries_.reserve(items.size());
  for (const DrawItem& item : items) {
    if (item.alpha <= 0.002f) continue;  // drawn as nothing
    // Flying pieces and veils share their object with others and reach past their rectangle.
    if (item.piece || item.veil) wholeOnChange_ = true;
    entries_.push_back({item.object, Reach(item), LookOf(item, now)});
  }
}

// A plain 100 x 50 item gets a pad of 13 and becomes 126 x 76. A turned 30 x 40 one first becomes
// a 50 x 50 square, then 76 x 76.
Rect DrawnFrame::Reach(const DrawItem& item) {
  Rect r = item.rect;
  if (item.angle != 0) {
    // Any turn stays inside the circle through the corners.
    float d = std::hypot(r.w, r.h);
    Vec2 c = r.Center();
    r = {c.x - d / 2, c.y - d / 2, d, d};
  }
  // Text may stand out of its box by a few percent of its height; a little more for rounding.
  float pad = 0.1f * r.h + 8;
  r = {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
  // Clipping comes after padding, so the pad cannot leak past the clip. An item wholly outside
  // ends with zero width or height, which Since skips.
  if (item.clipped) {
    float x0 = std::max(r.x, item.clip.x), y0 = std::max(r.y, item.clip.y);
    float x1 = std::min(r.x + r.w, item.clip.x + item.clip.w), y1 = std::min(r.y + r.h, item.clip.y + item.clip.h);
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  return r;
}

DrawnFrame::Change DrawnFrame::Since(const DrawnFrame& before) const {
  Change c;
  if (entries_ == before.entries_) return c;
  c.any = true;
  if (wholeOnChange_ || before.wholeOnChange_) {
    c.all = true;
    return c;
  }
  std::unordered_map<const void*, size_t> was;
  was.reserve(before.entries_.size());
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
    // With A, B, C before and A, C, B now, C is found at 2 and then B at 1, which goes backwards.
    const Entry& old = before.entries_[it->second];
    // Objects that stay but swap places in the drawing order change what covers what.
    if (!first && it->second < lastIndex) {
      c.all = true;
      return c;
    }
    first = false;
    lastIndex = it->second;
    kept[it->second] = true;
    // A moved object needs its old place repainted as well as its new one.
    if (!(old == e)) {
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
    // A grown rectangle may now touch one already passed, so the scan restarts. With 0..10 and
    // 20..30 kept, 5..25 grows to 0..25, then 0..30. Each restart removes an entry, so it ends.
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
