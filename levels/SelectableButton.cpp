/*
 * Switches a button between two looks and keeps state in step with them. Press is the way in: it
 * reads state, repaints through Paint and MoveLabel, and writes state last. With Toggleable set, a
 * press on an unselected button first clears the tagged group, and a press on a selected one does
 * nothing.
 */
#include "levels/SelectableButton.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"

namespace brontix {

namespace {
// Moves the upper-right corner of a rectangle, leaving its lower-left corner where it is.
void SetOffsetMax(RectTransform& r, Vec2 corner) {
  const Vec2 now = r.OffsetMax();
  const Vec2 d{corner.x - now.x, corner.y - now.y};
  // The size grows by d and the position by d times the pivot, so the lower-left corner stays.
  // Raising the top from 16 to 30 with pivot.y 0.5 adds 14 to the height and 7 to the position.
  r.sizeDelta = {r.sizeDelta.x + d.x, r.sizeDelta.y + d.y};
  r.anchoredPosition = {r.anchoredPosition.x + d.x * r.pivot.x, r.anchoredPosition.y + d.y * r.pivot.y};
}

void MoveLabel(Object& button, float top, const float* x = nullptr) {
  if (Object* text = button.FindChild("Text")) {
    const Vec2 now = text->rect.OffsetMax();
    SetOffsetMax(text->rect, {x ? *x : now.x, top});
  }
}

void Paint(Object& button, const std::string& sprite, Color tint) {
  if (Image* img = button.Get<Image>()) {
    img->picture = sprite;
    img->color = tint;
  }
}
}  // namespace

void SelectableButton::Start() {
  if (Button* b = owner().Get<Button>()) b->AddListener([this] { Press(); });
  // Must be read before ShowSelected tints the image, or deselecting would bring back the selected
  // tint.
  if (Image* img = owner().Get<Image>()) BasicColor = img->color;
  if (state == 1) ShowSelected();
}

void SelectableButton::Press() {
  if (state != 0) {
    if (Toggleable) return;
    Paint(owner(), UnselectedSprite, BasicColor);
    MoveLabel(owner(), kUnselectedLabelTop);
    state = 0;
    return;
  }
  if (Toggleable) {
    Object* mine = owner().FindChild("Text");
    const float x = mine ? mine->rect.OffsetMax().x : 0;
    for (Object* o : engine().FindShownWithTag(kTag)) {
      Paint(*o, UnselectedSprite, BasicColor);
      MoveLabel(*o, kUnselectedLabelTop, &x);
      if (auto* other = o->Get<SelectableButton>()) other->state = 0;
    }
  }
  ShowSelected();
  state = 1;
}

void SelectableButton::ShowSelected() {
  Paint(owner(), SelectedSprite, SelectedTint);
  MoveLabel(owner(), kSelectedLabelTop);
}

}  // namespace brontix
