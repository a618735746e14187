#pragma once
// A pressable control: press handlers run when it is tapped while shown and pressable.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace brontix {

class Button : public Copyable<Button> {
 public:
  void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  void RemoveAllListeners() { onClick.clear(); }
  // Presses it as a tap would; false (and nothing happens) when hidden or not pressable.
  bool Press();
  std::vector<std::function<void()>> onClick;
  bool interactable = true;
  // What a screen reader calls it when it shows no words of its own (an icon), as shown.
  std::string accessName;
};

// Pointer press and release on a control (for press-and-hold buttons). Enter or Space held
// while the control has the focus ring holds it too.
class PointerEvents : public Copyable<PointerEvents> {
 public:
  std::vector<std::function<void()>> onDown;
  std::vector<std::function<void()>> onUp;
  // How far a hold may fill before it waits: a switch cannot be held, so its first choice
  // fills only part way and a second choice lets it go on (see InputRouter).
  float holdLimit = 1;
  // What a screen reader calls it, as shown (how to hold it by keys).
  std::string accessName;
  void Down();
  void Up();
};

}  // namespace brontix
