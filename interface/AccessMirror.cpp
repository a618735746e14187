/*
 * Turns the shown items into a plain snapshot of what can be reached now, and writes that snapshot
 * as JSON. Build takes the reachable controls from the input router, names each one, finds the
 * ringed one among them, then works out whether they form a dialog and what its title is. The
 * helpers above it walk parent links and gather label text for those last two steps. Nothing is
 * kept between calls.
 */
#include "interface/AccessMirror.h"

#include <algorithm>
#include <cctype>

#include "interface/InputRouter.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/TextInput.h"

namespace brontix {

namespace {

void JsonText(std::string& out, const std::string& s) {
  out.push_back('"');
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
}

// An object counts as within itself, and a null object is within nothing.
bool Within(const Object* o, const Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The nearest object holding every control (null when they share no ancestor).
const Object* CommonAncestor(const std::vector<Object*>& controls) {
  // The climb starts at the first control's parent, so a control is not its own holder even when
  // the others lie inside it.
  if (controls.empty()) return nullptr;
  for (const Object* a = controls.front()->parent(); a; a = a->parent())
    if (std::all_of(controls.begin(), controls.end(), [&](Object* c) { return Within(c, a); })) return a;
  return nullptr;
}

// The first words shown under an object, leaving out those on the controls (a dialog's
// title); with none, the first words at all.
std::string TitleUnder(const Object& o, const std::vector<Object*>& controls) {
  // Keeps the first text found on a control, returned only if no label lies outside them. With an
  // empty control list the first non-empty label wins at once.
  std::string any;
  for (const Label* l : o.GetInChildren<Label>(false)) {
    if (l->text.empty()) continue;
    bool onControl = std::any_of(controls.begin(), controls.end(), [&](Object* c) { return Within(&l->owner(), c); });
    if (!onControl) return l->text;
    if (any.empty()) any = l->text;
  }
  return any;
}

}  // namespace

// Button is stripped before Panel, so a name ending in PanelButton loses both, while "ButtonPanel"
// becomes "Button". A name that is nothing but the suffix is kept, so the result is empty only for
// an empty name.
std::string AccessMirror::Humanise(const std::string& name) {
  std::string base = name;
  for (const char* tail : {"Button", "Panel"})
    if (base.size() > std::string(tail).size() && base.ends_with(tail)) base.resize(base.size() - std::string(tail).size());
  std::string out;
  for (size_t i = 0; i < base.size(); ++i) {
    const char c = base[i];
    // A space goes in only where a capital follows a non-capital, so a run of capitals stays one
    // word: "HUDPanel" gives "Hud".
    if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(base[i - 1])))
      out.push_back(' ');
    out.push_back(i == 0 ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

MirrorScreen AccessMirror::Build(const Engine& e, const std::vector<ShownItem>& items,
                                 const std::vector<Object*>& ringed, Vec2 canvas) {
  MirrorScreen s;
  // Controls are added in exactly this order, which is what lets a position in it serve as the
  // focused index.
  const std::vector<Object*> order = InputRouter::Focusable(items, canvas);
  for (Object* o : order) {
    MirrorControl c;
    if (const TextInput* in = o->Get<TextInput>()) {
      c.role = "textbox";
      c.name = in->placeholder.empty() ? Humanise(o->name) : in->placeholder;
    } else {
      c.role = "button";
      // PointerEvents is consulted only when there is no Button. An empty name then falls back to
      // the label text, next to any words under the object, last to the object's own name.
      if (const Button* b = o->Get<Button>()) c.name = b->accessName;
      else if (const PointerEvents* hold = o->Get<PointerEvents>()) c.name = hold->accessName;
      if (c.name.empty()) c.name = LabelTextOf(*o);
      if (c.name.empty()) c.name = TitleUnder(*o, {});
      if (c.name.empty()) c.name = Humanise(o->name);
    }
    s.controls.push_back(c);
  }
  // Only the first ringed object counts; if it can't be reached, focused stays -1.
  if (!ringed.empty()) {
    auto at = std::find(order.begin(), order.end(), ringed.front());
    if (at != order.end()) s.focused = static_cast<int>(at - order.begin());
  }
  // A dialog: the controls one can reach lie on a scene loaded over the main one, or something
  // of the same scene covers pressable controls (the check's leave question).
  std::vector<Object*> own;
  // Controls of the kept scene are set aside, as one of them would otherwise spoil the test that
  // all controls lie over the main scene.
  for (Object* o : order) {
    const Object* root = o;
    while (root->parent()) root = root->parent();
    if (root->scene() != Engine::kKeptScene) own.push_back(o);
  }
  bool covered = false;
  for (const ShownItem& item : items) {
    const Object& o = item.object[0];
    const Button* b = o.Get<Button>();
    // What passes is a visible, working button that the router still left out of the reachable
    // order, so something may lie over it.
    if (!b || !b->interactable || o.destroyed() || item.alpha < InputRouter::kUnseenAlpha || !item.takesTaps) continue;
    if (std::find(order.begin(), order.end(), &o) != order.end()) continue;
    // Under something of a scene (not a toast floating over every screen).
    if (const Object* over = InputRouter::HitTarget(item.rect.Center(), items); over && !Within(over, &o)) {
      const Object* root = over;
      while (root->parent()) root = root->parent();
      if (root->scene() != Engine::kKeptScene) covered = true;
    }
  }
  // A single control on the main scene makes this false. The emptiness test comes first because
  // all_of is true for an empty list.
  const bool onTop = !own.empty() && std::all_of(own.begin(), own.end(), [&](Object* o) {
    const Object* root = o;
    while (root->parent()) root = root->parent();
    return root->scene() != e.MainScene();
  });
  if ((covered || onTop) && !own.empty()) {
    s.dialog = true;
    // Null for a lone control, and also for several that share no ancestor; the title then starts
    // as the first control's own words.
    const Object* holder = own.size() > 1 ? CommonAncestor(own) : nullptr;
    s.title = TitleUnder(holder ? *holder : *own.front(), holder ? own : std::vector<Object*>{});
    // A lone button's dialog is named by the words around it ("Well done!" over DONE), not its own.
    if (!holder)
      for (const Object* up = own.front()->parent(); up; up = up->parent())
        if (std::string words = TitleUnder(*up, own); !words.empty() && words != s.title) {
          s.title = words;
          break;
        }
  }
  return s;
}

// An empty screen gives {"controls":[],"focused":-1,"dialog":false,"title":""}.
std::string MirrorScreen::Json() const {
  std::string out = "{\"controls\":[";
  for (size_t i = 0; i < controls.size(); ++i) {
    if (i) out += ",";
    out += "{\"name\":";
    JsonText(out, controls[i].name);
    out += ",\"role\":";
    JsonText(out, controls[i].role);
    out += "}";
  }
  out += "],\"focused\":" + std::to_string(focused) + ",\"dialog\":" + (dialog ? "true" : "false") + ",\"title\":";
  JsonText(out, title);
  out += "}";
  return out;
}

}  // namespace brontix
