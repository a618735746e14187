#include "ui/HeaderScaler.h"

#include "platform/Engine.h"
#include "interface/Layout.h"

namespace brontix {

void HeaderScaler::Start() {
  Container = &owner();
  Header = owner().FindChild("Header");
  if (!Header) return;
  const float H = Layout::RectOf(engine(), *Container).h;
  const float h = H / 10 - 20;
  // Keep the anchors: with a stretched vertical span the size is relative to it.
  RectTransform& r = Header->rect;
  r.sizeDelta.y = h - H * (r.anchorMax.y - r.anchorMin.y);
  r.anchoredPosition = {0, -h / 2 - 10};
}

}  // namespace brontix
