/*
 * Builds a scroll bar beside a view and refits it each frame to the sizes laid out. AddTo creates
 * the track and thumb and hands over the content. Update finds the thumb by name and reads the
 * position from the parent's ScrollView, so the bar must stay a direct child of the view. It only
 * displays the scroll and never changes it.
 */
#include "ui/ScrollBar.h"

#include <algorithm>

#include "interface/Layout.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Layouts.h"

namespace brontix {

ScrollBar* ScrollBar::AddTo(Engine& e, Object& view, Object& content) {
  Object* bar = e.Create("ScrollBar", &view);
  bar->rect.anchorMin = {1, 0};
  bar->rect.anchorMax = {1, 1};
  bar->rect.pivot = {1, 0.5f};
  bar->rect.anchoredPosition = {-14, 0};
  bar->rect.sizeDelta = {22, -60};
  Image* track = bar->Add<Image>("", Color{0.12f, 0.14f, 0.2f, 0});
  track->cornerRadius = 11;
  track->raycastTarget = false;
  auto* behaviour = bar->Add<ScrollBar>();
  behaviour->Content = content.ref();
  Object* thumb = e.Create("Thumb", bar);
  Image* knob = thumb->Add<Image>("", Color{0.12f, 0.14f, 0.2f, 0.75f});
  knob->cornerRadius = 11;
  knob->raycastTarget = false;
  thumb->SetActive(false);
  return behaviour;
}

void ScrollBar::Update() {
  Object* view = owner().parent();
  Object* content = Content.get();
  Object* thumb = owner().FindChild("Thumb");
  ScrollView* scroll = view ? view->Get<ScrollView>() : nullptr;
  if (!view || !content || !thumb || !scroll) return;
  Engine& e = engine();
  const float viewH = Layout::RectOf(e, *view).h;
  const float listH = Layout::RectOf(e, *content).h;
  // The half unit of slack keeps a list of 600.3 in a view of 600 from showing a bar.
  shown = listH > viewH + 0.5f && viewH > 0;
  if (Image* track = owner().Get<Image>()) track->color.a = shown ? 0.35f : 0;
  thumb->SetActive(shown);
  if (!shown) return;
  const float trackH = Layout::RectOf(e, owner()).h;
  // With view and track at 540 and a list of 6000 the share is 48.6, raised to 90. The inner min
  // keeps the lower bound from passing the upper on a track shorter than minThumb, which
  // std::clamp does not allow.
  const float h = std::clamp(trackH * viewH / listH, std::min(minThumb, trackH), trackH);
  // Position 1 is the top of the list: a 540 track with a 90 thumb at position 0.5 gives 225 down.
  const float down = (1 - std::clamp(scroll->position, 0.0f, 1.0f)) * (trackH - h);
  thumb->rect.anchorMin = thumb->rect.anchorMax = {0.5f, 1};
  thumb->rect.pivot = {0.5f, 1};
  thumb->rect.anchoredPosition = {0, -down};
  thumb->rect.sizeDelta = {owner().rect.sizeDelta.x, h};
}

}  // namespace brontix
