#pragma once
// A picture (an asset name; empty for a plain rectangle) drawn in a colour (tint times picture).
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

namespace brontix {

class Image : public Copyable<Image> {
 public:
  Image() = default;
  explicit Image(std::string pic, Color c = Color{}) : picture(std::move(pic)), color(c) {}
  std::string picture;
  Color color;
  bool preserveAspect = false;
  float cornerRadius = 0;   // rounded corners for plain rectangles, in design units
  float fill = 1;           // drawn fraction from the left edge (progress bars)
  bool raycastTarget = true;
};

}  // namespace brontix
