#pragma once
// What a front end talks to: it asks for the frame to draw, and hands over taps (in canvas
// units) and keys. The presenter keeps what the player last saw, so that a tap or a key acts
// on the screen as drawn, and draws the keyboard's focus ring on top.
#include <functional>
#include <string>
#include <vector>

#include "interface/Actions.h"
#include "interface/Animations.h"
#include "interface/DrawCommand.h"
#include "interface/DrawLook.h"
#include "interface/InputRouter.h"
#include "interface/ShownTree.h"

namespace brontix {

class Engine;

class Presenter {
 public:
  static constexpr Color kRing{1.0f, 0.72f, 0.0f, 1};      // the focus ring, bright amber
  static constexpr Color kRingEdge{0.08f, 0.1f, 0.2f, 1};  // its dark edge, seen on light art
  static constexpr float kRingWidth = 14;                  // canvas units
  static constexpr float kWheelStep = 120;                 // canvas units a wheel notch scrolls

  explicit Presenter(Engine& engine) : engine_(engine), input_(engine, actions_) {}
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // The frame to draw now (`now`: unscaled seconds); what it shows is what taps and keys reach.
  DrawFrame Frame(PictureSizes& sizes, double now);
  // The same for a picture taken off-screen: it leaves what taps and keys reach as it was.
  DrawFrame Snapshot(PictureSizes& sizes, double now);
  // What the player sees now, without drawing: the frame last drawn, or (before any, or for a
  // program that draws nothing) the tree as it stands with animations at rest.
  const std::vector<ShownItem>& Shown(double now);
  // What the last Frame showed.
  const std::vector<ShownItem>& drawn() const { return drawn_; }

  void PointerDown(Vec2 canvas) { input_.PointerDown(canvas, Seen()); }
  void PointerUp(Vec2 canvas) { input_.PointerUp(canvas, Seen()); }
  void TypeText(const std::string& utf8) { input_.TypeText(utf8, Seen()); }
  // Whether typed text would reach an input now: the keyboard's text is wanted.
  bool WantsText() { return input_.WantsText(Seen()); }
  // A mouse wheel turned over a point: notches up (positive) scroll the list under it back up.
  void Wheel(Vec2 canvas, int notches);
  bool KeyDown(KeyPress key) { return input_.KeyDown(key, Seen()); }
  void KeyUp(KeyPress key) { input_.KeyUp(key); }
  void KeysLost() { input_.KeysLost(); }

  // A front end that skips drawing steps where nothing changes marks the last frame stale;
  // whatever then asks what the player sees (a tap, a key, a script) has it drawn first.
  void MarkStale() { stale_ = true; }
  void SetRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }

  // Asked before each frame: how the player wants texts and buttons drawn.
  void SetLook(std::function<DrawLook()> look) { look_ = std::move(look); }

  Engine& engine() { return engine_; }
  Actions& actions() { return actions_; }
  InputRouter& input() { return input_; }
  Animations& animations() { return animations_; }

 private:
  const std::vector<ShownItem>& Seen();
  // Not const: the switch's scan works out its ring as it is drawn.
  DrawFrame Commands(const std::vector<ShownItem>& items, PictureSizes& sizes, double now, const DrawLook& look);

  Engine& engine_;
  Actions actions_;
  InputRouter input_;
  Animations animations_;
  std::vector<ShownItem> drawn_;
  std::vector<ShownItem> peeked_;
  bool framed_ = false;
  bool stale_ = false;
  std::function<void()> refresh_;
  std::function<DrawLook()> look_;
};

}  // namespace brontix
