/*
 * Builds both level dialogs on one base of shade, panel and common parts; the shared-level dialog
 * adds plays, date, top score, heart and report button. Labels that depend on the level start
 * empty or with a default and are filled by name through FillLevelDetails and LevelModal::Start.
 * The behaviour goes on the root, because its lookups search downwards from its own object.
 */
#include "levels/LevelModalScenes.h"

#include "core/IconNames.h"
#include "levels/LevelLook.h"
#include "levels/LevelModal.h"
#include "levels/OfficialLevelModal.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"

namespace brontix {

namespace {
// Left margin inside the 2000 wide panel. A full line of 1820 ends at 1910, which leaves the same
// 90 at the right.
constexpr float kLeft = 90;

// The shade, the panel, and what both dialogs show: picture, name, creator, description,
// tables, lives, time, the close cross and Play. Returns the panel.
Object* DialogBase(Engine& e, Object* root, float height) {
  // Created before the panel so that it lies beneath it; the other way round it would cover the
  // dialog's own buttons.
  look::Shade(e, root);
  Object* panel = e.Create("ModalPanel", root);
  panel->rect.Place(0.5f, 0.5f, 0, 0, 2000, height);
  panel->Add<Image>("art/ui/panel", look::kWhite);

  Object* pic = e.Create("ThemeImage", panel);
  pic->rect.Place(0, 1, kLeft, -110, 640, 480);
  pic->Add<Image>()->cornerRadius = 36;

  // The text column starts 60 past the picture, which ends at 90 + 640 = 730, and its width of
  // 1120 ends at 1910 like the full lines.
  look::Text(e, panel, "ModalLevelNameText", "", 110, 0, 1, 790, -100, 1120, 150, TextAlign::Left,
             look::kInk, true);
  look::Text(e, panel, "ModalCreatorText", "", 64, 0, 1, 790, -260, 1120, 90, TextAlign::Left,
             look::kSoftInk);
  look::Text(e, panel, "ModalDescriptionText", "", 60, 0, 1, 790, -370, 1120, 220, TextAlign::Left);
  look::Text(e, panel, "ModalTTText", "", 68, 0, 1, kLeft, -650, 1820, 95, TextAlign::Left,
             look::kInk, true);
  look::Text(e, panel, "ModalLivesText", "", 64, 0, 1, kLeft, -765, 880, 95, TextAlign::Left);
  look::Text(e, panel, "ModalTimeText", "", 64, 0, 1, 1000, -765, 900, 95, TextAlign::Left);

  // Placed from the panel's bottom edge, so it follows the panel's height in both dialogs.
  look::CaptionButton(e, panel, "PlayButton", N_("PLAY"), look::kLeaf, 1, 0, -110, 100, 720, 250, look::kWhite);
  // The positive offsets push the cross out over the panel's top right corner.
  look::IconButton(e, panel, "CancelButton", "art/ui/icon_close", look::kCoral, 1, 1, 50, 50, 210);
  return panel;
}
}  // namespace

void BuildLevelModalScene(Engine& e) {
  Object* root = e.Create("LevelModal");
  root->rect.Stretch();
  Object* panel = DialogBase(e, root, 1640);
  // Continues the base's lines in steps of 115: -650, -765, -880, -995.
  look::Text(e, panel, "ModalPlaysText", "", 64, 0, 1, kLeft, -880, 880, 95, TextAlign::Left);
  look::Text(e, panel, "ModalCreatedText", "", 64, 0, 1, 1000, -880, 900, 95, TextAlign::Left);
  // This text stays visible unless the level has a named top scorer.
  look::Text(e, panel, "ModalTopScoreText", N_("No top score yet. Be the first!"), 64, 0, 1, kLeft, -995,
             1820, 95, TextAlign::Left, look::kSoftInk);

  Object* heart = e.Create("Heart", panel);
  heart->rect.Place(0, 0, kLeft + 20, 110, 230, 230);
  // The picture stays the same in both states; LevelModal::ColorHeart shows a like by changing its
  // tint.
  Image* img = heart->Add<Image>("art/ui/heart_empty");
  img->preserveAspect = true;
  heart->Add<Button>();
  IconNames::Give(e, *heart, "art/ui/heart_empty");
  look::Text(e, panel, "LikesText", "0", 110, 0, 0, kLeft + 290, 150, 320, 150, TextAlign::Left,
             look::kInk, true);
  // Runs from 730 to 1150, between the likes count ending at 700 and Play starting at 1170, so a
  // wider button would overlap.
  look::CaptionButton(e, panel, "ReportButton", N_("REPORT"), look::kCoral, 0, 0, kLeft + 640, 120, 420, 210,
                      look::kWhite);

  root->Add<LevelModal>();
}

void BuildOfficialLevelModalScene(Engine& e) {
  Object* root = e.Create("OfficialLevelModal");
  root->rect.Stretch();
  // No plays, date, top score or likes: a shorter panel.
  DialogBase(e, root, 1260);
  root->Add<OfficialLevelModal>();
}

}  // namespace brontix
