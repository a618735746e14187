#pragma once
// The sign that a list scrolls: a thin track down its view's right edge with a thumb whose
// length is the share of the list in view and whose place follows the scroll. Both hide when
// the whole list fits.
#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class Engine;

class ScrollBar : public Copyable<ScrollBar, Behaviour> {
 public:
  // Gives a scroll view its bar over the rows of `content`.
  static ScrollBar* AddTo(Engine& e, Object& view, Object& content);

  void Update() override;

  Ref<Object> Content;     // the list's rows
  float minThumb = 90;     // design units: still a thing a finger can see
  bool shown = false;      // the list is longer than its view
};

}  // namespace brontix
