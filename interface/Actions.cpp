/*
 * Key codes lead to action names, and names to functions that find the controls anew on each call.
 */
#include "interface/Actions.h"

namespace brontix {

void Actions::Register(const std::string& name, Targets targets) { actions_[name] = std::move(targets); }

// Shift is not part of the code, so Tab and Shift+Tab share bindings. Digit 7 gives 0 * 16 + 7 =
// 7, Backspace 16.
void Actions::Bind(KeyPress key, const std::string& action) { bindings_[Code(key)].push_back(action); }

std::vector<std::string> Actions::BoundTo(KeyPress key) const {
  auto it = bindings_.find(Code(key));
  return it == bindings_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<Object*> Actions::TargetsOf(const std::string& name, Engine& e) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? std::vector<Object*>{} : it->second(e);
}

}  // namespace brontix
