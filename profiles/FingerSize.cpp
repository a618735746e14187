/*
 * Enlarges controls that are smaller than kUnits on either axis, in a whole scene or in one copied
 * object. GrowScreen and GrowCopy gather the owners of buttons, text inputs and pointer handlers,
 * and Grow does the resizing. No state is kept between calls: Grow works from the rectangle as it
 * stands, so an object gathered twice, or already large enough, is left unchanged the second time.
 */
#include "profiles/FingerSize.h"

#include <algorithm>
#include <vector>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Layouts.h"
#include "platform/TextInput.h"

namespace brontix {

void FingerSize::Grow(Object& o) {
  const Object* p = o.parent();
  if (p && (p->Get<ListLayout>() || p->Get<GridLayout>())) return;
  RectTransform& r = o.rect;
  // With its anchors apart, sizeDelta is measured against the parent's span and is not a size, so
  // it cannot be compared with kUnits.
  if (r.anchorMin.x != r.anchorMax.x || r.anchorMin.y != r.anchorMax.y) return;
  const Vec2 was = r.sizeDelta;
  const Vec2 now{std::max(was.x, kUnits), std::max(was.y, kUnits)};
  // The centre stays where the screen's design put it.
  r.anchoredPosition.x += (now.x - was.x) * (r.pivot.x - 0.5f);
  // A width of 100 with pivot.x 1 grows by 142 and moves by 142 * 0.5 = 71, which leaves the
  // centre where it was.
  r.anchoredPosition.y += (now.y - was.y) * (r.pivot.y - 0.5f);
  r.sizeDelta = now;
}

void FingerSize::GrowCopy(Engine&, Object& copy) {
  std::vector<Object*> controls;
  for (Button* b : copy.GetInChildren<Button>(true)) controls.push_back(&b->owner());
  for (TextInput* t : copy.GetInChildren<TextInput>(true)) controls.push_back(&t->owner());
  for (PointerEvents* h : copy.GetInChildren<PointerEvents>(true)) controls.push_back(&h->owner());
  const Object* p = copy.parent();
  if (controls.empty() || (p && p->Get<GridLayout>())) return;  // a grid sizes its own cells
  for (Object* c : controls)
    if (c != &copy) Grow(*c);
  // Grow would turn away a list's child, so the row's height is raised here, to at least 262.
  if (p && p->Get<ListLayout>())
    copy.rect.sizeDelta.y = std::max(copy.rect.sizeDelta.y, kUnits + 20);
  else if (std::find(controls.begin(), controls.end(), &copy) != controls.end())
    Grow(copy);
}

void FingerSize::GrowScreen(Engine& engine, const std::string& scene) {
  for (auto& root : engine.roots()) {
    if (root->scene() != scene || root->destroyed()) continue;
    for (Button* b : root->GetInChildren<Button>(true)) Grow(b->owner());
    for (TextInput* t : root->GetInChildren<TextInput>(true)) Grow(t->owner());
    // Press-and-hold controls too: a finger must be able to hold them.
    for (PointerEvents* h : root->GetInChildren<PointerEvents>(true)) Grow(h->owner());
  }
}

}  // namespace brontix
