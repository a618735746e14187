#pragma once
// Runs a play script: one command a line, "#" starts a comment. The whole script is checked
// before the first command runs. Commands (see the README for the full list):
//   wait SECONDS | frames N | until-scene NAME SECONDS | until-shown NAME SECONDS
//   press NAME | press-label TEXT | hold NAME SECONDS | type NAME TEXT | network on|off
//   solve | solve wrong | solve-wrong-until NAME SECONDS | expect NAME TEXT | expect-shown NAME | expect-hidden NAME
//   expect-scene NAME | screenshot FILE | dump | print TEXT
// Every press, type and keypad key is followed by one frame, as a real tap would be.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace brontix {

class ScriptHost;
class Engine;

class ScriptRunner {
 public:
  struct Command {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // the rest of the line, split as the verb wants
  };

  // Reads a script; nothing (and *error with the line) when a command is unknown or malformed.
  static std::optional<std::vector<Command>> Parse(const std::string& text, std::string* error);

  ScriptRunner(ScriptHost& host, std::ostream& out, std::ostream& err)
      : host_(host), out_(out), err_(err) {}
  // Runs the commands in order; 0 when all pass, 1 at the first failure (said on err).
  int Run(const std::vector<Command>& commands);

  // The shown tree: names, tags and label texts, indented.
  static void Dump(const Engine& e, std::ostream& out);
  // The answer typed by `solve` (or `solve wrong`) for the problem text on show, as digits;
  // nothing when the text is no problem with open slots.
  static std::optional<std::string> AnswerFor(const std::string& problemText, bool wrong);

 private:
  bool Do(const Command& c);
  bool Fail(const Command& c, const std::string& why);
  // Types the right (or a wrong) answer to the next open problem, clearing digits typed.
  bool Answer(const Command& c, bool wrong);
  void Frames(long n);
  ScriptHost& host_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace brontix
