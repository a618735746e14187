// The blocked players dialog: a card over a shade, one message line and a row per blocked
// player, each with UNBLOCK.
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "profiles/SceneKit.h"
#include "ui/BlockedDialog.h"
#include "ui/UiScenes.h"

namespace brontix {

void BuildBlockedDialog(Engine& e) {
  Object* root = MakePanel(e, "BlockedDialog", nullptr, palette::kShade, "", true);
  root->rect.Stretch();
  root->Get<Image>()->cornerRadius = 0;
  root->Add<Button>();  // takes the taps meant for the settings beneath
  Object* card = MakePanel(e, "BlockedCard", root, palette::kSand, "art/ui/panel", true);
  card->rect.Place(0.5f, 0.5f, 0, 0, 2100, 1750);
  MakeText(e, "BlockedTitle", card, N_("Blocked players"), 130, palette::kInk, true)->rect.Place(0.5f, 1, 0, -60, 1400, 180);
  MakeIconButton(e, "CloseBlockedButton", card, "art/ui/icon_close", palette::kBerry)->rect.Place(1, 1, -50, -50, 200, 200);
  MakeText(e, "BlockedMessage", card, "", 70, palette::kInk)->rect.Place(0.5f, 1, 0, -280, 1800, 140);

  for (int i = 0; i < BlockedDialog::kRows; ++i) {
    const std::string row = "BlockedRow" + std::to_string(i);
    Object* r = MakePanel(e, row, card, palette::kWhite);
    r->rect.Place(0.5f, 1, 0, -450.0f - 250.0f * static_cast<float>(i), 1800, 220);
    Object* name = MakeText(e, row + "Name", r, "", 80, palette::kInk, true);
    name->rect.Place(0, 0.5f, 60, 0, 1150, 200);
    name->Get<Label>()->align = TextAlign::Left;
    MakeButton(e, row + "Unblock", r, N_("UNBLOCK"), palette::kSky, 80)->rect.Place(1, 0.5f, -30, 0, 460, 180);
  }
  root->Add<BlockedDialog>();
}

}  // namespace brontix
