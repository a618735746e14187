// The settings dialog: two switches that say their state, the answer time, the sound
// switch, and close.
#include <string>
#include <tuple>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "profiles/SceneKit.h"
#include "ui/FluencySetting.h"
#include "ui/DeletePlayerButton.h"
#include "ui/SettingsButton.h"
#include "ui/LanguageSetting.h"
#include "ui/SettingsScreen.h"
#include "ui/UiScenes.h"

namespace brontix {

namespace {
// One button that says its state and is lit when on, as the access page's switches are.
void Switch(Engine& e, Object* card, const char* caption, const char* hint, const char* name, float top) {
  Object* label = MakeText(e, (std::string(name) + "Label").c_str(), card, caption, 90, palette::kInk, true);
  label->rect.Place(0, 1, 100, top, 1000, 130);
  label->Get<Label>()->align = TextAlign::Left;
  Object* note = MakeText(e, (std::string(name) + "Hint").c_str(), card, hint, 54);
  note->rect.Place(0, 1, 100, top - 130, 1000, 150);
  note->Get<Label>()->align = TextAlign::Left;
  MakeButton(e, name, card, NC_("switch", "OFF"), palette::kWhite, 90)->rect.Place(1, 1, -100, top, 600, 242);
}
}  // namespace

void BuildSettingsScreen(Engine& e) {
  Object* root = MakePanel(e, "SettingsScreen", nullptr, palette::kShade, "", true);
  root->rect.Stretch();
  root->Get<Image>()->cornerRadius = 0;
  root->Add<SettingsScreen>();
  Object* card = MakePanel(e, "SettingsCard", root, palette::kSand, "art/ui/panel", true);
  card->rect.Place(0.5f, 0.5f, 0, 0, 2000, 1990);
  card->Add<MirroredRightToLeft>();  // in Urdu the labels on the right, their switches on the left
  MakeText(e, "SettingsTitle", card, N_("Settings"), 130, palette::kInk, true)->rect.Place(0.5f, 1, 0, -60, 1200, 180);
  MakeIconButton(e, "CloseSettingButton", card, "art/ui/icon_close", palette::kBerry)
      ->rect.Place(1, 1, -50, -50, 200, 200);

  Switch(e, card, N_("Focus mode"), N_("No music and no roars while you play"), "FocusSwitch", -300);
  Switch(e, card, N_("Tricky questions"), N_("Ask more of the sums you find hard"), "AdaptiveSwitch", -610);

  BuildFluencySetting(e, card, -920);

  // Sound sits by the title, across from the close button, so the rows below have room.
  Object* mute = MakeIconButton(e, "MuteButton", card, "art/ui/icon_sound_on", palette::kSky);
  mute->rect.Place(0, 1, 60, -50, 200, 200);
  mute->Add<SettingsButton>();
  Object* sound = MakeText(e, "SoundLabel", card, N_("Sound"), 90, palette::kInk, true);
  sound->rect.Place(0, 1, 280, -85, 400, 130);
  sound->Get<Label>()->align = TextAlign::Left;

  // Held, not tapped: deleting is for good.
  Object* del = e.Create("DeletePlayerButton", card);
  del->rect.Place(1, 0, -100, 70, 720, 200);
  // A warning colour from the start, deepening to red as it is held: never the green of go.
  del->Add<Image>("art/ui/button", DeletePlayerButton::kWarn);
  del->Add<PointerEvents>();
  // Three lines at the smallest window, so the caption takes nearly the whole button.
  MakeText(e, "Caption", del, DeletePlayerButton::kIdle, 46, palette::kWhite, true)->rect.Stretch(20, 12, 20, 12);
  auto* hold = del->Add<DeletePlayerButton>();
  hold->GreenToRed.keys = {{DeletePlayerButton::kWarn, 0}, {Color{0.85f, 0.18f, 0.18f, 1}, 1}};
  MakeButton(e, "ClassButton", card, N_("JOIN MY CLASS"), palette::kSky, 64)->rect.Place(0, 0, 100, 70, 560, 200);
  // The players this child blocked, each with UNBLOCK.
  MakeButton(e, "BlockedButton", card, N_("BLOCKED"), palette::kGrape, 64)->rect.Place(0.5f, 0, -60, 70, 440, 200);

  // Everything that helps a child play, on a page of its own.
  Object* access = MakeText(e, "AccessLabel", card, N_("Access"), 90, palette::kInk, true);
  access->rect.Place(0, 1, 100, -1230, 1000, 130);
  access->Get<Label>()->align = TextAlign::Left;
  Object* note = MakeText(e, "AccessHint", card, N_("Font, text size, colours, reading aloud, keys and time"), 54);
  note->rect.Place(0, 1, 100, -1360, 1300, 150);
  note->Get<Label>()->align = TextAlign::Left;
  MakeButton(e, "AccessButton", card, N_("ACCESS"), palette::kSky, 80)->rect.Place(1, 1, -100, -1230, 480, 220);

  // Each language named in itself, so a child finds theirs whatever is showing now.
  BuildLanguageSetting(e, card, -1530);
}

}  // namespace brontix
