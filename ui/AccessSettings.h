#pragma once
// The access arrangements part of the settings dialog: six switches for the tables check,
// remembered for the signed-in player on this device. A button's caption says its state.
#include <array>

#include "platform/Catalogue.h"
#include "core/AccessArrangements.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class AccessSettings : public Behaviour {
 public:
  struct Switch {
    const char* object;
    const char* caption;
    bool AccessArrangements::*field;
  };
  static constexpr std::array<Switch, 6> kSwitches{{
      {"AccessAudio", N_("Read aloud"), &AccessArrangements::audio},
      {"AccessTimeAlert", N_("Time alert"), &AccessArrangements::timeAlert},
      {"AccessNextButton", N_("Next button"), &AccessArrangements::nextButton},
      {"AccessLargeText", N_("Big, bold text"), &AccessArrangements::largeText},
      {"AccessKeyboardOnly", N_("Keyboard only"), &AccessArrangements::keyboardOnly},
      {"AccessCalmMotion", N_("Calm motion"), &AccessArrangements::calmMotion},
  }};

  // The settings' one toggle look: on lit with white words, off pale with dark words.
  Color onColor{0.30f, 0.69f, 0.31f, 1};   // design
  Color offColor{0.86f, 0.9f, 0.95f, 1};   // design
  Color onInk{1, 1, 1, 1};
  Color offInk{0.12f, 0.14f, 0.20f, 1};

  AccessArrangements current;

  void Start() override;
  void Toggle(size_t which);
  void Refresh();
};

}  // namespace brontix
