#include "levels/LevelRow.h"

#include <string>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace brontix {

namespace {
Label* PanelLabel(Object& row, const char* name) {
  Object* panel = row.FindChild("Panel");
  Object* o = panel ? panel->FindChild(name) : nullptr;
  return o ? o->Get<Label>() : nullptr;
}
}  // namespace

void LevelRow::PopulateRow(const Level& b, bool Official) {
  // Wired here, not at Start, so a row answers a tap from the frame it first shows.
  if (!wired_)
    if (Button* button = owner().Get<Button>()) {
      button->AddListener([this] { Click(); });
      wired_ = true;
    }
  isOfficial = Official;
  if (!Official) {
    if (Label* l = PanelLabel(owner(), "LevelCreator")) l->text = b.playername.value_or("");
    if (Label* l = PanelLabel(owner(), "LikesCountText")) l->text = std::to_string(b.likescount);
  }
  if (Label* l = PanelLabel(owner(), "LevelName")) {
    const GameManager* gm = GameManager::Instance(engine());
    l->text = gm ? gm->LevelName(b) : b.levelname.value_or("");
  }
  if (Object* pic = owner().FindChild("LevelImage"))
    if (Image* img = pic->Get<Image>())
      img->picture = GameManager::Instance(engine())->GetTheme(b.theme).Background;
  Lev = b;
}

Level* LevelRow::ListRecord() const {
  if (!Lev.levelid) return nullptr;
  GameManager* gm = GameManager::Instance(engine());
  for (Level& l : gm->UserLevels.levels)
    if (l.levelid == Lev.levelid) return &l;
  return nullptr;
}

void LevelRow::UpdateLikes() {
  if (isOfficial) return;
  if (Level* record = ListRecord()) {
    Lev.likeslist = record->likeslist;
    Lev.likescount = record->likescount;
  }
  if (Label* l = PanelLabel(owner(), "LikesCountText")) l->text = std::to_string(Lev.likescount);
}

void LevelRow::Click() {
  GameManager* gm = GameManager::Instance(engine());
  // The list's record carries likes given since the row was filled; opening the dialog from
  // a stale copy would offer the same like twice.
  Level* record = isOfficial ? nullptr : ListRecord();
  gm->SetLevelParams(record ? *record : Lev);
  engine().LoadSceneOnTop(isOfficial ? "OfficialLevelModal" : "LevelModal");
}

void LevelRow::RefreshAll(Engine& engine) {
  for (Object* o : engine.FindShownWithTag(kTag))
    if (LevelRow* row = o->Get<LevelRow>()) row->UpdateLikes();
}

}  // namespace brontix
