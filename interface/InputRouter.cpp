/*
 * Turns taps, typed text and keys into presses and focus, judging each against the list of shown
 * items passed in. A point is resolved in two steps: HitTarget finds the topmost object that takes
 * taps there, and Handler climbs from it to the object that responds. Keyboard moves and shortcuts
 * go through the same two steps, so a key cannot press what a tap could not reach. Between calls
 * the router remembers the object pressed, the focused input and the ring, and checks each again
 * before using it.
 */
#include "interface/InputRouter.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/TextInput.h"

namespace brontix {

namespace {

// An image decides alone: with its raycastTarget off, the object takes no taps even if it has a
// button.
bool IsTapTarget(const Object& o) {
  if (const Image* img = o.Get<Image>()) return img->raycastTarget;
  return o.Get<TextInput>() || o.Get<Button>();
}

// Cuts the last UTF-8 character.
std::string DropLastChar(const std::string& s) {
  if (s.empty()) return s;
  // For "a" followed by a two-byte letter the size is 3: the index steps back from 2, a
  // continuation byte, to 1, the lead byte, and the cut leaves "a".
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return s.substr(0, i);
}

bool Pressable(const Object& o) {
  if (o.destroyed() || !o.activeInHierarchy()) return false;
  if (o.Get<TextInput>()) return true;
  const Button* b = o.Get<Button>();
  return b && b->interactable;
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

// Later items are drawn on top, hence the backward walk. The first target under the point wins
// even if nothing handles it, so a plain picture shields the buttons beneath it.
Object* InputRouter::HitTarget(Vec2 p, const std::vector<ShownItem>& items) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->takesTaps || it->object->destroyed()) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    if (IsTapTarget(*it->object) && it->rect.Contains(p)) return it->object;
  }
  return nullptr;
}

// Starts with the target itself, so a tap on a picture inside a button goes to the button.
Object* InputRouter::Handler(Object* target) {
  for (Object* o = target; o; o = o->parent())
    if (o->Get<Button>() || o->Get<PointerEvents>() || o->Get<TextInput>()) return o;
  return nullptr;
}

// Tests only the middle of the object's first item: a control whose middle is covered counts as
// out of reach.
bool InputRouter::Reachable(const Object* o, const std::vector<ShownItem>& items) {
  if (!o) return false;
  for (const ShownItem& item : items)
    if (item.object == o) return Handler(HitTarget(item.rect.Center(), items)) == o;
  return false;
}

std::vector<Object*> InputRouter::Focusable(const std::vector<ShownItem>& items) {
  std::vector<const ShownItem*> found;
  for (const ShownItem& item : items) {
    Object* o = item.object;
    if (!Pressable(*o) || item.rect.w <= 0 || item.rect.h <= 0) continue;
    if (Handler(HitTarget(item.rect.Center(), items)) != o) continue;
    // One object can stand behind several items; it gets one stop, at its first usable item.
    if (std::none_of(found.begin(), found.end(), [&](auto* f) { return f->object == o; }))
      found.push_back(&item);
  }
  // Rows from the top: a control whose middle lies within the first of a row's height joins it.
  std::stable_sort(found.begin(), found.end(), [](auto* a, auto* b) {
    return a->rect.y + a->rect.h > b->rect.y + b->rect.h;
  });
  std::vector<Object*> out;
  for (size_t i = 0; i < found.size();) {
    const Rect& head = found[i]->rect;
    // With a head spanning 500 to 600 in height, a control from 480 to 560 has its middle at 520
    // and joins the row; one from 420 to 540 has it at 480 and starts the next.
    size_t j = i + 1;
    while (j < found.size() && found[j]->rect.Center().y >= head.y) ++j;
    std::stable_sort(found.begin() + i, found.begin() + j,
                     [](auto* a, auto* b) { return a->rect.x < b->rect.x; });
    for (size_t k = i; k < j; ++k) out.push_back(found[k]->object);
    i = j;
  }
  return out;
}

void InputRouter::PointerDown(Vec2 p, const std::vector<ShownItem>& items) {
  ringShown_ = false;
  Object* handler = Handler(HitTarget(p, items));
  down_ = handler ? handler->ref() : Ref<Object>();
  // Pressing anywhere but on an input ends the typing.
  if (handler && handler->Get<TextInput>()) {
    Focus(handler);
  } else {
    Unfocus();
  }
  if (handler)
    if (auto* events = handler->Get<PointerEvents>()) events->Down();
}

void InputRouter::PointerUp(Vec2 p, const std::vector<ShownItem>& items) {
  Object* was = down_.get();
  down_ = Ref<Object>();
  if (!was || was->destroyed()) return;
  // Sent even when the pointer has slid off, so that a Down() is followed by its Up() as long as
  // the object still exists.
  if (auto* events = was->Get<PointerEvents>()) events->Up();
  if (Handler(HitTarget(p, items)) != was) return;  // slid off: no press, as on a phone
  if (auto* b = was->Get<Button>()) b->Press();
}

// The object must have a TextInput; callers check that. The old input is released first, so two do
// not hold the focus together.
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

// Checked afresh on each call, so an input that was hidden or destroyed gets no more typing.
TextInput* InputRouter::focused() const {
  Object* o = focus_.get();
  if (!o || o->destroyed() || !o->activeInHierarchy()) return nullptr;
  return o->Get<TextInput>();
}

void InputRouter::TypeText(const std::string& utf8) {
  if (TextInput* in = focused()) in->SetText(in->text() + utf8);
}

Object* InputRouter::ring() const {
  Object* o = ring_.get();
  return ringShown_ && o && Pressable(*o) ? o : nullptr;
}

void InputRouter::MoveRing(int step, const std::vector<ShownItem>& items) {
  std::vector<Object*> order = Focusable(items);
  if (order.empty()) {
    ringShown_ = false;
    return;
  }
  // A hidden ring gives null, which is not in the list, so the move starts from one end.
  auto at = std::find(order.begin(), order.end(), ring());
  int n = static_cast<int>(order.size());
  int i;
  if (at == order.end()) {
    i = step > 0 ? 0 : n - 1;  // the ring starts at the first (or, going back, the last)
  } else {
    // The remainder of a negative number is negative in C++, hence the added n: with 3 controls,
    // going back from 0 gives -1, then 2.
    i = ((static_cast<int>(at - order.begin()) + step) % n + n) % n;
  }
  ring_ = order[i]->ref();
  ringShown_ = true;
  // A text input in the ring takes the typing, as one tapped would.
  if (order[i]->Get<TextInput>()) Focus(order[i]);
  else Unfocus();
}

bool InputRouter::PressRing(const std::vector<ShownItem>& items) {
  Object* o = ring();
  // Something may have covered the control since the ring moved there, so its reach is tested
  // again.
  if (!o || !Reachable(o, items)) return false;
  if (o->Get<TextInput>()) {
    Focus(o);
    return true;
  }
  Button* b = o->Get<Button>();
  return b && b->Press();
}

bool InputRouter::RunActions(KeyPress key, const std::vector<ShownItem>& items) {
  // Actions are tried in their bound order until a button accepts the press; an action with no
  // reachable target, or whose press is refused, passes the key on to the next.
  for (const std::string& action : actions_.BoundTo(key)) {
    // The topmost control of the action that a tap could reach.
    std::vector<Object*> targets = actions_.TargetsOf(action, engine_);
    Object* best = nullptr;
    size_t bestAt = 0;
    for (Object* t : targets) {
      if (!t || !Reachable(t, items)) continue;
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].object == t && (!best || i > bestAt)) {
          best = t;
          bestAt = i;
        }
    }
    if (Button* b = best ? best->Get<Button>() : nullptr; b && b->Press()) return true;
  }
  return false;
}

bool InputRouter::KeyDown(KeyPress key, const std::vector<ShownItem>& items) {
  bool moves = key.key == KeyName::Tab || key.key == KeyName::Left || key.key == KeyName::Right ||
               key.key == KeyName::Up || key.key == KeyName::Down;
  // While an input has the focus it swallows each key but Tab, so typing does not set off the
  // game's shortcuts.
  if (TextInput* in = focused(); in && !(key.key == KeyName::Tab)) {
    // Typed characters arrive as text; here only editing keys matter.
    if (key.key == KeyName::Backspace) in->SetText(DropLastChar(in->text()));
    if (key.key == KeyName::Enter || key.key == KeyName::Escape) Unfocus();
    return true;
  }
  if (moves) {
    bool back = (key.key == KeyName::Tab && key.shift) || key.key == KeyName::Left || key.key == KeyName::Up;
    MoveRing(back ? -1 : 1, items);
    return ring() != nullptr;
  }
  // The ring has first claim on Enter and Space; if it presses nothing, they can still run a bound
  // action.
  if ((key.key == KeyName::Enter || key.key == KeyName::Space) && PressRing(items)) return true;
  return RunActions(key, items);
}

}  // namespace brontix

