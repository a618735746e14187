// The player list: a scrolling column of player rows, and the two ways to add a player.
#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/ScrollList.h"
#include "platform/Media.h"
#include "profiles/FingerSize.h"
#include "profiles/AddExistingDinosaurButton.h"
#include "profiles/AddProfileButton.h"
#include "profiles/BetterButton.h"
#include "profiles/ExistingUsers.h"
#include "profiles/ProfileScenes.h"
#include "profiles/SceneKit.h"
#include "profiles/UserRow.h"

namespace brontix {

namespace {

// Evaluate(0) gives the row its leaf green, and the delete button gets the whole gradient, with
// yellow at the halfway point.
Gradient GreenToRed() {
  Gradient g;
  g.keys = {{palette::kLeaf, 0}, {palette::kSun, 0.5f}, {Color{0.85f, 0.18f, 0.18f, 1}, 1}};
  return g;
}

// ExistingUsers keeps this template and instantiates it once for each player. UserRow finds the
// children by the names UserText, GoButton and DeleteButton and skips one it cannot find, so a
// renamed child stops working without an error. The "UserRow" tag matters as much: RefreshUsers
// destroys the old rows by it before it adds new ones.
std::shared_ptr<Object> UserRowTemplate(Engine& e) {
  auto row = e.CreateTemplate("UserRow");
  row->Add<MirroredRightToLeft>();
  row->tag = "UserRow";
  row->rect.sizeDelta = {2200, FingerSize::kUnits + 20};  // its buttons a finger high
  auto* img = row->Add<Image>("", GreenToRed().Evaluate(0));
  img->cornerRadius = 60;
  row->Add<Animator>()->controller = "RowShake";
  row->Add<UserRow>();

  Object* text = MakeText(e, "UserText", row.get(), "", 80, palette::kWhite, true);
  // The inset of 720 leaves room for the two buttons anchored to the row's right edge.
  text->rect.Stretch(60, 10, 720, 10);
  text->Get<Label>()->align = TextAlign::Left;

  MakeButton(e, "GoButton", row.get(), N_("PLAY"), palette::kSky, 90)->rect.Place(1, 0.5f, -300, 0, 360, FingerSize::kUnits);

  Object* del = e.Create("DeleteButton", row.get());
  del->rect.Place(1, 0.5f, -30, 0, FingerSize::kUnits, FingerSize::kUnits);
  del->Add<Image>("art/ui/button_round", Color{0.85f, 0.18f, 0.18f, 1})->preserveAspect = true;
  // There is no Button on this object: BetterButton works by a hold, and PointerEvents is also
  // what makes FingerSize count it as a control.
  del->Add<PointerEvents>();
  auto* hold = del->Add<BetterButton>();
  hold->GreenToRed = GreenToRed();
  Object* icon = e.Create("Icon", del);
  icon->rect.Stretch(45, 45, 45, 45);
  auto* glyph = icon->Add<Image>("art/ui/icon_close");
  glyph->preserveAspect = true;
  // The glyph lies over the button, so it must let presses through to the round image beneath.
  glyph->raycastTarget = false;
  return row;
}

}  // namespace

void BuildProfileSelect(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  // Without a GameManager or any theme the picture is empty, and the screen falls back to a plain
  // white panel.
  Object* root = MakePanel(e, "ProfileSelect", nullptr, palette::kWhite,
                           gm && !gm->ThemeBackgrounds.empty() ? gm->GetTheme(0).Background : "");
  root->rect.Stretch();

  Object* banner = MakePanel(e, "TitleBanner", root, palette::kWhite, "art/ui/banner");
  banner->rect.Place(0.5f, 1, 0, -30, 1800, 320);
  MakeText(e, "TitleText", banner, N_("Who Is Playing?"), 120, palette::kInk, true)->rect.Stretch(180, 100, 180, 40);

  Object* list = MakePanel(e, "ExistingUsers", root, Color{1, 1, 1, 0.85f}, "art/ui/panel");
  list->rect.Place(0.5f, 1, 0, -360, 2400, 1280);
  // ExistingUsers looks for UsersFailed and UsersTryAgainButton among its own descendants, so both
  // have to be built under this list and keep their names.
  list->Add<ExistingUsers>()->Row = UserRowTemplate(e);
  Object* hint = MakeText(e, "HoldHint", list, N_("Hold the red button to take a Dinosaur off this device"), 56);
  hint->rect.Place(0.5f, 0, 0, 30, 2200, 90);
  MakeScrollList(e, "UsersScroll", list, 2200, 30).view->rect.Stretch(60, 130, 60, 60);

  // Shown instead of an empty list when the server could not be reached.
  Object* failed = MakePanel(e, "UsersFailed", list, Color{1, 1, 1, 0.95f}, "art/ui/panel");
  // The insets match those of UsersScroll, so the message covers just the area of the rows and the
  // hold hint stays in view.
  failed->rect.Stretch(60, 130, 60, 60);
  MakeText(e, "UsersFailedText", failed, ExistingUsers::kUnreachableText, 80, palette::kInk, true)
      ->rect.Place(0.5f, 0.5f, 0, 160, 2000, 300);
  MakeButton(e, "UsersTryAgainButton", failed, N_("TRY AGAIN"), palette::kSky, 100)
      ->rect.Place(0.5f, 0.5f, 0, -200, 900, 240);
  // Hidden until a reply cannot be read as a list of users; Refresh hides it again before each new
  // attempt.
  failed->SetActive(false);

  Object* add = MakeButton(e, "AddProfileButton", root, N_("NEW DINOSAUR"), palette::kLeaf, 100);
  // The two buttons are centred 620 either side of the middle and are 1100 wide, which leaves a
  // gap of 1240 - 1100 = 140 between them.
  add->rect.Place(0.5f, 0, -620, 90, 1100, 260);
  add->Add<AddProfileButton>();
  Object* code = MakeButton(e, "AddExistingDinosaurButton", root, N_("I HAVE A SECRET CODE"), palette::kGrape, 90);
  code->rect.Place(0.5f, 0, 620, 90, 1100, 260);
  code->Add<AddExistingDinosaurButton>();
}

}  // namespace brontix
