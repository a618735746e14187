#include "interface/ShownTree.h"

#include <cmath>

#include "interface/Animations.h"
#include "platform/Engine.h"
#include "platform/Layouts.h"
#include "platform/Media.h"
#include "interface/Layout.h"
#include "interface/UiState.h"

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

  void Visit(Object& o, const Affine& parent, float alpha, float angle, bool taps,
             const Rect* clip) {
    if (o.destroyed() || !o.activeSelf()) return;
    Rect r = Layout::RectOf(e, o);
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
    out.push_back(item);
    Rect inner;
    if (o.Get<ScrollView>()) {
      inner = clip ? Intersect(*clip, item.rect) : item.rect;
      clip = &inner;
    }
    // Turned children turn about their own centres; good enough for the few that turn.
    for (auto& child : o.children()) Visit(*child, world, alpha, item.angle, taps, clip);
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
  Walker w{e, anims, live, now, out};
  for (auto& r : e.roots())
    if (r->scene() != Engine::kKeptScene) w.Visit(*r, {}, 1, 0, true, nullptr);
  for (auto& r : e.roots())
    if (r->scene() == Engine::kKeptScene) w.Visit(*r, {}, 1, 0, true, nullptr);
  return out;
}

}  // namespace brontix
