#pragma once
// A drawable surface over an object's view (a camera's veil) and the materials it is given,
// loaded by name: a name, a colour and named four-float parameters. The front end knows how
// to draw the game's two: "Pixelation_Fader" (a mosaic, cell size in "_CellSize") and
// "BlackFade" (black, faded by the colour's opacity).
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

namespace brontix {

struct Material {
  std::string name;
  Color color{1, 1, 1, 1};
  std::map<std::string, std::array<float, 4>> vectors;
  std::array<float, 4> Vector(const std::string& key) const {
    auto it = vectors.find(key);
    return it == vectors.end() ? std::array<float, 4>{} : it->second;
  }
};

class SurfaceRenderer : public Copyable<SurfaceRenderer> {
 public:
  bool enabled = false;
  std::shared_ptr<Material> material;
};

}  // namespace brontix
