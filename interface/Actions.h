#pragma once
// The actions a game declares for keys (the keypad's digits, delete, pause, close), so that a
// front end only says which key went down. An action names the controls it would press; the
// input router presses the topmost of them that a tap could reach, so a key works exactly
// where a finger would. A key may be bound to several actions: the first that reaches a
// control takes it.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brontix {

class Engine;
class Object;

// A key as front ends report it; digits carry their number.
// Status asks what the lives and the time left are (said for a screen reader).
enum class KeyName { Digit, Backspace, Delete, Escape, Enter, Space, Tab, Left, Right, Up, Down, Status };

struct KeyPress {
  KeyName key = KeyName::Enter;
  int digit = 0;       // 0..9 for KeyName::Digit
  bool shift = false;  // Shift held (Shift+Tab goes back)
};

class Actions {
 public:
  // The controls an action would press right now (shown or not); the router picks.
  using Targets = std::function<std::vector<Object*>(Engine&)>;

  // Declares (or replaces) an action.
  void Register(const std::string& name, Targets targets);
  // Binds a key to an action, after the actions it is already bound to.
  void Bind(KeyPress key, const std::string& action);
  // Makes an action take its key before the focus ring does (the check's Enter hands in,
  // whichever key the ring is on).
  void PutBeforeRing(const std::string& name) { beforeRing_.insert(name); }
  bool BeforeRing(const std::string& name) const { return beforeRing_.count(name) > 0; }
  bool Has(const std::string& name) const { return actions_.count(name) > 0; }
  // The actions a key is bound to, in order.
  std::vector<std::string> BoundTo(KeyPress key) const;
  // The controls of an action now; none for an unknown action.
  std::vector<Object*> TargetsOf(const std::string& name, Engine& e) const;

 private:
  static int Code(KeyPress k) { return static_cast<int>(k.key) * 16 + (k.key == KeyName::Digit ? k.digit : 0); }
  std::map<std::string, Targets> actions_;
  std::map<int, std::vector<std::string>> bindings_;
  std::set<std::string> beforeRing_;
};

}  // namespace brontix
