// The dialogs over the player list: the secret-code dialog and the empty-device notice.
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "profiles/AddExistingDinosaurButton.h"
#include "profiles/AddProfileButton.h"
#include "profiles/ConfirmModal.h"
#include "profiles/ExistingUsers.h"
#include "profiles/ProfileScenes.h"
#include "profiles/SceneKit.h"

namespace brontix {

namespace {
// A dimmed cover that keeps taps off the screen beneath, with a card in the middle.
Object* DialogCard(Engine& e, const char* rootName, const char* cardName, float w, float h, Object** rootOut) {
  Object* root = MakePanel(e, rootName, nullptr, palette::kShade, "", true);
  root->rect.Stretch();
  // MakePanel rounds a panel without a picture to 60, which would leave the screen's corners
  // undimmed, so the stretched cover goes back to square corners.
  root->Get<Image>()->cornerRadius = 0;
  Object* card = MakePanel(e, cardName, root, palette::kSand, "art/ui/panel");
  card->rect.Place(0.5f, 0.5f, 0, 0, w, h);
  // The cover is handed back just to callers that must attach something to it; the others pass
  // null.
  if (rootOut) *rootOut = root;
  return card;
}
}  // namespace

void BuildConfirmModal(Engine& e) {
  Object* root = nullptr;
  Object* card = DialogCard(e, "ConfirmModal", "ConfirmCard", 2000, 1200, &root);
  root->Add<ConfirmModal>();

  Object* one = e.Create("ScreenOne", card);
  one->rect.Stretch();
  // Narrower than the card, so the close X in its corner stays clear of it.
  MakeText(e, "HeaderText", one, "", 90, palette::kInk, true)->rect.Place(0.5f, 1, -60, -80, 1500, 300);
  MakeInput(e, "CodeText", one, N_("SECRET CODE"), 16)->rect.Place(0.5f, 0.5f, 0, -20, 1200, 220);
  MakeButton(e, "ScreenOneButton", one, N_("ADD DINOSAUR"), palette::kLeaf, 100)->rect.Place(0.5f, 0, 0, 100, 1000, 240);
  // As on the follow-by-code dialog: a child who opened this by mistake can close it.
  MakeIconButton(e, "CloseConfirmButton", one, "art/ui/icon_close", palette::kBerry)->rect.Place(1, 1, -50, -50, 200, 200);

  Object* two = e.Create("ScreenTwo", card);
  two->rect.Stretch();
  MakeText(e, "WaitText", two, N_("Looking for your Dinosaur..."), 110, palette::kInk, true)->rect.Stretch(100, 100, 100, 100);

  Object* three = e.Create("ScreenThree", card);
  three->rect.Stretch();
  MakeText(e, "FinalText", three, "", 110, palette::kInk, true)->rect.Place(0.5f, 1, 0, -150, 1800, 500);
  MakeButton(e, "ScreenThreeButton", three, N_("OK"), palette::kSky, 110)->rect.Place(0.5f, 0, 0, 100, 700, 240);
}

void BuildUsersOverlay(Engine& e) {
  Object* card = DialogCard(e, "UsersOverlay", "OverlayCard", 2000, 1200, nullptr);
  GameManager* gm = GameManager::Instance(e);
  const bool lost = gm && gm->DeviceListLost;
  MakeText(e, "OverlayText", card, lost ? ExistingUsers::kDeviceListLostText : N_("There are no Dinosaurs on this device yet!"),
           lost ? 80 : 110, palette::kInk, true)
      ->rect.Place(0.5f, 1, 0, -100, 1800, 400);
  Object* make = MakeButton(e, "OverlayNewButton", card, N_("MAKE A NEW DINOSAUR"), palette::kLeaf, 70);
  make->rect.Place(0.5f, 0, -460, 160, 860, 260);
  make->Add<AddProfileButton>();
  Object* code = MakeButton(e, "OverlayCodeButton", card, N_("I HAVE A SECRET CODE"), palette::kGrape, 70);
  code->rect.Place(0.5f, 0, 460, 160, 860, 260);
  code->Add<AddExistingDinosaurButton>();
}

}  // namespace brontix
