// The class dialog: a card over a shade with the code field, its JOIN button, one message
// line and a row per class the child is in, each with LEAVE.
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "profiles/SceneKit.h"
#include "ui/ClassDialog.h"
#include "ui/UiScenes.h"

namespace brontix {

void BuildClassDialog(Engine& e) {
  Object* root = MakePanel(e, "ClassDialog", nullptr, palette::kShade, "", true);
  root->rect.Stretch();
  root->Get<Image>()->cornerRadius = 0;
  root->Add<Button>();  // takes the taps meant for the settings beneath
  Object* card = MakePanel(e, "ClassCard", root, palette::kSand, "art/ui/panel", true);
  card->rect.Place(0.5f, 0.5f, 0, 0, 2100, 1600);
  MakeText(e, "ClassTitle", card, N_("Join my class"), 130, palette::kInk, true)->rect.Place(0.5f, 1, 0, -60, 1400, 180);
  MakeIconButton(e, "CloseClassButton", card, "art/ui/icon_close", palette::kBerry)->rect.Place(1, 1, -50, -50, 200, 200);

  MakeInput(e, "ClassCodeInput", card, N_("CLASS CODE"), 8)->rect.Place(0.5f, 1, -230, -330, 1000, 220);
  MakeButton(e, "JoinClassButton", card, N_("JOIN"), palette::kLeaf, 100)->rect.Place(0.5f, 1, 530, -330, 500, 220);
  Object* message = MakeText(e, "ClassMessage", card, "", 70, palette::kInk);
  message->rect.Place(0.5f, 1, 0, -590, 1800, 200);

  for (int i = 0; i < ClassDialog::kRows; ++i) {
    const std::string row = "ClassRow" + std::to_string(i);
    Object* r = MakePanel(e, row, card, palette::kWhite);
    r->rect.Place(0.5f, 1, 0, -820.0f - 250.0f * static_cast<float>(i), 1800, 220);
    Object* name = MakeText(e, row + "Name", r, "", 80, palette::kInk, true);
    name->rect.Place(0, 0.5f, 60, 0, 1150, 200);
    name->Get<Label>()->align = TextAlign::Left;
    MakeButton(e, row + "Leave", r, N_("LEAVE"), palette::kBerry, 80)->rect.Place(1, 0.5f, -30, 0, 460, 180);
  }
  root->Add<ClassDialog>();
}

}  // namespace brontix
