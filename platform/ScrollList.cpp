/*
 * Builds a scrolling view with a stacked content object inside it and hands both back for the
 * caller to place and fill.
 */
#include "platform/ScrollList.h"

#include "platform/Engine.h"
#include "platform/Layouts.h"

namespace brontix {

ScrollList MakeScrollList(Engine& e, const std::string& name, Object* parent, float rowWidth,
                          float spacing, float padding, const std::string& contentName) {
  Object* view = e.Create(name, parent);
  view->Add<ScrollView>();
  Object* content = e.Create(contentName, view);
  // Anchored and pivoted at its top edge, so added height extends downwards only.
  content->rect.anchorMin = content->rect.anchorMax = {0.5f, 1};
  content->rect.pivot = {0.5f, 1};
  content->rect.sizeDelta = {rowWidth, 0};
  ListLayout* list = content->Add<ListLayout>();
  list->spacing = spacing;
  list->padding = padding;
  return {view, content};
}

}  // namespace brontix
