#pragma once
// The Access page of the settings dialog: a row a setting, remembered for the signed-in
// player on this device and applied at once. A button's caption says its state; a tap moves
// it to the next choice. Lit when it differs from the game's usual way.
#include <array>
#include <string>

#include "core/AccessArrangements.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class AccessSettings : public Behaviour {
 public:
  struct Row {
    const char* object;
    const char* caption;
    const char* hint;
    std::string (*value)(const AccessArrangements&);
    void (*next)(AccessArrangements&);
  };
  static const std::array<Row, 11>& Rows();

  // The settings' one toggle look: on lit with white words, off pale with dark words.
  Color onColor{0.30f, 0.69f, 0.31f, 1};   // design
  Color offColor{0.86f, 0.9f, 0.95f, 1};   // design
  Color onInk{1, 1, 1, 1};
  Color offInk{0.12f, 0.14f, 0.20f, 1};

  AccessArrangements current;

  void Start() override;
  // Follows settings that change while the page is open (the teacher's, arriving at sign-in).
  void Update() override;
  void Toggle(size_t which);
  void Refresh();
  void Close();
};

}  // namespace brontix
