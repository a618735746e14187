#pragma once
// A level-editor picture tile standing for an entry of a look table (themes, calculator
// skins, key skins). Tapping a tile leaves it the only selected one among the shown tiles.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class Image;

class SelectableImage : public Copyable<SelectableImage, Behaviour> {
 public:
  static constexpr const char* kTag = "SelectableImage";
  // An unchosen tile's frame: a soft slate, dark enough for its white name, not a black box.
  static constexpr Color kIdleFrame{0.36f, 0.42f, 0.52f, 1};

  void Start() override;
  // Fills the tile from the table named "THEME", "CALC" or "KEY"; any other word does nothing.
  void Refresh(const std::string& a);
  void SetIndex(int i) { Index = i; }
  void Click();
  // Clears every shown tile.
  void Init();
  void ResetState() { State = 0; }

  int Index = 0;
  int State = 0;
  Color SelectedColor;        // design value
  Image* Frame = nullptr;     // the tile's own image, taken at start
};

}  // namespace brontix
