#pragma once
// The interface's own state of one running game, kept beside its engine: the design canvas
// the scenes are laid out on and the player's choice to silence all sound.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Vec.h"

namespace brontix {

class Engine;

struct UiState {
  static constexpr Vec2 kDesignCanvas{2732, 2048};
  Vec2 canvasSize = kDesignCanvas;
  // All sound paused (the mute button).
  bool audioPaused = false;
  // The language shown ("en", "ur", ...), kept here by the game for the front ends: voices
  // follow it, and one read right to left turns marked rows, text alignment and arrows.
  std::string language = "en";
  // Switch play: the scan's seconds a stop (1 to 3); 0 is off.
  double scanSeconds = 0;
  // What the game says for a screen reader (a question, right or wrong), oldest first, until
  // a front end that tells one takes it; a front end that does not may leave it.
  std::vector<std::string> announced;
  // The player asked what their lives and time are (a key); the game answers with Announce.
  bool statusAsked = false;

  static void Announce(Engine& e, std::string text);
  // Says what the named labels show now, a line each (a page a child cannot see appeared).
  static void AnnounceShown(Engine& e, std::initializer_list<const char*> labels);

  static UiState& Of(Engine& e);
  // The canvas of the engine, the design canvas when nothing set another.
  static Vec2 CanvasOf(const Engine& e);
  // The engine's language; English when nothing said otherwise.
  static std::string LanguageOf(const Engine& e);
  // Whether the engine's language reads right to left.
  static bool RightToLeft(const Engine& e);
};

}  // namespace brontix
