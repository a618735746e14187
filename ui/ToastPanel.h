#pragma once
// The design of the toast panel: the template the game state copies at start-up.
#include <memory>

namespace brontix {

class Engine;
class Object;

// "Toast" (the Toast behaviour and its sound) holding "Panel" (picture, dismiss button,
// animation player) with "ToastText", "ActionLike" and "ActionReplay" under it.
std::shared_ptr<Object> BuildToastTemplate(Engine& engine);

// Makes the first scene give the game state this template (call after RegisterFirstScene).
void RegisterToastPanel(Engine& engine);

}  // namespace brontix
