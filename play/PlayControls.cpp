#include "play/PlayControls.h"

#include <cctype>
#include <charconv>
#include <ostream>
#include <sstream>
#include <vector>

#include "interface/Actions.h"
#include "interface/Animations.h"
#include "interface/ShownTree.h"
#include "interface/InputRouter.h"
#include "interface/ScriptHost.h"
#include "interface/ScriptRunner.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "play/CalcKey.h"
#include "play/ReadAloud.h"
#include "play/TablesCheck.h"

namespace brontix {

namespace {

using Command = ScriptRunner::Command;

// Splits at white space only, so a sign such as the multiplication cross stays whole, and leading
// or trailing blanks leave no empty word.
std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// A finger's press on a keypad key: like `press`, it waits for what covers the key to go and
// is refused when the key stays covered.
bool PressKey(ScriptRunner& r, const std::string& text, std::string* why) {
  for (int i = 0;; ++i) {
    Object* key = PlayControls::KeypadKey(r.engine(), text);
    if (!key) {
      *why = "is not pressable";
      return false;
    }
    std::string cover;
    if (r.Reachable(*key, &cover)) {
      if (key->Get<Button>()->Press()) return true;
      *why = "is not pressable";
      return false;
    }
    if (i == ScriptRunner::kCoverWait || r.host().QuitRequested()) {
      *why = "is covered, a tap could not reach it: " + cover;
      return false;
    }
    r.host().StepFrame();
  }
}

// A missing object becomes an empty list, which is how an action says that it has no target just
// now.
std::vector<Object*> One(Object* o) { return o ? std::vector<Object*>{o} : std::vector<Object*>{}; }

// Types the right (or a wrong) answer to the next open problem, clearing digits typed.
bool AnswerCheck(ScriptRunner& r, const Command& c, bool wrong);

bool Answer(ScriptRunner& r, const Command& c, bool wrong) {
  Engine& e = r.engine();
  if (e.IsSceneLoaded("TablesCheck")) return AnswerCheck(r, c, wrong);
  Object* text = r.Shown("ProblemText");
  if (!text) return r.Fail(c, "no problem on show");
  // An answer just given is on show for a moment: wait (up to 5 s of frames) for the next.
  for (int i = 0; i < 300 && !PlayControls::AnswerFor(LabelTextOf(*text), wrong); ++i) {
    r.Frames(1);
    if (!(text = r.Shown("ProblemText"))) return r.Fail(c, "no problem on show");
  }
  std::string shown = LabelTextOf(*text), why;
  // Digits already typed are cleared first.
  std::vector<std::string> w = Words(shown);
  if (w.size() == 5) {
    const std::string& slot = w[4].find('_') != std::string::npos ? w[4] : w[2];
    if (slot.find('_') != std::string::npos && slot.find_first_not_of('_') != std::string::npos) {
      if (!PressKey(r, "C", &why)) return r.Fail(c, "the delete key " + why);
      r.Frames(1);
      if (!(text = r.Shown("ProblemText"))) return r.Fail(c, "no problem on show");
      shown = LabelTextOf(*text);
    }
  }
  auto answer = PlayControls::AnswerFor(shown, wrong);
  if (!answer) return r.Fail(c, "no open problem on show: \"" + shown + "\"");
  for (char d : *answer) {
    if (!PressKey(r, std::string(1, d), &why))
      return r.Fail(c, std::string("keypad key ") + d + " " + why + " (problem \"" + shown + "\")");
    r.Frames(1);
  }
  return true;
}

// "6 × 7 = ": the tables check's question; its answer box is apart.
std::optional<std::string> CheckAnswerFor(const std::string& text, bool wrong) {
  std::vector<std::string> t = Words(text);
  long a = 0, b = 0;
  auto num = [](const std::string& s, long* v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
    return ec == std::errc() && end == s.data() + s.size();
  };
  // Exactly four words, with the cross in its UTF-8 form; AnswerFor expects five words and a plain
  // "x", so neither parser accepts the other's text.
  if (t.size() != 4 || t[1] != "\xC3\x97" || t[3] != "=" || !num(t[0], &a) || !num(t[2], &b)) return std::nullopt;
  // A wrong answer may be one digit longer, 9 becoming 10, as this text has no slots to fill.
  return std::to_string(a * b + (wrong ? 1 : 0));
}

// The tables check: the digits, then the go key.
bool AnswerCheck(ScriptRunner& r, const Command& c, bool wrong) {
  Object* text = r.Shown("ProblemText");
  // Between questions the pause is on show: wait (up to 5 s of frames) for the next one.
  for (int i = 0; i < 300 && !(text && CheckAnswerFor(LabelTextOf(*text), wrong)); ++i) {
    r.Frames(1);
    text = r.Shown("ProblemText");
  }
  if (!text) return r.Fail(c, "no question on show");
  const std::string shown = LabelTextOf(*text);
  auto answer = CheckAnswerFor(shown, wrong);
  if (!answer) return r.Fail(c, "no check question on show: \"" + shown + "\"");
  Object* box = r.Shown("CheckAnswer");
  std::string why;
  if (box && !LabelTextOf(*box).empty()) {
    if (!PressKey(r, "C", &why)) return r.Fail(c, "the delete key " + why);
    r.Frames(1);
  }
  for (char d : *answer + "G") {
    const std::string key = d == 'G' ? "GO" : std::string(1, d);
    if (!PressKey(r, key, &why)) return r.Fail(c, "keypad key " + key + " " + why + " (question \"" + shown + "\")");
    r.Frames(1);
  }
  return true;
}

}  // namespace

Object* PlayControls::KeypadKey(Engine& engine, const std::string& text) {
  Object* panel = engine.Find("CalculatorPanel");
  if (!panel || !panel->activeInHierarchy()) return nullptr;
  const bool digit = text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0]));
  const int value = text == "C" ? CalcKey::kDelete : text == "GO" ? CalcKey::kGo : digit ? text[0] - '0' : -2;
  for (auto& key : panel->children()) {
    const CalcKey* k = key->Get<CalcKey>();
    if (key->Get<Button>() && !key->destroyed() && k && k->KeyActive && k->KeyValue == value) return key.get();
  }
  return nullptr;
}

void PlayControls::AddActions(Actions& actions) {
  for (int d = 0; d <= 9; ++d) {
    std::string name = "digit " + std::to_string(d);
    actions.Register(name, [d](Engine& e) { return One(KeypadKey(e, std::to_string(d))); });
    actions.Bind({KeyName::Digit, d}, name);
  }
  actions.Register("delete", [](Engine& e) { return One(KeypadKey(e, "C")); });
  actions.Bind({KeyName::Backspace}, "delete");
  actions.Bind({KeyName::Delete}, "delete");
  // The tables check's: Enter hands in, even with the ring on a key (typing 5 then Enter is no
  // "5"); between questions it is no hand-in but, with the Next arrangement, goes on.
  actions.Register("go", [](Engine& e) {
    const TablesCheck* check = e.FindComponent<TablesCheck>();
    return check && check->phase != TablesCheck::Phase::Asking ? std::vector<Object*>{} : One(KeypadKey(e, "GO"));
  });
  actions.Bind({KeyName::Enter}, "go");
  actions.PutBeforeRing("go");
  actions.Register("next", [](Engine& e) {
    return e.FindComponent<TablesCheck>() ? One(e.Find("NextButton")) : std::vector<Object*>{};
  });
  actions.Bind({KeyName::Enter}, "next");
  actions.PutBeforeRing("next");
  actions.Register("pause", [](Engine& e) { return One(e.Find("PauseButton")); });
  actions.Bind({KeyName::Escape}, "pause");
}

void PlayControls::AddScriptVerbs(ScriptRunner& runner) {
  // A key of the keyboard, as the window would pass it on: it reaches only what a tap could.
  runner.AddVerb("key", ScriptRunner::Shape::Name, [](ScriptRunner& r, const Command& c) {
    const std::string& k = c.args[0];
    KeyPress press;
    if (k == "Enter") press.key = KeyName::Enter;
    else if (k == "Backspace") press.key = KeyName::Backspace;
    else if (k == "Escape") press.key = KeyName::Escape;
    else if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') press = {KeyName::Digit, k[0] - '0'};
    else return r.Fail(c, "key takes Enter, Backspace, Escape or a digit");
    Actions actions;
    AddActions(actions);
    Animations anims;
    InputRouter router(r.engine(), actions);
    if (!router.KeyDown(press, ShownTree::Build(r.engine(), anims, r.engine().clock().realTime())))
      return r.Fail(c, "the key " + k + " reached nothing");
    r.Frames(1);
    return true;
  });

  // Until a question waits for its answer (the one just answered has gone).
  runner.AddVerb("until-asked", ScriptRunner::Shape::Seconds, [](ScriptRunner& r, const Command& c) {
    auto asked = [&r] {
      Object* text = r.Shown("ProblemText");
      if (!text) return false;
      const std::string shown = LabelTextOf(*text);
      return r.engine().IsSceneLoaded("TablesCheck") ? CheckAnswerFor(shown, false).has_value()
                                                      : AnswerFor(shown, false).has_value();
    };
    if (r.Until(asked, *ScriptRunner::Number(c.args[0]))) return true;
    return r.Fail(c, "no question asked in " + c.args[0] + " s");
  });
  // Until something is read aloud, and then until all of it has been said.
  runner.AddVerb("until-said", ScriptRunner::Shape::Seconds, [](ScriptRunner& r, const Command& c) {
    Engine& e = r.engine();
    auto speaking = [&e] {
      auto* voice = e.FindComponent<ReadAloud>();
      return voice && voice->speaking();
    };
    const double seconds = *ScriptRunner::Number(c.args[0]);
    if (!r.Until(speaking, seconds)) return r.Fail(c, "nothing read aloud in " + c.args[0] + " s");
    if (!r.Until([&] { return !speaking(); }, seconds))
      return r.Fail(c, "still reading aloud after " + c.args[0] + " s");
    return true;
  });
  runner.AddVerb("solve", ScriptRunner::Shape::Word,
                 [](ScriptRunner& r, const Command& c) { return Answer(r, c, !c.args.empty()); }, "wrong");
  // Extra lives come at random, so how many wrong answers end a level is not known
  // beforehand: answer wrong whenever a problem is open until NAME shows.
  runner.AddVerb("solve-wrong-until", ScriptRunner::Shape::NameSeconds, [](ScriptRunner& r, const Command& c) {
    const std::string& name = c.args[0];
    double deadline = r.host().RealSeconds() + *ScriptRunner::Number(c.args[1]);
    int given = 0;
    while (!r.Shown(name)) {
      if (r.host().RealSeconds() > deadline || r.host().QuitRequested())
        return r.Fail(c, name + " not shown after " + c.args[1] + " s and " + std::to_string(given) +
                             " wrong answers; main scene " + r.engine().MainScene());
      Object* text = r.Shown("ProblemText");
      if (text && AnswerFor(LabelTextOf(*text), true)) {
        if (!Answer(r, c, true)) return false;
        ++given;
      } else {
        r.host().StepFrame();
      }
    }
    r.out() << "script line " << c.line << ": " << given << " wrong answers until " << name << "\n";
    // One frame more, as until-shown.
    r.host().StepFrame();
    return true;
  });
}

std::optional<std::string> PlayControls::AnswerFor(const std::string& text, bool wrong) {
  std::vector<std::string> t = Words(text);
  if (t.size() != 5 || t[3] != "=") return std::nullopt;
  auto slot = [](const std::string& s) { return s.find('_') != std::string::npos; };
  auto num = [](const std::string& s, long* v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
    return ec == std::errc() && end == s.data() + s.size();
  };
  long a = 0, b = 0, answer = 0;
  size_t width = 0;
  const std::string& op = t[1];
  const bool times = op == "x" || op == "\xC3\x97";
  if (times && slot(t[4]) && num(t[0], &a) && num(t[2], &b)) {
    answer = a * b;
    width = t[4].size();
  } else if (times && slot(t[2]) && num(t[0], &a) && num(t[4], &b) && a != 0) {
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
    if (std::to_string(other).size() != width) other = answer - 1;
    if (other < 0 || std::to_string(other).size() != width) return std::nullopt;
    answer = other;
  }
  std::string digits = std::to_string(answer);
  if (digits.size() != width) return std::nullopt;
  return digits;
}

}  // namespace brontix
