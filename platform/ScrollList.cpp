#include "platform/ScrollList.h"

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Layouts.h"
#include "platform/ScrollBar.h"

namespace brontix {

ScrollList MakeScrollList(Engine& e, const std::string& name, Object* parent, float rowWidth,
                          float spacing, float padding, const std::string& contentName) {
  Object* view = e.Create(name, parent);
  view->Add<ScrollView>();
  Object* content = e.Create(contentName, view);
  content->rect.anchorMin = content->rect.anchorMax = {0.5f, 1};
  content->rect.pivot = {0.5f, 1};
  content->rect.sizeDelta = {rowWidth, 0};
  ListLayout* list = content->Add<ListLayout>();
  list->spacing = spacing;
  list->padding = padding;

  Object* bar = e.Create("ScrollBar", view);
  bar->rect.anchorMin = {1, 0};
  bar->rect.anchorMax = {1, 1};
  bar->rect.pivot = {1, 0.5f};
  bar->rect.anchoredPosition = {-14, 0};
  bar->rect.sizeDelta = {22, -60};
  Image* track = bar->Add<Image>("", Color{0.12f, 0.14f, 0.2f, 0});
  track->cornerRadius = 11;
  track->raycastTarget = false;
  bar->Add<ScrollBar>()->Content = content->ref();
  Object* thumb = e.Create("Thumb", bar);
  Image* knob = thumb->Add<Image>("", Color{0.12f, 0.14f, 0.2f, 0.75f});
  knob->cornerRadius = 11;
  knob->raycastTarget = false;
  thumb->SetActive(false);
  return {view, content};
}

}  // namespace brontix
