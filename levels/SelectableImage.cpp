/*
 * Shows one look-table entry on a tile and lets the player choose it. Start keeps the tile's image
 * and ties its buttons to Click; Refresh copies the picture and name of entry Index onto the tile.
 * The tiles share no group object: they find one another by tag, so a choice clears only shown
 * tiles. Set Index before Start, which preselects entry 0, and before Refresh.
 */
#include "levels/SelectableImage.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace brontix {

namespace {
void Show(Object& tile, const std::string& picture, const std::string& name) {
  if (Object* o = tile.FindChild("Image"))
    if (Image* img = o->Get<Image>()) img->picture = picture;
  if (Object* o = tile.FindChild("Text"))
    if (Label* l = o->Get<Label>()) l->text = name;
}
}  // namespace

void SelectableImage::Start() {
  Frame = owner().Get<Image>();
  if (Index == 0) State = 1;
  if (State == 1 && Frame) Frame->color = SelectedColor;
  for (Button* b : owner().GetInChildren<Button>(true)) b->AddListener([this] { Click(); });
}

void SelectableImage::Refresh(const std::string& a) {
  GameManager* gm = GameManager::Instance(engine());
  if (!gm) return;
  if (a == "THEME") {
    Theme t = gm->GetTheme(Index);
    Show(owner(), t.Background, gm->Translate(t.Name));
  } else if (a == "KEY") {
    Key k = gm->GetKey(Index);
    Show(owner(), k.Background, gm->Translate(k.Name));
  } else if (a == "CALC") {
    Calc c = gm->GetCalc(Index);
    Show(owner(), c.Background, gm->Translate(c.Name));
    if (Object* o = owner().FindDescendant("DisplayText"))
      if (Label* l = o->Get<Label>()) {
        l->text = "1234";
        l->font = c.ProblemFont;
        l->color = c.ProblemColor;
      }
  }
}

void SelectableImage::Init() {
  for (Object* o : engine().FindShownWithTag(kTag)) {
    if (Image* img = o->Get<Image>()) img->color = kIdleFrame;
    if (auto* tile = o->Get<SelectableImage>()) tile->State = 0;
  }
}

void SelectableImage::Click() {
  // This normally clears the tapped tile too, so tapping the selected tile selects it again. State
  // is still non-zero below only if the tag search missed this tile.
  Init();
  if (State != 0) {
    if (Frame) Frame->color = kIdleFrame;
    State = 0;
  } else {
    if (Frame) Frame->color = SelectedColor;
    State = 1;
  }
}

}  // namespace brontix
