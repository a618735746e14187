// The Access page over the settings dialog: a card with a row a setting in two columns, each
// a button saying its state, with a line inside it saying what it does.
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "profiles/SceneKit.h"
#include "ui/AccessSettings.h"
#include "ui/UiScenes.h"

namespace brontix {

void BuildAccessPage(Engine& e) {
  Object* root = MakePanel(e, "AccessPage", nullptr, palette::kShade, "", true);
  root->rect.Stretch();
  root->Get<Image>()->cornerRadius = 0;
  root->Add<Button>();  // takes the taps meant for the settings beneath
  Object* card = MakePanel(e, "AccessCard", root, palette::kSand, "art/ui/panel", true);
  card->rect.Place(0.5f, 0.5f, 0, 0, 2560, 1990);
  card->Add<MirroredRightToLeft>();  // in Urdu the first column on the right
  MakeText(e, "AccessTitle", card, N_("Access"), 130, palette::kInk, true)->rect.Place(0.5f, 1, 0, -60, 1200, 180);
  MakeIconButton(e, "CloseAccessButton", card, "art/ui/icon_close", palette::kBerry)
      ->rect.Place(1, 1, -50, -50, 200, 200);
  // Each row a finger high, with what it does on a second line inside the button itself.
  const auto& rows = AccessSettings::Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const float x = i < 6 ? 110.0f : 1300.0f, y = -270.0f - static_cast<float>(i % 6) * 262;
    Object* b = MakeButton(e, rows[i].object, card, "", palette::kWhite, 62);
    b->rect.Place(0, 1, x, y, 1150, 242);
    Object* caption = b->FindChild("Caption");
    caption->rect.Stretch(30, 104, 30, 18);
    caption->Get<Label>()->wrap = false;
    Object* hint = MakeText(e, std::string(rows[i].object) + "Hint", b, rows[i].hint, 46);
    hint->rect.Stretch(30, 22, 30, 138);
  }
  // In the place left after the rows: why some settings changed by themselves.
  Object* teacher = MakeText(e, "AccessTeacherNote", card, N_("Your teacher chose some of these for you."), 50,
                             palette::kInk, true);
  teacher->rect.Place(0, 1, 1320, -1580, 1130, 242);
  teacher->SetActive(false);
  card->Add<AccessSettings>();
}

}  // namespace brontix
