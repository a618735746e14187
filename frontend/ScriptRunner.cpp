/*
 * Turns a play script into a list of commands and plays them against the game. Parse checks each
 * command against the argument shape its verb has in Verbs and keeps the arguments as strings. Run
 * hands the commands to Do one at a time and stops at the first that fails. Do indexes and
 * converts those strings without checking them again, so it relies on commands that came through
 * Parse. Presses are followed by a stepped frame so that the game can react, and objects are
 * looked up afresh after frames, since a frame may destroy them.
 */
#include "frontend/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <map>
#include <ostream>
#include <sstream>

#include "frontend/InputRouter.h"
#include "frontend/ScriptHost.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/TextInput.h"

namespace brontix {

namespace {

// How each verb's arguments are read: names are single words, TEXT is the rest of the line.
enum class Shape { None, Name, Number, NameNumber, NameText, Text, OnOff, OptWrong };

// A new verb needs an entry here and a branch in Do: Do returns true for a verb it has no branch
// for, so the command would pass without doing anything.
const std::map<std::string, Shape>& Verbs() {
  static const std::map<std::string, Shape> verbs = {
      {"wait", Shape::Number},          {"frames", Shape::Number},
      {"until-scene", Shape::NameNumber}, {"until-shown", Shape::NameNumber},
      {"press", Shape::Name},           {"press-label", Shape::Text},
      {"hold", Shape::NameNumber},      {"type", Shape::NameText},
      {"network", Shape::OnOff},        {"solve", Shape::OptWrong},
      {"expect", Shape::NameText},      {"expect-shown", Shape::Name},
      {"expect-hidden", Shape::Name},   {"expect-scene", Shape::Name},
      {"solve-wrong-until", Shape::NameNumber},
      {"screenshot", Shape::Text},      {"dump", Shape::None},
      {"print", Shape::Text}};
  return verbs;
}

std::string Trim(const std::string& s) {
  // The \r is here for scripts with CRLF line ends, because getline takes off only the \n.
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// "quoted text" keeps its spaces and may be empty; bare text is taken as it stands.
std::string Unquote(const std::string& s) {
  // The size check keeps a lone quote from counting as both the opening and the closing one. There
  // are no escapes: only the outer pair goes, so "a"b" gives a"b.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

bool IsNumber(const std::string& s, double* out) {
  // The whole word has to be used up, so "5s" is refused. from_chars also reads "inf" and "nan",
  // which the isfinite test turns away. *out is looked at only after a successful read.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*out) && *out >= 0;
}

Object* Shown(Engine& e, const std::string& name) {
  Object* o = e.Find(name);
  return o && o->activeInHierarchy() ? o : nullptr;
}

// The first shown, pressable button (tree order) whose own label or a label under it reads text.
Object* ButtonShowing(Engine& e, const std::string& text) {
  Object* found = nullptr;
  auto visit = [&](auto& self, Object& o) -> void {
    // Leaving an inactive object skips everything under it, so testing activeSelf on the way down
    // is enough to find only objects shown in the hierarchy.
    if (found || o.destroyed() || !o.activeSelf()) return;
    if (Button* b = o.Get<Button>(); b && b->interactable && ShowsLabel(o, text)) {
      found = &o;
      return;
    }
    // Also reached for a button that is switched off or has another text, so a matching button
    // nested inside it is still found.
    for (auto& c : o.children()) self(self, *c);
  };
  for (auto& r : e.roots()) visit(visit, *r);
  return found;
}

}  // namespace

std::optional<std::vector<ScriptRunner::Command>> ScriptRunner::Parse(const std::string& text,
                                                                      std::string* error) {
  std::vector<Command> out;
  std::istringstream in(text);
  int number = 0;
  // Returns nullopt so that a caller can write the message and leave Parse in one statement. It
  // captures number by reference and so names the line being read.
  auto fail = [&](const std::string& why) {
    if (error) *error = "script line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    std::string line = Trim(raw);
    // Skipped lines are still counted, so the numbers in messages match the script as an editor
    // shows it.
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find_first_of(" \t");
    Command c;
    c.line = number;
    c.verb = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
    auto verb = Verbs().find(c.verb);
    if (verb == Verbs().end()) return fail("unknown command \"" + c.verb + "\"");
    Shape shape = verb->second;
    // In free text a # is part of the text: print level #3 prints all of "level #3".
    if (shape != Shape::Text && shape != Shape::NameText) {
      // Commands without free text may carry a trailing comment.
      if (auto hash = rest.find(" #"); hash != std::string::npos) rest = Trim(rest.substr(0, hash));
    }
    std::vector<std::string> w = Words(rest);
    double num = 0;
    switch (shape) {
      case Shape::None:
        if (!w.empty()) return fail(c.verb + " takes nothing");
        break;
      case Shape::Name:
        if (w.size() != 1) return fail(c.verb + " needs one NAME");
        c.args = w;
        break;
      case Shape::Number:
        if (w.size() != 1 || !IsNumber(w[0], &num)) return fail(c.verb + " needs a number");
        // wait takes fractions because it rounds to frames, but a count of frames cannot be split:
        // frames 2.5 is refused.
        if (c.verb == "frames" && num != std::floor(num)) return fail("frames needs a whole number");
        c.args = w;
        break;
      case Shape::NameNumber:
        if (w.size() != 2 || !IsNumber(w[1], &num)) return fail(c.verb + " needs NAME SECONDS");
        c.args = w;
        break;
      case Shape::NameText: {
        if (w.empty()) return fail(c.verb + " needs NAME TEXT");
        // Cut from rest and not joined from w, because Words would collapse runs of spaces. With
        // expect Score "10  pts", w[0] is Score, the cut leaves the quoted part, and the argument
        // is 10  pts with both spaces. A missing text gives an empty argument, so expect NAME
        // alone checks for an empty label.
        std::string textPart = Trim(rest.substr(w[0].size()));
        c.args = {w[0], Unquote(textPart)};
        break;
      }
      case Shape::Text:
        // Tested before the quotes come off: print alone is refused, while print "" passes with an
        // empty argument.
        if (rest.empty()) return fail(c.verb + " needs text");
        c.args = {Unquote(rest)};
        break;
      case Shape::OnOff:
        if (w.size() != 1 || (w[0] != "on" && w[0] != "off")) return fail("network needs on or off");
        c.args = w;
        break;
      case Shape::OptWrong:
        if (!(w.empty() || (w.size() == 1 && w[0] == "wrong"))) return fail("solve takes only \"wrong\"");
        c.args = w;
        break;
    }
    out.push_back(std::move(c));
  }
  return out;
}

std::optional<std::string> ScriptRunner::AnswerFor(const std::string& text, bool wrong) {
  std::vector<std::string> t = Words(text);
  // The five words are number, operator, number, equals sign and result, where an underscore marks
  // the part to fill in. Any other text, such as a problem already answered in full, gives
  // nothing.
  if (t.size() != 5 || t[3] != "=") return std::nullopt;
  auto slot = [](const std::string& s) { return s.find('_') != std::string::npos; };
  // The whole word must be a number, so a half-filled "5_" is never read as 5; it still counts as
  // a slot.
  auto num = [](const std::string& s, long* v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
    return ec == std::errc() && end == s.data() + s.size();
  };
  long a = 0, b = 0, answer = 0;
  size_t width = 0;
  // Three forms are solved: 7 x 8 = __ gives 56, 7 x _ = 56 gives 56 / 7 = 8, and a division with
  // its result open. The two that divide first rule out a zero divisor. width is the length of the
  // slot, digits already typed included.
  const std::string& op = t[1];
  if (op == "x" && slot(t[4]) && num(t[0], &a) && num(t[2], &b)) {
    answer = a * b;
    width = t[4].size();
  } else if (op == "x" && slot(t[2]) && num(t[0], &a) && num(t[4], &b) && a != 0) {
    answer = b / a;
    width = t[2].size();
  } else if (op == "\xC3\xB7" && slot(t[4]) && num(t[0], &a) && num(t[2], &b) && b != 0) {
    answer = a / b;
    width = t[4].size();
  } else {
    return std::nullopt;
  }
  if (wrong) {
    // Any other number that fills the same slots.
    long other = answer + 1;
    // The wrong answer must have as many digits as the right one. For 56 it is 57; for 9 in a
    // single slot 10 is too long, so it becomes 8.
    if (std::to_string(other).size() != width) other = answer - 1;
    if (other < 0 || std::to_string(other).size() != width) return std::nullopt;
    answer = other;
  }
  std::string digits = std::to_string(answer);
  // Digits that do not fill the slot exactly are refused: an answer of 8 for "__" gives nothing.
  if (digits.size() != width) return std::nullopt;
  return digits;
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
    // visit makes the same test, but only after the scene name has been written, so a skipped root
    // would leave a stray prefix without a line of its own.
    if (r->destroyed() || !r->activeSelf()) continue;
    out << "[" << r->scene() << "] ";
    visit(visit, *r, 0);
  }
}

// The result is false in every case, so that Do and Answer can report and stop with a single
// return.
bool ScriptRunner::Fail(const Command& c, const std::string& why) {
  err_ << "script line " << c.line << ": " << c.verb << ": " << why << "\n";
  return false;
}

void ScriptRunner::Frames(long n) {
  // A quit cuts the count short without telling the caller; Run notices it before the next
  // command.
  for (long i = 0; i < n && !host_.QuitRequested(); ++i) host_.StepFrame();
}

int ScriptRunner::Run(const std::vector<Command>& commands) {
  for (const Command& c : commands) {
    // Checked only before a command, so a quit asked for during the last one still ends in 0 if
    // that command passed.
    if (host_.QuitRequested()) return 1;
    if (!Do(c)) return 1;
  }
  return 0;
}

bool ScriptRunner::Answer(const Command& c, bool wrong) {
  Engine& e = host_.engine();
  Object* text = Shown(e, "ProblemText");
  if (!text) return Fail(c, "no problem on show");
  // An answer just given is on show for a moment: wait (up to 5 s of frames) for the next.
  for (int i = 0; i < 300 && !AnswerFor(LabelTextOf(*text), wrong); ++i) {
    Frames(1);
    // The object is looked up again after each frame because the frame may have destroyed or
    // hidden it, and the loop condition reads its label next.
    if (!(text = Shown(e, "ProblemText"))) return Fail(c, "no problem on show");
  }
  std::string shown = LabelTextOf(*text);
  // Digits already typed are cleared first.
  std::vector<std::string> w = Words(shown);
  if (w.size() == 5) {
    // Picks the open part in the way AnswerFor does, the result first and else the second number.
    // A slot holding both underscores and other characters, such as "5_", is partly typed; "__"
    // needs no clearing.
    const std::string& slot = w[4].find('_') != std::string::npos ? w[4] : w[2];
    if (slot.find('_') != std::string::npos && slot.find_first_not_of('_') != std::string::npos) {
      if (!InputRouter::PressKeypadKey(e, "C")) return Fail(c, "the delete key is not pressable");
      Frames(1);
      if (!(text = Shown(e, "ProblemText"))) return Fail(c, "no problem on show");
      shown = LabelTextOf(*text);
    }
  }
  // Worked out again from the label as it reads after clearing. It is empty when the wait above
  // ran out without an open problem.
  auto answer = AnswerFor(shown, wrong);
  if (!answer) return Fail(c, "no open problem on show: \"" + shown + "\"");
  // One key and one frame per digit, so 56 is typed as 5, a frame, 6, a frame. A key that cannot
  // be pressed ends the command with the earlier digits already typed.
  for (char d : *answer) {
    if (!InputRouter::PressKeypadKey(e, std::string(1, d)))
      return Fail(c, std::string("keypad key ") + d + " is not pressable (problem \"" + shown + "\")");
    Frames(1);
  }
  return true;
}

bool ScriptRunner::Do(const Command& c) {
  Engine& e = host_.engine();
  // The indexing below is unchecked: Parse has made sure that each verb has the arguments its
  // shape asks for, and that the seconds are finite and not negative.
  const auto& a = c.args;
  auto seconds = [](const std::string& s) { return std::stod(s); };
  // wait 0.5 steps 30 frames; a wait of less than half a frame rounds to none.
  if (c.verb == "wait") {
    // Sixty frames to the second, so a wait also moves on while the game is paused.
    Frames(std::lround(seconds(a[0]) * 60));
  } else if (c.verb == "frames") {
    Frames(std::stol(a[0]));
  } else if (c.verb == "until-scene" || c.verb == "until-shown") {
    bool scene = c.verb == "until-scene";
    auto there = [&] { return scene ? e.IsSceneLoaded(a[0]) : Shown(e, a[0]) != nullptr; };
    // Measured on the host's clock and not in frames, unlike wait. The condition is tested before
    // the deadline, so a limit of 0 still passes when the thing is already there.
    double deadline = host_.RealSeconds() + seconds(a[1]);
    while (!there()) {
      if (host_.RealSeconds() > deadline || host_.QuitRequested())
        return Fail(c, a[0] + (scene ? " not loaded" : " not shown") + " after " + a[1] +
                           " s; main scene " + e.MainScene());
      host_.StepFrame();
    }
    // One frame more, so what just appeared has started (its buttons are wired), as it would
    // have by the time a finger reaches it.
    host_.StepFrame();
  } else if (c.verb == "press") {
    Object* o = Shown(e, a[0]);
    if (!o) return Fail(c, "no shown object " + a[0]);
    Button* b = o->Get<Button>();
    if (!b) return Fail(c, a[0] + " has no button");
    if (!b->Press()) return Fail(c, a[0] + " is not pressable");
    Frames(1);
  } else if (c.verb == "press-label") {
    Object* o = ButtonShowing(e, a[0]);
    if (!o) return Fail(c, "no shown, pressable button shows \"" + a[0] + "\"");
    o->Get<Button>()->Press();
    Frames(1);
  } else if (c.verb == "hold") {
    Object* o = Shown(e, a[0]);
    if (!o) return Fail(c, "no shown object " + a[0]);
    auto* events = o->Get<PointerEvents>();
    if (!events && !o->Get<Button>()) return Fail(c, a[0] + " takes no presses");
    // The hold may end the object (a row unlinked by holding it): look again afterwards.
    Ref<Object> held = o->ref();
    if (events) events->Down();
    Frames(std::lround(seconds(a[1]) * 60));
    o = held.get();
    // An object that went away during the hold counts as success, and there is nothing left to
    // release or press.
    if (!o || o->destroyed()) return true;
    events = o->Get<PointerEvents>();
    if (events) events->Up();
    // Lifting the finger over it presses it, as a tap does.
    if (Button* b = o->Get<Button>()) b->Press();
    Frames(1);
  } else if (c.verb == "type") {
    Object* o = Shown(e, a[0]);
    TextInput* in = o ? o->Get<TextInput>() : nullptr;
    if (!in) return Fail(c, "no shown text input " + a[0]);
    in->SetText(a[1]);
    Frames(1);
  } else if (c.verb == "network") {
    host_.SetNetwork(a[0] == "on");
  } else if (c.verb == "solve") {
    // Parse lets only the word "wrong" through as an argument, so having one is enough to ask for
    // a wrong answer.
    return Answer(c, !a.empty());
  } else if (c.verb == "solve-wrong-until") {
    // Extra lives come at random, so how many wrong answers end a level is not known
    // beforehand: answer wrong whenever a problem is open until NAME shows.
    double deadline = host_.RealSeconds() + seconds(a[1]);
    // Counts the finished wrong answers, for the failure message and for the line written at the
    // end.
    int given = 0;
    while (!Shown(e, a[0])) {
      if (host_.RealSeconds() > deadline || host_.QuitRequested())
        return Fail(c, a[0] + " not shown after " + a[1] + " s and " + std::to_string(given) +
                           " wrong answers; main scene " + e.MainScene());
      Object* text = Shown(e, "ProblemText");
      // Answer is called only when a wrong answer exists for the text on show. In between, single
      // frames are stepped here, so the deadline and NAME are checked after each of them.
      if (text && AnswerFor(LabelTextOf(*text), true)) {
        if (!Answer(c, true)) return false;
        ++given;
      } else {
        host_.StepFrame();
      }
    }
    out_ << "script line " << c.line << ": " << given << " wrong answers until " << a[0] << "\n";
    // One frame more, as until-shown.
    host_.StepFrame();
  } else if (c.verb == "expect") {
    // Uses Find and not Shown, so this compares the label without asking that the object is shown.
    Object* o = e.Find(a[0]);
    if (!o) return Fail(c, "no object " + a[0]);
    std::string saw = LabelTextOf(*o);
    if (saw != a[1]) return Fail(c, a[0] + " shows \"" + saw + "\", expected \"" + a[1] + "\"");
  } else if (c.verb == "expect-shown" || c.verb == "expect-hidden") {
    bool want = c.verb == "expect-shown";
    Object* o = e.Find(a[0]);
    bool shown = o && o->activeInHierarchy();
    // An object that does not exist counts as not shown: expect-hidden passes for it and
    // expect-shown fails.
    if (shown != want)
      return Fail(c, a[0] + (o ? (shown ? " is shown" : " is hidden") : " does not exist"));
  } else if (c.verb == "expect-scene") {
    if (!e.IsSceneLoaded(a[0])) {
      std::string loaded;
      for (auto& s : e.LoadedScenes()) loaded += " " + s;
      return Fail(c, a[0] + " is not loaded; loaded:" + loaded);
    }
  } else if (c.verb == "screenshot") {
    std::string why;
    if (!host_.Screenshot(a[0], &why)) return Fail(c, why);
  } else if (c.verb == "dump") {
    Dump(e, out_);
  } else if (c.verb == "print") {
    out_ << a[0] << std::endl;  // at once: something outside may be waiting for it
  }
  return true;
}

}  // namespace brontix
