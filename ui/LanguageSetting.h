#pragma once
// The settings dialog's language: the device's catalogues in a row, each named in itself
// (English, Cymraeg, ...), stepped with the arrows; the choice shows at once and is kept for
// this device.
#include <string>

#include "platform/Behaviour.h"

namespace brontix {

class Object;

class LanguageSetting : public Behaviour {
 public:
  void Start() override;
  // Moves by steps along the languages (wrapping round) and shows the game in the one reached.
  void Change(int by);
  void Refresh();
};

// The row: caption, the arrows and the language's name, at top on the card.
void BuildLanguageSetting(Engine& e, Object* card, float top);

}  // namespace brontix
