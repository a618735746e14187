#pragma once
// Pointer, touch and keyboard input turned into the engine's control events. A tap goes to the
// topmost tap target under it (an image that takes taps, a text input or a button, searched
// back to front through the draw list; a canvas group that lets taps through hides its
// objects); the control that handles it is that object or its nearest ancestor with a button,
// press/release handlers or a text input. A button is pressed when the pointer is released
// over the same control it went down on, as on a phone.
#include <string>
#include <vector>

#include "frontend/DrawList.h"
#include "platform/Ref.h"

namespace brontix {

class Engine;
class Object;
class TextInput;

class InputRouter {
 public:
  enum class Key { Digit, Backspace, Escape, Enter };

  explicit InputRouter(Engine& engine) : engine_(engine) {}

  void PointerDown(Vec2 design, const std::vector<DrawItem>& items);
  void PointerUp(Vec2 design, const std::vector<DrawItem>& items);
  // Text typed (UTF-8) into the focused text input; nothing when none is focused.
  void TypeText(const std::string& utf8);
  // A physical key; digit 0..9 for Key::Digit. True when something took it. A key reaches
  // only a control a tap could reach on the screen drawn as items: not one under a dialog.
  bool KeyDown(Key key, const std::vector<DrawItem>& items, int digit = 0);

  // The focused text input, or null.
  TextInput* focused() const;
  void Unfocus();

  // The topmost tap target at the design point, or null.
  static Object* HitTarget(Vec2 design, const std::vector<DrawItem>& items);
  // The control a tap on the target reaches: the target or its nearest handling ancestor.
  static Object* Handler(Object* target);
  // The shown, pressable keypad key ("CalculatorPanel") whose label reads text, or null.
  static Object* KeypadKey(Engine& engine, const std::string& text);
  // Presses that key.
  static bool PressKeypadKey(Engine& engine, const std::string& text);
  // True when a tap at the middle of the object as drawn would reach it.
  static bool Reachable(const Object* o, const std::vector<DrawItem>& items);

 private:
  void Focus(Object* o);
  Engine& engine_;
  Ref<Object> down_;      // the control the pointer went down on
  Ref<Object> focus_;     // the focused text input's object
};

// The text of an object's own label, or of the first label under it (shown or not).
std::string LabelTextOf(const Object& o);
// True when the object's own label, or a shown label under it, reads exactly text.
bool ShowsLabel(const Object& o, const std::string& text);

}  // namespace brontix
