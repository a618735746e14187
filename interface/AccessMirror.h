#pragma once
// What a screen reader is told of the screen, for a front end that can tell one (the browser's
// off-screen mirror): the controls a tap could reach with their names and roles in reading
// order, the one in the focus ring (or the switch's scan), a dialog on show and its title.
// What the game announces (a question, right or wrong) goes through UiState::Announce.
#include <string>
#include <vector>

#include "interface/ShownTree.h"
#include "platform/Vec.h"

namespace brontix {

class Engine;
class Object;

struct MirrorControl {
  std::string name;  // the name it was given, else what it says, else what its object is called
  std::string role;  // "button" or "textbox"
  friend bool operator==(const MirrorControl&, const MirrorControl&) = default;
};

struct MirrorScreen {
  std::vector<MirrorControl> controls;
  int focused = -1;    // index into controls; -1: none
  bool dialog = false;  // the controls sit on a dialog over the screen
  std::string title;    // the dialog's title (a front end names what has none)
  friend bool operator==(const MirrorScreen&, const MirrorScreen&) = default;

  // {"controls":[{"name":..,"role":..}],"focused":n,"dialog":true,"title":..}
  std::string Json() const;
};

class AccessMirror {
 public:
  static MirrorScreen Build(const Engine& e, const std::vector<ShownItem>& items, const std::vector<Object*>& ringed,
                            Vec2 canvas);
  // "PauseButton" -> "Pause", "CloseSettingButton" -> "Close setting".
  static std::string Humanise(const std::string& objectName);
};

}  // namespace brontix
