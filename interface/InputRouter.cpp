#include "interface/InputRouter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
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
  if (o.Get<TextInput>() || (o.Get<PointerEvents>() && !o.Get<Button>())) return true;
  const Button* b = o.Get<Button>();
  return b && b->interactable;
}

// Under a canvas group that lets taps through but keeps the keyboard's keys.
bool TakesKeys(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (const CanvasGroup* g = p->Get<CanvasGroup>(); g && g->keysOnly) return true;
  return false;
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

Object* InputRouter::HitTarget(Vec2 p, const std::vector<ShownItem>& items, bool byKey) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->object->destroyed() || !(it->takesTaps || (byKey && TakesKeys(*it->object)))) continue;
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

bool InputRouter::Reachable(const Object* o, const std::vector<ShownItem>& items, bool byKey) {
  if (!o) return false;
  for (const ShownItem& item : items)
    if (item.object == o) return Handler(HitTarget(item.rect.Center(), items, byKey)) == o;
  return false;
}

bool InputRouter::Uncovered(const ShownItem& item, const std::vector<ShownItem>& items) {
  const Rect& r = item.rect;
  // The middle and four points a fifth in from the corners: a control mostly under a card is
  // covered even where its middle peeps out.
  for (Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.2f, 0.2f}, Vec2{0.8f, 0.2f}, Vec2{0.2f, 0.8f}, Vec2{0.8f, 0.8f}})
    if (Handler(HitTarget({r.x + r.w * f.x, r.y + r.h * f.y}, items)) != item.object) return false;
  return true;
}

std::vector<Object*> InputRouter::Focusable(const std::vector<ShownItem>& items, Vec2 canvas) {
  std::vector<const ShownItem*> found;
  for (const ShownItem& item : items) {
    Object* o = item.object;
    // Off the canvas (a toast waiting above it) is nowhere a finger or the ring can go.
    const Vec2 mid = item.rect.Center();
    if (mid.x < 0 || mid.y < 0 || mid.x > canvas.x || mid.y > canvas.y) continue;
    // Unseen controls (a keypad faded to nothing for the keyboard) are no place for the ring.
    if (!Pressable(*o) || item.rect.w <= 0 || item.rect.h <= 0 || item.alpha < kUnseenAlpha) continue;
    if (!Uncovered(item, items)) continue;
    if (std::none_of(found.begin(), found.end(), [&](auto* f) { return f->object == o; }))
      found.push_back(&item);
  }
  // Rows from the top: a control whose middle lies within the first of a row's height joins it.
  std::stable_sort(found.begin(), found.end(), [](auto* a, auto* b) {
    return a->rect.y + a->rect.h > b->rect.y + b->rect.h;
  });
  std::vector<Object*> out, kept;
  for (size_t i = 0; i < found.size();) {
    const Rect& head = found[i]->rect;
    size_t j = i + 1;
    while (j < found.size() && found[j]->rect.Center().y >= head.y) ++j;
    std::stable_sort(found.begin() + i, found.begin() + j,
                     [](auto* a, auto* b) { return a->rect.x < b->rect.x; });
    for (size_t k = i; k < j; ++k) {
      // What floats over every screen (a toast's button) comes after the screen's own controls.
      Object* root = found[k]->object;
      while (root->parent()) root = root->parent();
      (root->scene() == Engine::kKeptScene ? kept : out).push_back(found[k]->object);
    }
    i = j;
  }
  out.insert(out.end(), kept.begin(), kept.end());
  return out;
}

SwitchScan& InputRouter::Scan() {
  const UiState& ui = UiState::Of(engine_);
  scan_.on = ui.scanSeconds > 0;
  if (scan_.on) scan_.stepSeconds = ui.scanSeconds;
  else scan_.Halt();
  return scan_;
}

std::vector<Object*> InputRouter::ScanRing(const std::vector<ShownItem>& items) {
  return Scan().Ring(engine_.clock().realTime(), items, UiState::CanvasOf(engine_));
}

PointerEvents* InputRouter::HoldOf(Object* o) {
  if (!o || o->destroyed() || o->Get<Button>()) return nullptr;
  return o->Get<PointerEvents>();
}

void InputRouter::LetGoHeld() {
  Object* o = held_.get();
  held_ = Ref<Object>();
  if (PointerEvents* ev = HoldOf(o)) ev->Up();
}

void InputRouter::LetGoArmed() {
  Object* o = armed_.get();
  armed_ = Ref<Object>();
  if (PointerEvents* ev = HoldOf(o)) {
    ev->holdLimit = 1;
    ev->Up();
  }
}

void InputRouter::FollowArmed(const std::vector<ShownItem>& items) {
  Object* o = armed_.get();
  if (!o) return;
  if (!Scan().on || o->destroyed()) {
    LetGoArmed();
    return;
  }
  const double now = engine_.clock().realTime();
  std::vector<Object*> ring = Scan().Ring(now, items, UiState::CanvasOf(engine_));
  const bool ringed = std::find(ring.begin(), ring.end(), o) != ring.end();
  if (ringed && now - armedAt_ >= scan_.stepSeconds - 1e-6) armedSeenAgain_ = true;
  else if (!ringed && armedSeenAgain_) LetGoArmed();
}

void InputRouter::KeyUp(KeyPress key) {
  if (held_ && key.key == heldBy_) LetGoHeld();
}

void InputRouter::KeysLost() { LetGoHeld(); }

void InputRouter::SwitchPress(const std::vector<ShownItem>& items) {
  ringShown_ = false;
  const double now = engine_.clock().realTime();
  Object* chosen = Scan().Press(now, items, UiState::CanvasOf(engine_));
  Object* armed = armed_.get();
  if (armed && chosen != armed) LetGoArmed();
  if (PointerEvents* ev = HoldOf(chosen)) {
    if (chosen != armed) {
      ev->holdLimit = kSwitchHold;
      ev->Down();
      armed_ = chosen->ref();
      armedAt_ = now;
      armedSeenAgain_ = false;
    } else if (armedSeenAgain_) {
      // Chosen again on a later round: a choice made twice on purpose, not a double press.
      ev->holdLimit = 1;
      armed_ = Ref<Object>();
    }
    return;
  }
  if (!chosen) return;
  if (chosen->Get<TextInput>()) Focus(chosen);
  else if (Button* b = chosen->Get<Button>()) b->Press();
}

void InputRouter::PointerDown(Vec2 p, const std::vector<ShownItem>& items) {
  // With one switch a tap anywhere is the switch, taken as the finger lifts.
  if (Scan().on) return;
  LetGoHeld();
  ringShown_ = false;
  keyboard_ = false;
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

void InputRouter::PointerUp(Vec2 p, const std::vector<ShownItem>& items) {
  if (Scan().on) {
    down_ = Ref<Object>();
    SwitchPress(items);
    return;
  }
  Object* was = down_.get();
  down_ = Ref<Object>();
  if (!was || was->destroyed()) return;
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

Object* InputRouter::LoneTextInput(const std::vector<ShownItem>& items, Vec2 canvas) {
  // Asked every frame: most screens have no such input, found without ordering their controls.
  if (std::none_of(items.begin(), items.end(), [](const ShownItem& i) {
        const TextInput* t = i.object->Get<TextInput>();
        return t && t->takesAllTyping;
      }))
    return nullptr;
  Object* lone = nullptr;
  for (Object* o : Focusable(items, canvas)) {
    if (!o->Get<TextInput>() || !o->Get<TextInput>()->takesAllTyping) continue;
    if (lone) return nullptr;
    lone = o;
  }
  return lone;
}

bool InputRouter::WantsText(const std::vector<ShownItem>& items) const {
  if (Object* o = ring(); o && o->Get<TextInput>()) return true;
  return focused() || LoneTextInput(items, UiState::CanvasOf(engine_));
}

void InputRouter::KeyboardUsed() {
  // A screen that came before the keyboard was used keeps the ring for the first Tab.
  NoteScreens();
  if (!keyboard_) newScreen_ = Ref<Object>();
  keyboard_ = true;
}

void InputRouter::TypeText(const std::string& utf8, const std::vector<ShownItem>& items) {
  KeyboardUsed();
  if (!focused()) {
    // Only what could be a name's letters: a space pressing the ring's button is not typing.
    const bool letters = std::any_of(utf8.begin(), utf8.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x80 || std::isalnum(static_cast<unsigned char>(c));
    });
    Object* lone = nullptr;
    if (Object* o = ring(); letters && o && o->Get<TextInput>() && Reachable(o, items)) lone = o;
    else if (letters) lone = LoneTextInput(items, UiState::CanvasOf(engine_));
    if (!lone) return;
    Focus(lone);
    ring_ = lone->ref();
    ringShown_ = true;
  }
  if (TextInput* in = focused()) in->SetText(in->text() + utf8);
}

namespace {
Object* RootOf(Object* o) {
  while (o->parent()) o = o->parent();
  return o;
}
}  // namespace

void InputRouter::NoteScreens() {
  const std::vector<std::string> loaded = engine_.LoadedScenes();
  Object* top = nullptr;
  for (const auto& r : engine_.roots())
    if (!loaded.empty() && !r->destroyed() && r->scene() == loaded.back()) {
      top = r.get();
      break;
    }
  std::erase_if(screens_, [](const Ref<Object>& r) { return !r; });
  if (!top || std::any_of(screens_.begin(), screens_.end(), [&](const Ref<Object>& r) { return r.get() == top; }))
    return;
  screens_.push_back(top->ref());
  newScreen_ = top->ref();
}

void InputRouter::RingNewScreen(const std::vector<ShownItem>& items) {
  NoteScreens();
  Object* screen = newScreen_.get();
  if (!screen) return;
  if (!keyboard_ || Scan().on) {
    newScreen_ = Ref<Object>();
    return;
  }
  const std::string scene = screen->scene();
  if (Object* o = ring(); o && RootOf(o)->scene() == scene) {
    newScreen_ = Ref<Object>();
    return;
  }
  // Once its first control can be reached (it may still be sliding in).
  for (Object* o : Focusable(items, UiState::CanvasOf(engine_))) {
    if (RootOf(o)->scene() != scene) continue;
    // A text field ringed so is not focused (Escape still closes its dialog); letters typed
    // reach it all the same. The control ringed under a dialog gets the ring back as it closes.
    newScreen_ = Ref<Object>();
    if (Object* was = ring()) Remember(was);
    ring_ = o->ref();
    ringShown_ = true;
    return;
  }
}

void InputRouter::Remember(Object* opener) {
  opened_.push_back(opener->ref());
  if (opened_.size() > 8) opened_.erase(opened_.begin());
}

void InputRouter::Settle(const std::vector<ShownItem>& items) {
  RingNewScreen(items);
  FollowArmed(items);
  if (!ringShown_) return;
  if (Object* o = ring_.get(); o && Pressable(*o)) return;
  // What opened a dialog gets the ring back when it closes.
  while (!opened_.empty()) {
    Object* o = opened_.back().get();
    if (o && Pressable(*o)) {
      ring_ = o->ref();
      return;
    }
    opened_.pop_back();
  }
}

Object* InputRouter::ring() const {
  Object* o = ring_.get();
  return ringShown_ && o && Pressable(*o) ? o : nullptr;
}

Object* InputRouter::Nearest(Object* from, KeyName key, const std::vector<Object*>& order,
                             const std::vector<ShownItem>& items) {
  auto rectOf = [&](Object* o) {
    for (const ShownItem& item : items)
      if (item.object == o) return item.rect;
    return Rect{};
  };
  const Rect a = rectOf(from);
  const Vec2 c = a.Center();
  const Vec2 dir = key == KeyName::Left ? Vec2{-1, 0} : key == KeyName::Right ? Vec2{1, 0}
                 : key == KeyName::Up   ? Vec2{0, 1}  : Vec2{0, -1};
  // First what lies straight that way (sharing a row or a column), nearest first; failing
  // that, whatever lies ahead, far sideways counting double.
  Object* best = nullptr;
  bool bestInBeam = false;
  float bestScore = 0;
  for (Object* o : order) {
    if (o == from) continue;
    const Rect b = rectOf(o);
    const Vec2 p = b.Center();
    const float ahead = (p.x - c.x) * dir.x + (p.y - c.y) * dir.y;
    if (ahead <= 1) continue;
    const float aLo = dir.x != 0 ? a.y : a.x, aHi = dir.x != 0 ? a.y + a.h : a.x + a.w;
    const float bLo = dir.x != 0 ? b.y : b.x, bHi = dir.x != 0 ? b.y + b.h : b.x + b.w;
    const bool inBeam = bLo < aHi && aLo < bHi;
    const float across = std::abs(dir.x != 0 ? p.y - c.y : p.x - c.x);
    const float score = inBeam ? ahead : ahead + 2 * across;
    if (!best || (inBeam && !bestInBeam) || (inBeam == bestInBeam && score < bestScore)) {
      best = o;
      bestInBeam = inBeam;
      bestScore = score;
    }
  }
  return best;
}

void InputRouter::MoveRing(KeyPress key, const std::vector<ShownItem>& items) {
  std::vector<Object*> order = Focusable(items, UiState::CanvasOf(engine_));
  if (order.empty()) return;  // all covered: the ring waits for its control
  const bool back = key.key == KeyName::Tab && key.shift;
  auto at = std::find(order.begin(), order.end(), ring());
  int n = static_cast<int>(order.size());
  Object* next = nullptr;
  if (at == order.end()) {
    // The ring starts at the first (or, going back, the last).
    next = back || key.key == KeyName::Left || key.key == KeyName::Up ? order.back() : order.front();
  } else if (key.key == KeyName::Tab) {
    int i = static_cast<int>(at - order.begin());
    next = order[((i + (back ? -1 : 1)) % n + n) % n];
  } else {
    // An arrow goes to the nearest control that way, and stays put at the edge.
    next = Nearest(*at, key.key, order, items);
    if (!next) next = *at;
  }
  ring_ = next->ref();
  ringShown_ = true;
  // A text input in the ring takes the typing, as one tapped would.
  if (next->Get<TextInput>()) Focus(next);
  else Unfocus();
}

bool InputRouter::PressRing(const std::vector<ShownItem>& items) {
  Object* o = ring();
  if (!o || !Reachable(o, items)) return false;
  if (o->Get<TextInput>()) {
    Focus(o);
    return true;
  }
  Button* b = o->Get<Button>();
  if (!b) return false;
  Remember(o);
  return b->Press();
}

bool InputRouter::RunActions(KeyPress key, const std::vector<ShownItem>& items, bool beforeRingOnly) {
  for (const std::string& action : actions_.BoundTo(key)) {
    if (beforeRingOnly && !actions_.BeforeRing(action)) continue;
    // The topmost control of the action that a tap could reach.
    std::vector<Object*> targets = actions_.TargetsOf(action, engine_);
    Object* best = nullptr;
    size_t bestAt = 0;
    for (Object* t : targets) {
      if (!t || !Reachable(t, items, true)) continue;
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
  if (key.key == KeyName::Status) {
    UiState::Of(engine_).statusAsked = true;
    return true;
  }
  if (held_ && (key.key == heldBy_ || key.key == KeyName::Enter || key.key == KeyName::Space)) {
    // The key repeating while held, or the other of the two: the hold goes on.
    if (ring() == held_.get()) return true;
  }
  LetGoHeld();
  if (key.key == KeyName::Space && Scan().on) {
    SwitchPress(items);
    return true;
  }
  bool moves = key.key == KeyName::Tab || key.key == KeyName::Left || key.key == KeyName::Right ||
               key.key == KeyName::Up || key.key == KeyName::Down;
  KeyboardUsed();
  Settle(items);
  if (TextInput* in = focused(); in && !(key.key == KeyName::Tab)) {
    // Typed characters arrive as text; here only editing keys matter. Escape leaves the field
    // and goes on to close what it is in, as it would anywhere else.
    if (key.key == KeyName::Backspace) in->SetText(DropLastChar(in->text()));
    if (key.key == KeyName::Enter || key.key == KeyName::Escape) Unfocus();
    if (key.key != KeyName::Escape) return true;
  }
  if (moves) {
    MoveRing(key, items);
    return ring() != nullptr;
  }
  if (RunActions(key, items, true)) return true;
  if (key.key == KeyName::Enter || key.key == KeyName::Space) {
    if (Object* o = ring(); o && HoldOf(o) && Reachable(o, items)) {
      held_ = o->ref();
      heldBy_ = key.key;
      HoldOf(o)->Down();
      return true;
    }
    if (PressRing(items)) return true;
    // A screen with one thing to press (the splash) takes Enter without a Tab first; a keypad
    // hidden for the keyboard is more to press (Enter after typing is no pause).
    if (!ring() || !Reachable(ring(), items)) {
      std::vector<Object*> order = Focusable(items, UiState::CanvasOf(engine_));
      const bool keysOnly = std::any_of(items.begin(), items.end(), [](const ShownItem& i) {
        return !i.takesTaps && Pressable(*i.object) && TakesKeys(*i.object);
      });
      if (order.size() == 1 && !keysOnly)
        if (Button* b = order.front()->Get<Button>(); b && b->Press()) return true;
    }
  }
  return RunActions(key, items, false);
}

}  // namespace brontix
