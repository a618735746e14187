#pragma once
// Pointer, touch and keyboard input turned into the engine's control events. A tap goes to the
// topmost tap target under it (an image that takes taps, a text input or a button, searched
// back to front through the shown tree; a canvas group that lets taps through hides its
// objects); the control that handles it is that object or its nearest ancestor with a button,
// press/release handlers or a text input. A button is pressed when the pointer is released
// over the same control it went down on, as on a phone.
//
// Keys reach only what a tap could reach (or would, on a keypad hidden for a child who types). Tab and Shift+Tab move a focus ring over the
// pressable controls a tap could reach, in reading order (so a dialog keeps the ring inside
// it); an arrow moves it to the nearest control that way; Enter or Space presses the control
// in the ring. Other keys run the game's actions (see Actions). A tap hides the ring again;
// while the keyboard is in use (a key since the last tap), a new screen or a dialog loaded on
// top shows the ring at once on its first control.
//
// A press-and-hold control (PointerEvents, no button) in the ring is held while Enter or Space
// is down, and let go as the key comes up, the ring moves, a tap comes or the window loses the
// keys: a tap of the key only starts a hold that drains back.
//
// With switch play on (UiState's scanSeconds), Space and a tap anywhere are the switch: see
// SwitchScan. A switch cannot be held, so choosing a press-and-hold control fills it part way
// (kSwitchHold) and it waits there; choosing it again once the scan has come round to it lets
// the hold go on to the end. Any other choice, or the scan passing it by, lets it go. Other
// keys go on working as they do.
#include <string>
#include <vector>

#include "interface/Actions.h"
#include "interface/ShownTree.h"
#include "interface/SwitchScan.h"
#include "interface/UiState.h"
#include "platform/Ref.h"

namespace brontix {

class Engine;
class Object;
class PointerEvents;
class TextInput;

class InputRouter {
 public:
  InputRouter(Engine& engine, Actions& actions) : engine_(engine), actions_(actions) {}

  void PointerDown(Vec2 design, const std::vector<ShownItem>& items);
  void PointerUp(Vec2 design, const std::vector<ShownItem>& items);
  // Text typed (UTF-8) into the focused text input. With none focused, an input in the ring, or
  // else one that takes all typing and that a tap could reach, takes the letters (and the ring
  // with them); otherwise nothing.
  void TypeText(const std::string& utf8, const std::vector<ShownItem>& items);
  // The one input a tap could reach that takes all typing, or null.
  static Object* LoneTextInput(const std::vector<ShownItem>& items, Vec2 canvas = UiState::kDesignCanvas);
  // Whether typed text would reach an input now.
  bool WantsText(const std::vector<ShownItem>& items) const;
  // A key went down on the screen shown as items; true when something took it.
  bool KeyDown(KeyPress key, const std::vector<ShownItem>& items);
  // A key came up: lets go of what Enter or Space holds.
  void KeyUp(KeyPress key);
  // The window lost the keys (no key-up will come): lets go of anything held by keys.
  void KeysLost();
  // How far a switch's first choice fills a hold.
  static constexpr float kSwitchHold = 0.6f;

  // The focused text input, or null.
  TextInput* focused() const;
  void Unfocus();
  // The control in the focus ring while the ring is on show, or null. A control covered by a
  // toast or dialog keeps the ring (drawn again once uncovered); one gone (a dialog closed) hands
  // it back to the control last pressed from the ring that is still there.
  Object* ring() const;
  // Called each frame and before each key, so the ring follows what was covered, closed or newly
  // loaded.
  void Settle(const std::vector<ShownItem>& items);
  // What the switch's scan has in its ring now (a control, or a row of the keypad), or none.
  std::vector<Object*> ScanRing(const std::vector<ShownItem>& items);

  // The topmost tap target at the design point, or null; byKey: also what takes only keys.
  static Object* HitTarget(Vec2 design, const std::vector<ShownItem>& items, bool byKey = false);
  // The control a tap on the target reaches: the target or its nearest handling ancestor.
  static Object* Handler(Object* target);
  // True when a tap at the middle of the object as drawn would reach it; byKey: the same for a
  // key, which also reaches controls that take only keys.
  static bool Reachable(const Object* o, const std::vector<ShownItem>& items, bool byKey = false);
  // The pressable buttons and text inputs a tap could reach all over and that can be seen, in
  // reading order: rows from the top, each from the left; what floats over every screen last.
  static std::vector<Object*> Focusable(const std::vector<ShownItem>& items, Vec2 canvas = UiState::kDesignCanvas);
  // True when taps all over the item (its middle and near its corners) would reach it.
  static bool Uncovered(const ShownItem& item, const std::vector<ShownItem>& items);
  // The control of order nearest to from in an arrow's direction, or null at the edge.
  static Object* Nearest(Object* from, KeyName key, const std::vector<Object*>& order,
                         const std::vector<ShownItem>& items);
  // Below this opacity a control is not seen.
  static constexpr float kUnseenAlpha = 0.05f;

 private:
  // The switch pressed: starts the scan or chooses what it has in the ring.
  void SwitchPress(const std::vector<ShownItem>& items);
  // Follows the player's choice of switch play.
  SwitchScan& Scan();
  void Focus(Object* o);
  void MoveRing(KeyPress key, const std::vector<ShownItem>& items);
  bool PressRing(const std::vector<ShownItem>& items);
  bool RunActions(KeyPress key, const std::vector<ShownItem>& items, bool beforeRingOnly);
  // Notes a scene newly loaded on top (not one a dialog closing goes back to).
  void NoteScreens();
  void KeyboardUsed();
  // A control to hand the ring back to when what covers it closes.
  void Remember(Object* opener);
  // Notes a scene newly loaded on top, and rings its first control once it can be reached.
  void RingNewScreen(const std::vector<ShownItem>& items);
  // A press-and-hold control: one with press and release handlers and no button.
  static PointerEvents* HoldOf(Object* o);
  void LetGoHeld();
  void LetGoArmed();
  // Lets go of a switch's hold once the scan has come round to it and gone by.
  void FollowArmed(const std::vector<ShownItem>& items);
  Engine& engine_;
  Actions& actions_;
  Ref<Object> down_;   // the control the pointer went down on
  Ref<Object> focus_;  // the focused text input's object
  Ref<Object> ring_;   // the control in the focus ring
  bool ringShown_ = false;
  std::vector<Ref<Object>> opened_;  // controls pressed from the ring, latest last
  bool keyboard_ = false;             // a key came since the last tap
  std::vector<Ref<Object>> screens_;  // a root of each scene seen on top, so one closing back is no new one
  Ref<Object> newScreen_;             // a root of the scene whose first control waits for the ring
  SwitchScan scan_;
  Ref<Object> held_;          // held by Enter or Space
  KeyName heldBy_ = KeyName::Enter;
  Ref<Object> armed_;         // filled part way by the switch, waiting for a second choice
  double armedAt_ = 0;
  bool armedSeenAgain_ = false;  // the scan came round to it again
};

// The text of an object's own label, or of the first label under it (shown or not).
std::string LabelTextOf(const Object& o);
// True when the object's own label, or a shown label under it, reads exactly text.
bool ShowsLabel(const Object& o, const std::string& text);

}  // namespace brontix
