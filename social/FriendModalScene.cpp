// The friend dialog: a card over a shade; the player's details on the left with the follow
// button, their levels on the right in a scroll view.
#include "levels/LevelRow.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/ScrollList.h"
#include "profiles/SceneKit.h"
#include "social/FriendModal.h"
#include "social/SocialScenes.h"

namespace brontix {

namespace {
// Used for both the row template and the scroll list, so the two stay in step. The view is placed
// 1320 wide, which leaves 80 units beyond the row.
constexpr float kRowWidth = 1240;

// Makes an empty line in the left column, hung from the card's top, so a more negative y is lower.
// The box is one and a half times the text size: 90 gives a height of 135. Alignment is left to
// the caller.
Object* LeftText(Engine& e, const char* name, Object* parent, int size, float y, bool bold = false) {
  Object* t = MakeText(e, name, parent, "", size, palette::kInk, bold);
  t->rect.Place(0, 1, 80, y, 820, size * 1.5f);
  return t;
}

// The same parts as a row of the level browser, narrower.
std::shared_ptr<Object> LevelRowTemplate(Engine& e) {
  auto row = e.CreateTemplate("FriendLevelRow");
  row->Add<MirroredRightToLeft>();
  row->tag = LevelRow::kTag;
  row->rect.sizeDelta = {kRowWidth, 220};
  row->Add<Image>("", palette::kWhite)->cornerRadius = 40;
  row->Add<Button>();
  // SetupLevels asks each new row for this component to fill it; without it the row would stay
  // blank.
  row->Add<LevelRow>();
  Object* pic = e.Create("LevelImage", row.get());
  pic->rect.Place(0, 0.5f, 20, 0, 240, 180);
  pic->Add<Image>()->cornerRadius = 24;
  Object* panel = e.Create("Panel", row.get());
  // The left inset of 290 clears the picture, which ends at 20 + 240 = 260.
  panel->rect.Stretch(290, 14, 30, 14);
  Object* name = MakeText(e, "LevelName", panel, "", 72, palette::kInk, true);
  name->rect.Place(0, 1, 0, 0, 700, 110);
  name->Get<Label>()->align = TextAlign::Left;
  Object* by = MakeText(e, "LevelCreator", panel, "", 52, palette::kInk);
  by->rect.Place(0, 0, 0, 6, 700, 76);
  by->Get<Label>()->align = TextAlign::Left;
  Object* heart = e.Create("LikesHeart", panel);
  // Set 150 in from the right edge, to leave room for the like count, 140 wide, beside it.
  heart->rect.Place(1, 0.5f, -150, 0, 110, 110);
  Image* h = heart->Add<Image>("art/ui/heart_full");
  h->preserveAspect = true;
  // Lets a tap on the heart through to the row's own Button.
  h->raycastTarget = false;
  Object* likes = MakeText(e, "LikesCountText", panel, "0", 72, palette::kInk, true);
  likes->rect.Place(1, 0.5f, 0, 0, 140, 110);
  return row;
}
}  // namespace

void BuildFriendModalScene(Engine& e) {
  Object* root = MakePanel(e, "FriendModal", nullptr, palette::kShade, "", true);
  root->rect.Stretch();
  // Square corners let the shade reach the corners of the screen.
  root->Get<Image>()->cornerRadius = 0;
  root->Add<Button>();  // takes the taps meant for the list beneath
  Object* card = MakePanel(e, "FriendCard", root, palette::kSand, "art/ui/panel");
  card->rect.Place(0.5f, 0.5f, 0, 0, 2450, 1800);

  Object* flag = e.Create("ModalFlagImage", card);
  flag->rect.Place(0, 1, 80, -90, 240, 170);
  // A stand-by picture: FriendModal::Start replaces it with the flag for the friend's country
  // code.
  flag->Add<Image>("flags/gb")->preserveAspect = true;
  // The names of these lines must match those in FriendModal::Start, which finds each by name and
  // passes over one it cannot find, leaving it empty.
  Object* name = LeftText(e, "ModalFriendNameText", card, 90, -290, true);
  name->Get<Label>()->align = TextAlign::Left;
  LeftText(e, "LocationText", card, 66, -440)->Get<Label>()->align = TextAlign::Left;
  LeftText(e, "ModalScoreText", card, 74, -600, true)->Get<Label>()->align = TextAlign::Left;
  LeftText(e, "ModalLevelsCountText", card, 66, -740)->Get<Label>()->align = TextAlign::Left;
  LeftText(e, "ModalTimePlayedText", card, 66, -870)->Get<Label>()->align = TextAlign::Left;
  // The last argument names the caption, which RetestFriendship looks up to switch between FOLLOW
  // and UNFOLLOW.
  MakeButton(e, "ModalFriendButton", card, N_("FOLLOW"), palette::kLeaf, 96, "ModalFriendText")
      ->rect.Place(0, 0, 80, 110, 820, 260);
  // Stands above the follow button, whose top is at 110 + 260 = 370, with a gap of 50.
  MakeButton(e, "ReportButton", card, N_("REPORT"), palette::kBerry, 72)->rect.Place(0, 0, 80, 420, 820, 190);

  Object* header = MakeText(e, "HeaderText", card, "", 88, palette::kInk, true);
  header->rect.Place(1, 1, -300, -70, 1260, 150);
  MakeIconButton(e, "CloseButton", card, "art/ui/icon_close", palette::kBerry)->rect.Place(1, 1, -50, -50, 200, 200);

  // "FriendLevels" is the name under which Start finds the container for the rows; the view
  // returned here is the frame that is placed on the card.
  Object* view = MakeScrollList(e, "FriendLevelsView", card, kRowWidth, 24, 30, "FriendLevels").view;
  view->rect.Place(1, 0, -80, 90, 1320, 1440);
  view->Add<Image>("", Color{1, 1, 1, 0.7f})->cornerRadius = 50;

  // A child of the view and not of the row container, so it fills the frame instead of taking a
  // place among the rows.
  Object* none = e.Create("FriendModalNoLevelsPanel", view);
  none->rect.Stretch(60, 60, 60, 60);
  MakeText(e, "FriendModalNoLevelsText", none, "", 84, palette::kInk, true)->rect.Stretch();

  FriendModal* modal = root->Add<FriendModal>();
  // This and the two lists below must be set before FriendModal::Start runs: without the template
  // no rows are made, and without the lists the button keeps its built look.
  modal->LevelRow = LevelRowTemplate(e);
  modal->FriendButtons = {"art/ui/button", "art/ui/button_selected"};
  // Runs parallel to FriendButtons, as RetestFriendship uses one index for both: 0 is the plain
  // button in kLeaf, 1 the selected one in kBerry.
  modal->FriendButtonColors = {palette::kLeaf, palette::kBerry};
}

}  // namespace brontix
