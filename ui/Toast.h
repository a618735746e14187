#pragma once
// The toast panel: shows the game state's toast queue one toast at a time, sliding each in,
// holding it for its seconds and sliding it out, with a like or replay button by its mode.
// Tapping the panel dismisses the toast early. It lives on a kept object for the whole run,
// so its routines (the display loop and the like request) outlast scene changes.
//
// Where it shows is the screen's to say: the topmost loaded screen holding an object named
// "ToastSpot" gets the panel on that rectangle (clear of its title and controls); a screen
// holding "NoToastRoom" (a board that fills the window) keeps toasts waiting until it goes.
// Elsewhere the panel takes its default place at the top. Wherever it would go, a toast
// never lies over a control of a screen or dialog: over one it waits (and one on show leaves
// when a dialog opens under it).
//
// One display loop at a time: taps that come while an interruption is under way are
// ignored, and only a toast that was actually put on show is ever taken off the queue.
#include <string>
#include <vector>

#include "core/Records.h"
#include "core/ToastHost.h"
#include "platform/Behaviour.h"
#include "platform/Vec.h"

namespace brontix {

class Animator;
class Image;
class Label;
class Object;
class SoundSource;

class Toast : public Copyable<Toast, Behaviour>, public ToastHost {
 public:
  // ---- Design ----
  std::vector<std::string> Animations{"toast/slide_in", "toast/slide_out"};
  // Entry 1 is the like button before it is pressed, entry 2 after; entry 0 is not used.
  std::vector<std::string> ButtonSprites{"", "art/ui/heart_empty", "art/ui/heart_full"};
  Vec2 shownPosition{0, -60};    // the panel's anchored position when slid in
  Vec2 hiddenPosition{0, 400};   // above the top edge
  float slideSeconds = 0.5f;
  Vec2 defaultSize{1700, 250};  // a finger high, its buttons too
  Vec2 defaultShown{0, -60};
  Vec2 defaultHidden{0, 400};
  static constexpr const char* kSpotName = "ToastSpot";
  static constexpr const char* kNoRoomName = "NoToastRoom";

  // ---- State ----
  Animator* Anim = nullptr;           // on "Panel"
  Object* ActionButtonLike = nullptr;
  Object* ActionButtonReplay = nullptr;
  RoutineHandle Running;              // the display loop
  bool interrupting = false;          // an interruption is under way
  bool onShow = false;                // the queue's first entry has been put on show

  // The queue (on the game state).
  std::vector<ToastEvent>& Events();

  void Start() override;
  void Update() override;

  // Appends a toast to the queue; the display loop shows it.
  void SetUpToast(const std::string& text, int delay, int action);
  void Dismiss() { Interrupt("EXIT"); }
  void Like() { Interrupt("LIKE"); }
  void Replay() { Interrupt("RETRY"); }

  Routine DisplayToast();
  Routine DoInterrupt(std::string action);
  Routine LikeThis();

  void StopLoop() override {
    Running.Stop();
    onShow = false;
  }
  void SlideOut() override;
  void StartLoop() override;
  bool Showing() const override { return onShow; }
  // Sets the panel's size and its shown and hidden places for the screens now loaded; false
  // when a screen there has no room for a toast.
  bool PlaceForScreen();
  // The first control of the loaded screens (not a list's row, not a backing as wide as the
  // canvas) that the panel would lie over at its shown place; null when it is clear.
  Object* CoveredControl() const;

 private:
  void Interrupt(const std::string& action);
  void RemoveShown();
  Object* panel_ = nullptr;
  Label* text_ = nullptr;
  std::string placedFor_;  // the main scene when it was last placed
  std::vector<ToastEvent> orphanQueue_;  // only when no game state exists
};

}  // namespace brontix
