#include "interface/ShownTree.h"

#include <cmath>

#include "interface/Animations.h"
#include "interface/Layout.h"
#include "interface/UiState.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Layouts.h"
#include "platform/Media.h"
#include "platform/SpriteShatter.h"
#include "platform/Surface.h"

namespace brontix {

namespace {

// p' = (sx * p.x + tx, sy * p.y + ty): enough for moves, scales and mirrors.
struct Affine {
  float sx = 1, sy = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {sx * p.x + tx, sy * p.y + ty}; }
  Affine Then(const Affine& outer) const {  // outer after this
    return {outer.sx * sx, outer.sy * sy, outer.sx * tx + outer.tx, outer.sy * ty + outer.ty};
  }
};

bool IsModel(const Object& o) {
  if (o.Get<MeshPart>()) return true;
  for (auto& c : o.children())
    if (c->Get<MeshPart>()) return true;
  return false;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::fmax(a.x, b.x), y0 = std::fmax(a.y, b.y);
  float x1 = std::fmin(a.x + a.w, b.x + b.w), y1 = std::fmin(a.y + a.h, b.y + b.h);
  return {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
}

struct Walker {
  const Engine& e;
  const Animations& anims;
  Animations* live;  // null when peeking
  double now;
  std::vector<ShownItem>& out;
  std::vector<ShownItem> veils;  // drawn over everything else

  void Visit(Object& o, const Rect& r, const Affine& parent, float alpha, float angle, bool taps,
             const Rect* clip) {
    if (o.destroyed() || !o.activeSelf()) return;
    Vec2 c = r.Center();

    float kx = o.transform.scale.x, ky = o.transform.scale.y;
    Vec2 move = Vec2{o.transform.position.x, o.transform.position.y} * ShownTree::kDesignPerWorldUnit;
    float localAngle = 0;
    const Quat& q = o.transform.rotation;
    if (!(q == Quat{})) {
      Quat n = q.Normalized();
      if (IsModel(o)) {
        // A flat picture of a model facing right: its forward axis seen from the front.
        float side = 2 * (n.x * n.z + n.w * n.y);
        float width = 0.5f + 0.5f * std::fabs(side);
        kx *= side < 0 ? -width : width;
      } else {
        localAngle = std::atan2(2 * (n.w * n.z + n.x * n.y), 1 - 2 * (n.y * n.y + n.z * n.z)) *
                     57.29578f;
      }
    }
    if (const Animator* a = o.Get<Animator>()) {
      float h = UiState::CanvasOf(e).y;
      AnimPose p = live ? live->Pose(*a, r, h, now) : anims.PoseIfRunning(*a, r, h, now);
      kx *= p.scale;
      ky *= p.scale;
      move = move + p.offset;
      alpha *= p.alpha;
    }
    // A button that cannot be pressed must not look as if it could.
    if (const Button* b = o.Get<Button>(); b && !b->interactable) alpha *= ShownTree::kDisabledAlpha;
    if (const CanvasGroup* g = o.Get<CanvasGroup>()) {
      alpha *= g->alpha;
      taps = taps && g->blocksTaps;
    }
    Affine local{kx, ky, c.x - kx * c.x + move.x, c.y - ky * c.y + move.y};
    Affine world = local.Then(parent);

    Vec2 a = world.Apply({r.x, r.y}), b = world.Apply({r.x + r.w, r.y + r.h});
    ShownItem item;
    item.object = &o;
    item.rect = {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    item.flipX = world.sx < 0;
    item.flipY = world.sy < 0;
    item.angle = angle + localAngle;
    item.alpha = alpha;
    item.takesTaps = taps;
    item.scale = std::fabs(world.sy);
    if (clip) {
      item.clipped = true;
      item.clip = *clip;
    }
    if (const auto* surface = o.Get<SurfaceRenderer>(); surface && surface->enabled && surface->material) {
      ShownItem veil = item;
      veil.veil = true;
      veil.takesTaps = false;
      veils.push_back(veil);
    }
    const SpriteShatter* shatter = o.Get<SpriteShatter>();
    const float spread = shatter ? shatter->Spread(e.clock().realTime()) : 0;
    if (spread > 0) {
      // The sprite in pieces; its own text, if any, goes with the first.
      for (const SpriteShatter::Piece& p : shatter->Pieces()) {
        ShownItem piece = item;
        piece.piece = true;
        piece.source = p.source;
        piece.pieceOffset = p.offset * spread;
        piece.angle = item.angle + p.angle * spread;
        piece.takesTaps = false;
        out.push_back(piece);
      }
    } else {
      out.push_back(item);
    }
    Rect inner;
    if (o.Get<ScrollView>()) {
      inner = clip ? Intersect(*clip, item.rect) : item.rect;
      clip = &inner;
    }
    if (o.children().empty()) return;
    // Laid out in one pass: a list of thousands of rows costs one walk over them, not one per row.
    const std::vector<Rect> rects = Layout::ChildRects(o, r);
    // Rows of a scrolled list that lie wholly outside its view are neither drawn nor walked.
    const bool rows = clip && (o.Get<ListLayout>() || o.Get<GridLayout>());
    for (size_t i = 0; i < rects.size(); ++i) {
      if (rows && Outside(world, rects[i], *clip)) continue;
      // Turned children turn about their own centres; good enough for the few that turn.
      Visit(*o.children()[i], rects[i], world, alpha, item.angle, taps, clip);
    }
  }

  static bool Outside(const Affine& world, const Rect& r, const Rect& clip) {
    Vec2 a = world.Apply({r.x, r.y}), b = world.Apply({r.x + r.w, r.y + r.h});
    // A margin for a row that pulses or shakes a little beyond its rectangle.
    const float margin = 0.25f * std::fmax(std::fabs(b.y - a.y), std::fabs(b.x - a.x));
    return std::fmax(a.y, b.y) + margin < clip.y || std::fmin(a.y, b.y) - margin > clip.y + clip.h ||
           std::fmax(a.x, b.x) + margin < clip.x || std::fmin(a.x, b.x) - margin > clip.x + clip.w;
  }
};

}  // namespace

std::vector<ShownItem> ShownTree::Build(const Engine& e, Animations& anims, double now) {
  std::vector<ShownItem> out = Walk(e, anims, &anims, now);
  anims.Sweep();
  return out;
}

std::vector<ShownItem> ShownTree::Peek(const Engine& e, const Animations& anims, double now) {
  return Walk(e, anims, nullptr, now);
}

std::vector<ShownItem> ShownTree::Walk(const Engine& e, const Animations& anims, Animations* live,
                                       double now) {
  std::vector<ShownItem> out;
  Walker w{e, anims, live, now, out, {}};
  for (auto& r : e.roots())
    if (r->scene() != Engine::kKeptScene) w.Visit(*r, Layout::RectOf(e, *r), {}, 1, 0, true, nullptr);
  for (auto& r : e.roots())
    if (r->scene() == Engine::kKeptScene) w.Visit(*r, Layout::RectOf(e, *r), {}, 1, 0, true, nullptr);
  out.insert(out.end(), w.veils.begin(), w.veils.end());
  return out;
}

}  // namespace brontix
