/*
 * Writes a level's record into a dialog by looking up picture and labels by name under the given
 * root. Parts that are not there are skipped, so dialogs with different contents can share these
 * functions.
 */
#include "levels/LevelDetails.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"

namespace brontix {

std::string TablesText(const std::vector<int>& tables) {
  std::string out;
  for (size_t i = 0; i < tables.size(); ++i) {
    // Goes before all entries but the first, so one table gives "7" and an empty list gives an
    // empty text.
    if (i) out += ", ";
    out += std::to_string(tables[i]);
  }
  return out;
}

void SetText(Object& root, const char* name, const std::string& text) {
  Object* o = root.FindDescendant(name);
  if (Label* l = o ? o->Get<Label>() : nullptr) l->text = text;
}

void FillLevelDetails(Object& root, const Level& a, const GameManager& gm) {
  if (Object* o = root.FindDescendant("ThemeImage"))
    if (Image* img = o->Get<Image>()) img->picture = gm.GetTheme(a.theme).Background;
  SetText(root, "ModalLevelNameText", gm.LevelName(a));
  SetText(root, "ModalDescriptionText", gm.LevelDescription(a));
  // TRANSLATORS: {name} is the player who made the level.
  SetText(root, "ModalCreatorText", gm.Tr("By: {name}", {{"name", a.playername.value_or("")}}));
  // TRANSLATORS: {tables} is a list of times tables, such as "2, 5, 10".
  SetText(root, "ModalTTText", gm.Tr("Tables: {tables}", {{"tables", TablesText(a.timestables)}}));
  SetText(root, "ModalLivesText", gm.Tr("Lives: {n}", {{"n", std::to_string(a.lives)}}));
  // Clamped before the cast, as -1 would turn into a huge unsigned count. The number also picks
  // singular or plural.
  SetText(root, "ModalTimeText", gm.TrN("Time: {n} second", "Time: {n} seconds",
                                        static_cast<unsigned long>(std::max(0, a.problemtime))));
}

}  // namespace brontix
