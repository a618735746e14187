/*
 * Turns pointer, key and text events into calls on the engine's controls, with the drawn items
 * deciding what a tap reaches. PointerDown remembers the control it landed on and moves the focus;
 * PointerUp compares that control with the one now under the pointer before it presses. A focused
 * text input takes typed text and keys first; without one, a key becomes a press of an on-screen
 * button that must pass the same hit test as a tap. The remembered controls are held as Ref and
 * checked again on use, since an object can be destroyed between two events.
 */
#include "frontend/InputRouter.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/TextInput.h"

namespace brontix {

namespace {

// The image decides first: with raycastTarget off, the object is no target even if it also has a
// button.
bool IsTapTarget(const Object& o) {
  if (const Image* img = o.Get<Image>()) return img->raycastTarget;
  return o.Get<TextInput>() || o.Get<Button>();
}

// Cuts the last UTF-8 character.
std::string DropLastChar(const std::string& s) {
  if (s.empty()) return s;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte: for "a" plus a two-byte
  // letter, i goes from 2 to 1 and "a" is left.
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return s.substr(0, i);
}

}  // namespace

std::string LabelTextOf(const Object& o) {
  if (const Label* l = o.Get<Label>()) return l->text;
  auto under = o.GetInChildren<Label>(true);
  return under.empty() ? std::string() : under.front()->text;
}

bool ShowsLabel(const Object& o, const std::string& text) {
  for (const Label* l : o.GetInChildren<Label>(false))
    if (l->text == text) return true;
  return false;
}

Object* InputRouter::HitTarget(Vec2 p, const std::vector<DrawItem>& items) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // An item that fails a test here does not stop the tap, which falls through to what is drawn
    // beneath.
    if (!it->takesTaps || it->object->destroyed()) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    if (IsTapTarget(*it->object) && it->rect.Contains(p)) return it->object;
  }
  return nullptr;
}

Object* InputRouter::Handler(Object* target) {
  for (Object* o = target; o; o = o->parent())
    if (o->Get<Button>() || o->Get<PointerEvents>() || o->Get<TextInput>()) return o;
  return nullptr;
}

void InputRouter::PointerDown(Vec2 p, const std::vector<DrawItem>& items) {
  Object* handler = Handler(HitTarget(p, items));
  down_ = handler ? handler->ref() : Ref<Object>();
  if (handler && handler->Get<TextInput>()) {
    Focus(handler);
  } else {
    Unfocus();
  }
  if (handler)
    if (auto* events = handler->Get<PointerEvents>()) events->Down();
}

void InputRouter::PointerUp(Vec2 p, const std::vector<DrawItem>& items) {
  Object* was = down_.get();
  down_ = Ref<Object>();
  if (!was || was->destroyed()) return;
  // Up is sent even when the pointer slid off, so that a control that got Down also gets its
  // release.
  if (auto* events = was->Get<PointerEvents>()) events->Up();
  if (Handler(HitTarget(p, items)) != was) return;  // slid off: no press, as on a phone
  if (auto* b = was->Get<Button>()) b->Press();
}

void InputRouter::Focus(Object* o) {
  if (focus_.get() == o) return;
  Unfocus();
  focus_ = o->ref();
  o->Get<TextInput>()->focused = true;
}

void InputRouter::Unfocus() {
  if (TextInput* in = focused()) in->focused = false;
  focus_ = Ref<Object>();
}

TextInput* InputRouter::focused() const {
  Object* o = focus_.get();
  // Checked at each use: an input destroyed or hidden since it got the focus takes no more text or
  // keys.
  if (!o || o->destroyed() || !o->activeInHierarchy()) return nullptr;
  return o->Get<TextInput>();
}

void InputRouter::TypeText(const std::string& utf8) {
  if (TextInput* in = focused()) in->SetText(in->text() + utf8);
}

bool InputRouter::KeyDown(Key key, const std::vector<DrawItem>& items, int digit) {
  if (TextInput* in = focused()) {
    // Typed characters arrive as text; here only editing keys matter.
    if (key == Key::Backspace) in->SetText(DropLastChar(in->text()));
    if (key == Key::Enter || key == Key::Escape) Unfocus();
    // Digits count as taken too, or a number typed into the input would also press the keypad.
    return true;
  }
  Object* target = nullptr;
  switch (key) {
    case Key::Digit: target = KeypadKey(engine_, std::to_string(digit)); break;
    case Key::Backspace: target = KeypadKey(engine_, "C"); break;
    case Key::Escape: target = engine_.Find("PauseButton"); break;
    case Key::Enter: target = KeypadKey(engine_, "GO"); break;  // the tables check's go key
  }
  // Under the pause menu or the game-over panel the keypad takes no answers, as it takes no taps.
  if (!Reachable(target, items)) return false;
  // Reachable also accepts controls that have only press/release handlers, so the button can be
  // null.
  Button* b = target->Get<Button>();
  return b && b->Press();
}

bool InputRouter::Reachable(const Object* o, const std::vector<DrawItem>& items) {
  if (!o) return false;
  // The first item drawn for the object decides; an object that is not in the list cannot be
  // reached.
  for (const DrawItem& item : items)
    if (item.object == o) return Handler(HitTarget(item.rect.Center(), items)) == o;
  return false;
}

Object* InputRouter::KeypadKey(Engine& engine, const std::string& text) {
  Object* panel = engine.Find("CalculatorPanel");
  if (!panel || !panel->activeInHierarchy()) return nullptr;
  for (auto& key : panel->children()) {
    Button* b = key->Get<Button>();
    if (b && !key->destroyed() && ShowsLabel(*key, text)) return key.get();
  }
  return nullptr;
}

bool InputRouter::PressKeypadKey(Engine& engine, const std::string& text) {
  Object* key = KeypadKey(engine, text);
  return key && key->Get<Button>()->Press();
}

}  // namespace brontix
