/*
 * Fits a scroll bar's thumb to the list beside it: Update compares the height of the parent view
 * with that of Content, then turns the ScrollView's position into a thumb size and offset.
 */
#include "platform/ScrollBar.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Layouts.h"

namespace brontix {

void ScrollBar::Update() {
  Object* view = owner().parent();
  Object* content = Content.get();
  Object* thumb = owner().FindChild("Thumb");
  ScrollView* scroll = view ? view->Get<ScrollView>() : nullptr;
  if (!view || !content || !thumb || !scroll) return;
  Engine& e = engine();
  const float viewH = e.RectOf(*view).h;
  const float listH = e.RectOf(*content).h;
  shown = listH > viewH + 0.5f && viewH > 0;
  if (Image* track = owner().Get<Image>()) track->color.a = shown ? 0.35f : 0;
  thumb->SetActive(shown);
  if (!shown) return;
  const float trackH = e.RectOf(owner()).h;
  // The inner min keeps the clamp's bounds in order on a track shorter than minThumb.
  const float h = std::clamp(trackH * viewH / listH, std::min(minThumb, trackH), trackH);
  // Position 1 is the top: at 0.5, a 400 track with a 100 thumb moves it down 150.
  const float down = (1 - std::clamp(scroll->position, 0.0f, 1.0f)) * (trackH - h);
  thumb->rect.anchorMin = thumb->rect.anchorMax = {0.5f, 1};
  thumb->rect.pivot = {0.5f, 1};
  thumb->rect.anchoredPosition = {0, -down};
  thumb->rect.sizeDelta = {owner().rect.sizeDelta.x, h};
}

}  // namespace brontix
