#pragma once
// Every control a finger may need is at least a finger's size: 44 CSS pixels on a phone held
// sideways, where the 2048-unit-high canvas is 375 pixels high. A screen's own buttons, hold
// buttons and text fields smaller than that grow about their centres as the screen is built;
// controls laid out by a list or a grid, or stretched over their parent, keep the size their
// layout gives them.
#include <string>

namespace brontix {

class Engine;
class Object;

class FingerSize {
 public:
  static constexpr float kUnits = 242;  // 44 px at 375 px high, with a little to spare

  static void GrowScreen(Engine& engine, const std::string& scene);
  static void Grow(Object& control);
  // A row copied onto a built screen: its controls grow, and the row, if a list places it, grows
  // tall enough to hold them.
  static void GrowCopy(Engine& engine, Object& copy);
};

}  // namespace brontix
