#pragma once
// The play screen's pause button (Click: freeze the level and open the pause menu) and the
// sound switch (Mute). On an object named "MuteButton" its own button mutes; on any other
// it pauses.
#include <array>
#include <string>

#include "platform/Behaviour.h"

namespace brontix {

class SettingsButton : public Behaviour {
 public:
  std::array<std::string, 2> MuteSprites = {"art/ui/icon_sound_on", "art/ui/icon_sound_off"};  // design

  void Start() override;
  void Click();
  void Mute();

 private:
  void ShowMuteState();
};

}  // namespace brontix
