/*
 * Turns script text into a checked list of commands, then plays that list against the running
 * program through the host. Both halves share one table from verb to argument shape and handler:
 * parsing uses the shape to split and check a line, running uses the handler to act. Handlers
 * trust that check and read their arguments without testing them again, so a command has to match
 * its verb's shape. Time passes only when a handler steps frames through the host, and object
 * pointers are looked up afresh after a step, because a frame may destroy what they pointed to.
 * The first handler to return false ends the run.
 */
#include "interface/ScriptRunner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "interface/InputRouter.h"
#include "interface/Presenter.h"
#include "interface/ScriptHost.h"
#include "interface/Scrolling.h"
#include "interface/UiState.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/TextInput.h"
#include "platform/Trim.h"

namespace brontix {

namespace {

using Command = ScriptRunner::Command;
using Shape = ScriptRunner::Shape;

// "quoted text" keeps its spaces and may be empty; bare text is taken as it stands.
std::string Unquote(const std::string& s) {
  // The size test keeps a lone quote mark as text, while a pair with nothing between gives the
  // empty string. Only the outermost pair goes and there are no escapes, so quotes further in
  // stay.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// Quotes mean nothing here: a quoted name with a space in it counts as two words, which is why
// free text is cut from the line itself and not put together from these words.
std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// strtod rather than from_chars, which the web build's C++ library lacks for doubles; only
// plain decimals pass, as from_chars would take them.
std::optional<double> Signed(const std::string& s) {
  // The character set shuts out forms strtod would accept, such as hex, "inf", "nan" and leading
  // spaces. A plus sign is outside it too, so 1e5 passes and 1e+5 does not.
  if (s.empty() || s.find_first_not_of("0123456789.-eE") != std::string::npos) return std::nullopt;
  if (s[0] != '-' && s[0] != '.' && !std::isdigit(static_cast<unsigned char>(s[0]))) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // Stopping before the end refuses leftovers such as "1.2.3" or "1-2"; the finite test refuses
  // overflow, as "1e999" comes back as infinity.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Rounds to the nearest frame: 0.5 s gives 30, 0.01 s gives 1 (from 0.6) and 0.005 s gives 0.
long FramesOf(double seconds) { return std::lround(seconds * 60); }

// Every shown button (tree order) whose own label or a shown label under it reads text.
std::vector<Object*> ButtonsShowing(Engine& e, const std::string& text) {
  std::vector<Object*> found;
  // The lambda is handed itself as a parameter because it has no name to recurse by. A hidden
  // object ends its branch, so nothing below it is found; a parent is added before its children.
  auto visit = [&](auto& self, Object& o) -> void {
    if (o.destroyed() || !o.activeSelf()) return;
    if (o.Get<Button>() && ShowsLabel(o, text)) found.push_back(&o);
    for (auto& c : o.children()) self(self, *c);
  };
  for (auto& r : e.roots()) visit(visit, *r);
  return found;
}

}  // namespace

ScriptRunner::ScriptRunner(ScriptHost& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err) {
  // The runner's own verbs go in during construction, so a later AddVerb with the same name
  // replaces them.
  AddOwnVerbs();
}

// The whole entry is replaced, shape included. Parse reads this table, so a verb must be added
// before a script that uses it is parsed.
void ScriptRunner::AddVerb(const std::string& verb, Shape shape, Handler handler, std::string word) {
  verbs_[verb] = Verb{shape, std::move(handler), std::move(word)};
}

Engine& ScriptRunner::engine() { return host_.engine(); }

std::optional<double> ScriptRunner::Number(const std::string& s) {
  auto v = Signed(s);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

// Stops at the first bad line and returns no partial list, so a mistake near the end keeps the
// whole script from starting. What passes here is what the handlers rely on: the right count of
// arguments, and numbers that read as numbers.
std::optional<std::vector<Command>> ScriptRunner::Parse(const std::string& source,
                                                        std::string* error) const {
  std::vector<Command> out;
  // A byte-order mark some editors write is no part of the first command.
  std::string text = source.rfind("\xEF\xBB\xBF", 0) == 0 ? source.substr(3) : source;
  std::istringstream in(text);
  int number = 0;
  // Returns nullopt, which converts to the result type, so a check can report and leave in one
  // statement. The line number is captured by reference and is therefore the current one.
  auto fail = [&](const std::string& why) {
    if (error) *error = "script line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  for (std::string raw; std::getline(in, raw);) {
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++number;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find_first_of(" \t");
    Command c;
    c.line = number;
    c.verb = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
    auto verb = verbs_.find(c.verb);
    if (verb == verbs_.end()) return fail("unknown command \"" + c.verb + "\"");
    Shape shape = verb->second.shape;
    // For the other shapes "wait 2 # pause" is cut to "2". The cut needs a space before the "#",
    // so a name such as a#b stays whole. In free text a "#" is part of the text.
    if (shape != Shape::Text && shape != Shape::NameText && shape != Shape::NameSecondsText) {
      // Commands without free text may carry a trailing comment.
      if (auto hash = rest.find(" #"); hash != std::string::npos) rest = Trim(rest.substr(0, hash));
    }
    std::vector<std::string> w = Words(rest);
    // Made an integer first, since to_string on the double would add six decimals to the message.
    const std::string most = std::to_string(static_cast<long long>(kMaxSeconds));
    switch (shape) {
      case Shape::None:
        if (!w.empty()) return fail(c.verb + " takes nothing");
        break;
      case Shape::Name:
        if (w.size() != 1) return fail(c.verb + " needs one NAME");
        c.args = w;
        break;
      case Shape::Seconds: {
        auto s = w.size() == 1 ? Number(w[0]) : std::nullopt;
        if (!s) return fail(c.verb + " needs a number of seconds");
        if (*s > kMaxSeconds) return fail(c.verb + " takes at most " + most + " seconds");
        c.args = w;
        break;
      }
      case Shape::Count: {
        auto n = w.size() == 1 ? Number(w[0]) : std::nullopt;
        // The value is tested, not the spelling: "1e3" is a whole number here, "2.5" is not.
        if (!n || *n != std::floor(*n)) return fail(c.verb + " needs a whole number");
        if (*n > kMaxSeconds * 60) return fail(c.verb + " takes at most " + most + " seconds of frames");
        c.args = w;
        break;
      }
      case Shape::NameSeconds:
        // No upper bound at this point: the until- verbs only add the seconds to a clock reading.
        // Hold turns them into frames and is bounded after the switch.
        if (w.size() != 2 || !Number(w[1])) return fail(c.verb + " needs NAME SECONDS");
        c.args = w;
        break;
      case Shape::NameNumber:
        // Signed and not Number, because a scroll or a drag may go either way.
        if (w.size() != 2 || !Signed(w[1])) return fail(c.verb + " needs NAME and a number");
        c.args = w;
        break;
      case Shape::NameText: {
        if (w.empty()) return fail(c.verb + " needs NAME TEXT");
        // The rest is already trimmed, so it begins with the name, and cutting by the name's
        // length keeps the spacing inside the text. A name alone is accepted and means empty text,
        // the same as writing "".
        std::string textPart = Trim(rest.substr(w[0].size()));
        c.args = {w[0], Unquote(textPart)};
        break;
      }
      case Shape::NameSecondsText: {
        if (w.size() < 2 || !Number(w[1])) return fail(c.verb + " needs NAME SECONDS TEXT");
        // The search starts behind the name so that a digit in the name is not taken for the
        // seconds. In "row5 5 five" it starts at 4, finds the 5 at index 5, and leaves "five";
        // from 0 it would stop inside "row5".
        const size_t after = rest.find(w[1], w[0].size()) + w[1].size();
        c.args = {w[0], w[1], Unquote(Trim(rest.substr(after)))};
        break;
      }
      case Shape::Text:
        if (rest.empty()) return fail(c.verb + " needs text");
        c.args = {Unquote(rest)};
        break;
      case Shape::OnOff:
        if (w.size() != 1 || (w[0] != "on" && w[0] != "off")) return fail(c.verb + " needs on or off");
        c.args = w;
        break;
      case Shape::Word:
        if (!(w.empty() || (w.size() == 1 && w[0] == verb->second.word)))
          return fail(c.verb + " takes only \"" + verb->second.word + "\"");
        c.args = w;
        break;
    }
    // Hold lasts as long as a wait, so it has the same bound.
    if (shape == Shape::NameSeconds && c.verb == "hold" && *Number(w[1]) > kMaxSeconds)
      return fail(c.verb + " takes at most " + most + " seconds");
    out.push_back(std::move(c));
  }
  return out;
}

void ScriptRunner::Dump(const Engine& e, std::ostream& out) {
  auto visit = [&](auto& self, const Object& o, int depth) -> void {
    if (o.destroyed() || !o.activeSelf()) return;
    out << std::string(depth * 2, ' ') << o.name;
    if (!o.tag.empty()) out << " [" << o.tag << "]";
    if (const Label* l = o.Get<Label>()) out << " \"" << l->text << "\"";
    if (const TextInput* in = o.Get<TextInput>()) out << " input \"" << in->text() << "\"";
    if (const Button* b = o.Get<Button>()) out << (b->interactable ? " (button)" : " (button, off)");
    out << "\n";
    for (auto& c : o.children()) self(self, *c, depth + 1);
  };
  for (auto& r : e.roots()) {
    // Tested here as well as in the visitor, because the scene prefix is written first: a hidden
    // root would otherwise leave a prefix with no name or line end after it.
    if (r->destroyed() || !r->activeSelf()) continue;
    out << "[" << r->scene() << "] ";
    visit(visit, *r, 0);
  }
}

bool ScriptRunner::Fail(const Command& c, const std::string& why) {
  err_ << "script line " << c.line << ": " << c.verb << ": " << why << "\n";
  return false;
}

void ScriptRunner::Frames(long n) {
  // The quit test comes before each step, so no frame is stepped once the player has quit. The
  // caller isn't told; Run looks again before the next command.
  for (long i = 0; i < n && !host_.QuitRequested(); ++i) host_.StepFrame();
}

bool ScriptRunner::Until(const std::function<bool()>& condition, double seconds) {
  double deadline = host_.RealSeconds() + seconds;
  // The condition is tested before the clock, so one that already holds passes even with 0
  // seconds, and one that comes true in the last step still counts. How many frames fit into the
  // time depends on how fast the host steps them.
  while (!condition()) {
    if (host_.RealSeconds() > deadline || host_.QuitRequested()) return false;
    host_.StepFrame();
  }
  return true;
}

Object* ScriptRunner::Shown(const std::string& name) {
  Object* o = engine().Find(name);
  // Being active itself is not enough: an object under a hidden parent counts as not shown.
  return o && o->activeInHierarchy() ? o : nullptr;
}

bool ScriptRunner::Reachable(const Object& o, std::string* cover) {
  const std::vector<ShownItem>& items = host_.presenter().Shown(engine().clock().realTime());
  if (InputRouter::Reachable(&o, items)) return true;
  if (cover) {
    *cover = "it is not drawn";
    // ShownTree can list an object more than once (pieces of a shattered sprite, a veil), so the
    // loop doesn't stop at the first match; the last entry decides the text. With no entry, "it is
    // not drawn" stands.
    for (const ShownItem& item : items)
      if (item.object == &o) {
        Object* top = InputRouter::HitTarget(item.rect.Center(), items);
        *cover = top ? "covered by " + top->name : "nothing there takes taps";
      }
  }
  return false;
}

int ScriptRunner::Run(const std::vector<Command>& commands) {
  for (const Command& c : commands) {
    // Quitting with commands still to run gives 1 without a message, since the script was not
    // played to its end.
    if (host_.QuitRequested()) return 1;
    // Looked up again because a command holds only the verb's name, and the list may not have come
    // from this runner's Parse.
    auto verb = verbs_.find(c.verb);
    if (verb == verbs_.end()) {
      Fail(c, "unknown command");
      return 1;
    }
    if (!verb->second.handler(*this, c)) return 1;
  }
  return 0;
}

// Handlers get the runner as an argument and capture no pointer to it. They index their arguments
// and dereference parsed numbers unchecked, so changing a verb's shape means changing its handler
// too.
void ScriptRunner::AddOwnVerbs() {
  // Sixty frames to the second, so a wait also moves on while the game is paused.
  AddVerb("wait", Shape::Seconds, [](ScriptRunner& r, const Command& c) {
    r.Frames(FramesOf(*Number(c.args[0])));
    return true;
  });
  AddVerb("frames", Shape::Count, [](ScriptRunner& r, const Command& c) {
    r.Frames(static_cast<long>(*Number(c.args[0])));
    return true;
  });
  // One body serves both verbs. The flag is captured by value because the handler runs long after
  // this loop variable is gone.
  for (bool scene : {true, false}) {
    AddVerb(scene ? "until-scene" : "until-shown", Shape::NameSeconds,
            [scene](ScriptRunner& r, const Command& c) {
              const std::string& name = c.args[0];
              Engine& e = r.engine();
              auto there = [&] { return scene ? e.IsSceneLoaded(name) : r.Shown(name) != nullptr; };
              if (!r.Until(there, *Number(c.args[1])))
                return r.Fail(c, name + (scene ? " not loaded" : " not shown") + " after " + c.args[1] +
                                     " s; main scene " + e.MainScene());
              // One frame more, so what just appeared has started (its buttons are wired), as it
              // would have by the time a finger reaches it.
              r.host().StepFrame();
              return true;
            });
  }
  // A finger waits for what covers a button (a loading overlay, a toast sliding away) to go,
  // up to kCoverWait frames; a button still covered then is refused.
  AddVerb("press", Shape::Name, [](ScriptRunner& r, const Command& c) {
    const std::string& name = c.args[0];
    std::string why;
    // The object is found again on each pass, as the frame stepped below may remove, hide or
    // disable it. Only being covered is waited for; a missing object, one without a button or a
    // disabled one fails at once. Passes 0 to 300 make 301 tries with 300 frames between them.
    for (int i = 0;; ++i) {
      Object* o = r.Shown(name);
      if (!o) return r.Fail(c, "no shown object " + name);
      Button* b = o->Get<Button>();
      if (!b) return r.Fail(c, name + " has no button");
      if (!b->interactable) return r.Fail(c, name + " is not pressable");
      if (r.Reachable(*o, &why)) {
        b->Press();
        r.Frames(1);
        return true;
      }
      if (i == kCoverWait || r.host().QuitRequested()) return r.Fail(c, "a tap could not reach " + name + ": " + why);
      r.host().StepFrame();
    }
  });
  AddVerb("press-label", Shape::Text, [](ScriptRunner& r, const Command& c) {
    std::string cover;
    for (int i = 0;; ++i) {
      // Tells "nothing pressable shows this text", which fails at once, from "something does but
      // is covered", which is waited out. Among several matches the first one reachable in tree
      // order is pressed, and disabled ones are passed over.
      bool any = false;
      for (Object* o : ButtonsShowing(r.engine(), c.args[0])) {
        if (!o->Get<Button>()->interactable) continue;
        any = true;
        if (!r.Reachable(*o, &cover)) continue;
        o->Get<Button>()->Press();
        r.Frames(1);
        return true;
      }
      if (!any) return r.Fail(c, "no shown, pressable button shows \"" + c.args[0] + "\"");
      if (i == kCoverWait || r.host().QuitRequested())
        return r.Fail(c, "a tap could not reach the button showing \"" + c.args[0] + "\": " + cover);
      r.host().StepFrame();
    }
  });
  AddVerb("hold", Shape::NameSeconds, [](ScriptRunner& r, const Command& c) {
    Object* o = r.Shown(c.args[0]);
    if (!o) return r.Fail(c, "no shown object " + c.args[0]);
    auto* events = o->Get<PointerEvents>();
    // Either component will do: pointer events get the down and the up, a button gets the press at
    // the end, and an object with both gets all three.
    if (!events && !o->Get<Button>()) return r.Fail(c, c.args[0] + " takes no presses");
    // The hold may end the object (a row unlinked by holding it): look again afterwards.
    Ref<Object> held = o->ref();
    if (events) events->Down();
    r.Frames(FramesOf(*Number(c.args[1])));
    o = held.get();
    // An object that ended during the hold is a success, with nothing left to lift the finger
    // from.
    if (!o || o->destroyed()) return true;
    // Fetched again, since the earlier pointer may no longer be valid after the frames in between.
    if ((events = o->Get<PointerEvents>())) events->Up();
    // Lifting the finger over it presses it, as a tap does.
    if (Button* b = o->Get<Button>()) b->Press();
    r.Frames(1);
    return true;
  });
  AddVerb("type", Shape::NameText, [](ScriptRunner& r, const Command& c) {
    Object* o = r.Shown(c.args[0]);
    TextInput* in = o ? o->Get<TextInput>() : nullptr;
    // A hidden object and a shown one without an input fail with the same message.
    if (!in) return r.Fail(c, "no shown text input " + c.args[0]);
    in->SetText(c.args[1]);
    r.Frames(1);
    return true;
  });
  AddVerb("scroll", Shape::NameNumber, [](ScriptRunner& r, const Command& c) {
    Object* o = r.Shown(c.args[0]);
    if (!o) return r.Fail(c, "no shown object " + c.args[0]);
    if (!Scrolling::ScrollBy(r.engine(), *o, static_cast<float>(*Signed(c.args[1]))))
      return r.Fail(c, c.args[0] + " does not scroll");
    r.Frames(1);
    return true;
  });
  // A finger put down on NAME and moved DX sideways over half a second, then lifted: the
  // engine's pointer state sees it as a player's drag (positions y down, in canvas units).
  AddVerb("drag", Shape::NameNumber, [](ScriptRunner& r, const Command& c) {
    Object* o = r.Shown(c.args[0]);
    if (!o) return r.Fail(c, "no shown object " + c.args[0]);
    const ShownItem* item = nullptr;
    for (const ShownItem& i : r.host().presenter().Shown(r.engine().clock().realTime()))
      if (i.object == o) item = &i;
    if (!item) return r.Fail(c, c.args[0] + " is not drawn");
    // Item rectangles have y up and the pointer has y down, hence the flip: on a canvas 1000 high,
    // a centre at y 300 becomes 700. The point is copied out before any frame is stepped, because
    // the item belongs to this moment's list.
    const Vec2 at{item->rect.Center().x, UiState::CanvasOf(r.engine()).y - item->rect.Center().y};
    const float dx = static_cast<float>(*Signed(c.args[1]));
    PointerState& p = r.engine().pointer;
    p.touches = {Touch{kScriptFinger, at}};
    p.primaryPressed = true;
    // One frame with the finger still at its start, so the press is seen there before any
    // movement.
    r.Frames(1);
    for (int i = 1; i <= kDragFrames && !r.host().QuitRequested(); ++i) {
      // Each position is worked out from the start, not added to the last, so errors don't build
      // up and the final one is the full distance. For a drag of 60, frame 1 is at 2 and frame 30
      // at 60. The division is in float because dx is.
      p.touches = {Touch{kScriptFinger, {at.x + dx * i / kDragFrames, at.y}}};
      r.host().StepFrame();
    }
    // Done even when the loop ended early on a quit, so the script's finger is not left down.
    p.touches.clear();
    r.Frames(1);
    return true;
  });
  // The secondary button (a right click) pressed for one frame, wherever the pointer is.
  AddVerb("tap-secondary", Shape::None, [](ScriptRunner& r, const Command&) {
    r.engine().pointer.secondaryPressed = true;
    r.Frames(1);
    return true;
  });
  AddVerb("network", Shape::OnOff, [](ScriptRunner& r, const Command& c) {
    // Steps no frame, so the game first gets to act on the change in a later command that does.
    r.host().SetNetwork(c.args[0] == "on");
    return true;
  });
  AddVerb("expect", Shape::NameText, [](ScriptRunner& r, const Command& c) {
    // Uses Find and not Shown, so the text of a hidden object can be checked too. The match is
    // exact and made at once, with no waiting.
    Object* o = r.engine().Find(c.args[0]);
    if (!o) return r.Fail(c, "no object " + c.args[0]);
    std::string saw = LabelTextOf(*o);
    if (saw != c.args[1]) return r.Fail(c, c.args[0] + " shows \"" + saw + "\", expected \"" + c.args[1] + "\"");
    return true;
  });
  // For what changes by itself, from outside the game (the desktop's wishes, a reply).
  AddVerb("until-text", Shape::NameSecondsText, [](ScriptRunner& r, const Command& c) {
    const std::string& name = c.args[0];
    // Kept outside the lambda so that a failure can report the last text seen. The object is
    // looked up on every try and may appear only later.
    std::string saw = "(no object)";
    auto reads = [&] {
      Object* o = r.engine().Find(name);
      saw = o ? LabelTextOf(*o) : "(no object)";
      return saw == c.args[2];
    };
    if (!r.Until(reads, *Number(c.args[1])))
      return r.Fail(c, name + " shows \"" + saw + "\" after " + c.args[1] + " s, expected \"" + c.args[2] + "\"");
    return true;
  });
  for (bool want : {true, false}) {
    AddVerb(want ? "expect-shown" : "expect-hidden", Shape::Name, [want](ScriptRunner& r, const Command& c) {
      Object* o = r.engine().Find(c.args[0]);
      // A missing object counts as not shown, so expect-hidden passes for it and only expect-shown
      // can report that it does not exist.
      bool shown = o && o->activeInHierarchy();
      if (shown != want)
        return r.Fail(c, c.args[0] + (o ? (shown ? " is shown" : " is hidden") : " does not exist"));
      return true;
    });
  }
  AddVerb("expect-scene", Shape::Name, [](ScriptRunner& r, const Command& c) {
    if (r.engine().IsSceneLoaded(c.args[0])) return true;
    std::string loaded;
    for (auto& s : r.engine().LoadedScenes()) loaded += " " + s;
    return r.Fail(c, c.args[0] + " is not loaded; loaded:" + loaded);
  });
  AddVerb("screenshot", Shape::Text, [](ScriptRunner& r, const Command& c) {
    std::string why;
    // Fail runs only when the screenshot did not succeed, and its false becomes the command's
    // result.
    return r.host().Screenshot(c.args[0], &why) || r.Fail(c, why);
  });
  AddVerb("print", Shape::Text, [](ScriptRunner& r, const Command& c) {
    r.out() << c.args[0] << std::endl;  // at once: something outside may be waiting for it
    return true;
  });
  // The controls a finger can reach now, each with its rectangle on the canvas (lower-left
  // origin), so a test can measure them in a window's own pixels.
  AddVerb("controls", Shape::None, [](ScriptRunner& r, const Command&) {
    const std::vector<ShownItem>& items = r.host().presenter().Shown(r.engine().clock().realTime());
    const Vec2 canvas = UiState::CanvasOf(r.engine());
    r.out() << "canvas " << canvas.x << " " << canvas.y << "\n";
    // The outer loop sets the order of the lines and the inner one finds each control's rectangle.
    // Its break keeps a control to one line even if the list holds it twice.
    for (Object* o : InputRouter::Focusable(items, canvas))
      for (const ShownItem& item : items)
        if (item.object == o) {
          r.out() << "control " << o->name << " " << item.rect.x << " " << item.rect.y << " " << item.rect.w << " "
                 << item.rect.h << "\n";
          break;
        }
    return true;
  });
  // What was played since the last "heard", on one line: "heard: voice/number6 voice/times".
  AddVerb("heard", Shape::None, [](ScriptRunner& r, const Command&) {
    // With nothing played the line is just "heard:", so a reader gets one line for every call.
    r.out() << "heard:";
    for (const std::string& clip : r.host().TakeHeard()) r.out() << " " << clip;
    r.out() << std::endl;
    return true;
  });
  AddVerb("dump", Shape::None, [](ScriptRunner& r, const Command&) {
    Dump(r.engine(), r.out());
    return true;
  });
  // Every text on the screen as the player sees it, one "text: " line each (line breaks as
  // "\n"): labels, and the placeholder of an empty input.
  AddVerb("texts", Shape::None, [](ScriptRunner& r, const Command&) {
    for (const ShownItem& item : r.host().presenter().Shown(r.engine().clock().realTime())) {
      std::string text;
      // An input with text in it falls through to the label branch, and so prints only if the same
      // object also has a visible label.
      if (const TextInput* in = item.object->Get<TextInput>(); in && in->text().empty()) text = in->placeholder;
      else if (const Label* l = item.object->Get<Label>(); l && item.alpha > 0) text = l->text;
      if (text.empty()) continue;
      std::string line;
      // A line break becomes a backslash and an "n", which keeps a text of several lines on one
      // line of output.
      for (char ch : text) line += ch == '\n' ? std::string("\\n") : std::string(1, ch);
      r.out() << "text: " << line << "\n";
    }
    r.out() << std::flush;
    return true;
  });
}

}  // namespace brontix
