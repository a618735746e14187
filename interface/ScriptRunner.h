#pragma once
// Runs a play script: one command a line, "#" starts a comment. The whole script is checked
// before the first command runs. Verbs come from a table: the runner's own (see the README for
// the full list)
//   wait SECONDS | frames N | until-scene NAME SECONDS | until-shown NAME SECONDS
//   press NAME | press-label TEXT | hold NAME SECONDS | type NAME TEXT | scroll NAME DY
//   drag NAME DX | tap-secondary
//   network on|off | expect NAME TEXT | expect-shown NAME | expect-hidden NAME
//   expect-scene NAME | screenshot FILE | dump | print TEXT | heard
// and those a game adds with AddVerb (the rules of its play). Every press, type and scroll is
// followed by one frame, as a real tap would be. A press reaches only a button a tap could
// reach: it waits a moment for a loading overlay or a toast to go, and refuses a button
// still covered (by a dialog, say) after that.
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brontix {

class Engine;
class Object;
class ScriptHost;

class ScriptRunner {
 public:
  // Waits and frame counts beyond what a frame counter holds well (about 300 years of play)
  // are refused as mistakes rather than overflowing.
  static constexpr double kMaxSeconds = 1e10;
  // Frames a press waits for what covers its button to go (5 s).
  static constexpr int kCoverWait = 300;
  // A drag's finger moves for half a second; it is a touch of its own id.
  static constexpr int kDragFrames = 30;
  static constexpr long kScriptFinger = 1;

  struct Command {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // the rest of the line, split as the verb wants
  };
  // How a verb's arguments are read: names are single words, TEXT is the rest of the line;
  // Word is nothing or the one word the verb was added with.
  enum class Shape { None, Name, Seconds, Count, NameSeconds, NameNumber, NameText, NameSecondsText, Text, OnOff, Word };
  // Runs a command; false when it failed (after saying why with Fail).
  using Handler = std::function<bool(ScriptRunner&, const Command&)>;

  // With the runner's own verbs.
  ScriptRunner(ScriptHost& host, std::ostream& out, std::ostream& err);
  // Adds (or replaces) a verb.
  void AddVerb(const std::string& verb, Shape shape, Handler handler, std::string word = "");

  // Reads a script; nothing (and *error with the line) when a command is unknown or malformed.
  std::optional<std::vector<Command>> Parse(const std::string& text, std::string* error) const;
  // Runs the commands in order; 0 when all pass, 1 at the first failure (said on err).
  int Run(const std::vector<Command>& commands);

  // ---- For verbs ----
  ScriptHost& host() { return host_; }
  Engine& engine();
  std::ostream& out() { return out_; }
  // Says why the command failed; returns false.
  bool Fail(const Command& c, const std::string& why);
  // Steps n frames, fewer when the player quits.
  void Frames(long n);
  // Steps frames until the condition holds (true) or `seconds` of real time pass (false).
  bool Until(const std::function<bool()>& condition, double seconds);
  // The shown object of that name, or null.
  Object* Shown(const std::string& name);
  // True when a tap at the object's middle would reach it on the screen as the player sees it;
  // else *cover names what is in the way.
  bool Reachable(const Object& o, std::string* cover = nullptr);

  // The shown tree: names, tags and label texts, indented.
  static void Dump(const Engine& e, std::ostream& out);
  // A number read the way scripts write them (nothing for junk, negatives and infinities).
  static std::optional<double> Number(const std::string& s);

 private:
  struct Verb {
    Shape shape;
    Handler handler;
    std::string word;
  };
  void AddOwnVerbs();
  ScriptHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  std::map<std::string, Verb> verbs_;
};

}  // namespace brontix
