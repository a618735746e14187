#pragma once
// The play screen's keys and script verbs: the keypad's digits and delete key and the pause
// button as actions; `solve`, `solve wrong` and `solve-wrong-until NAME SECONDS`, which type
// the right (or a wrong) answer to the problem on show on the keypad; `until-asked SECONDS`,
// which waits for a question to answer; `until-said SECONDS`, which waits for something to be
// read aloud and then for it all to be said.
#include <optional>
#include <string>

namespace brontix {

class Actions;
class Engine;
class Object;
class ScriptRunner;

class PlayControls {
 public:
  static void AddActions(Actions& actions);
  static void AddScriptVerbs(ScriptRunner& runner);

  // The shown, revealed keypad key ("CalculatorPanel") typing text ("0".."9", "C" the delete
  // key, "GO" the check's hand-in key, whatever language its label is in), or null.
  static Object* KeypadKey(Engine& engine, const std::string& text);
  // The answer typed by `solve` (or `solve wrong`) for the problem text on show, as digits;
  // nothing when the text is no problem with open slots.
  static std::optional<std::string> AnswerFor(const std::string& problemText, bool wrong);
};

}  // namespace brontix
