// The main menu: the player's card on the left with the dinosaur beneath it, the big play
// button and the ways to every other screen on the right, settings and logout at the top.
#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "play/Roar.h"
#include "profiles/FingerSize.h"
#include "profiles/SceneKit.h"
#include "ui/MainMenu.h"
#include "ui/Rotator.h"
#include "ui/UiScenes.h"

namespace brontix {

namespace {

// Makes a line of the card with no text yet; MainMenu::SetLabels finds the figures' labels by name
// and fills them, so a name changed here must change there too. The box is one and a half times
// the type size: size 66 gets a height of 99.
Object* CardText(Engine& e, const char* name, Object* parent, float top, int size, bool bold = false) {
  Object* t = MakeText(e, name, parent, "", size, palette::kInk, bold);
  t->rect.Place(0.5f, 1, 0, top, 1150, size * 1.5f);
  return t;
}

// A tappable strip of the card holding one figure.
Object* CardButton(Engine& e, const char* name, const char* label, Object* parent, Color c) {
  // Two names for two lookups: MainMenu::BindButtons attaches the press to the panel, SetLabels
  // writes the figure into the label.
  Object* b = MakePanel(e, name, parent, c, "art/ui/button", true);
  b->Add<Button>();
  Object* t = MakeText(e, label, b, "", 66, palette::kWhite, true);
  t->rect.Stretch(20, 30, 20, 40);
  return b;
}

void BuildCard(Engine& e, Object* root, GameManager* gm) {
  Object* card = MakePanel(e, "PlayerCard", root, Color{1, 1, 1, 0.92f}, "art/ui/panel");
  card->rect.Place(0, 1, 60, -290, 1270, 1120);  // tall enough for finger-sized strips
  Object* flag = e.Create("Flag", card);
  flag->rect.Place(0, 1, 70, -80, 160, 120);
  // Without a GameManager there is no country to go by, so the picture falls back to flags/gb.
  flag->Add<Image>(gm ? gm->GetFlag(gm->CountryCode) : "flags/gb")->preserveAspect = true;
  Object* name = CardText(e, "NameText", card, -60, 90, true);
  // Replaces the place CardText gave. Centred 110 right of the middle, the name spans 270 to 1220
  // of the card's 1270 units and clears the flag, which ends at 230.
  name->rect.Place(0.5f, 1, 110, -60, 950, 160);
  CardText(e, "CodeText", card, -200, 66);
  // The code logs in as the child: it must not be read out to friends.
  Object* note = CardText(e, "CodeNoteText", card, -252, 40);
  // Written here because SetLabels does not touch this label.
  note->Get<Label>()->text = GameManager::Shown(e, N_("Only for your own devices: keep it secret"));
  note->rect.sizeDelta.y = 80;  // the taller lines of OpenDyslexic

  Object* score = CardButton(e, "ScorePanel", "ScoreText", card, palette::kSun);
  score->rect.Place(0.5f, 1, 0, -345, 1100, FingerSize::kUnits);
  CardText(e, "RPGText", card, -600, 70, true);
  CardText(e, "PlayTimeText", card, -705, 66);
  CardButton(e, "FriendsPanel", "FriendsText", card, palette::kSky)->rect.Place(0, 0, 60, 40, 560, FingerSize::kUnits);
  // Shows the number of followers and, like the strip beside it, opens the friends screen.
  CardButton(e, "LevelsPanel", "LevelsText", card, palette::kGrape)->rect.Place(1, 0, -60, 40, 560, FingerSize::kUnits);
}

// Only the look and place are set here. MainMenu::BindButtons adds the presses by name and passes
// over a name it cannot find, so a button renamed here alone would do nothing, without any error.
void BuildButtons(Engine& e, Object* root) {
  MakeIconButton(e, "SettingsButton", root, "art/ui/icon_settings", palette::kGrape)
      ->rect.Place(1, 1, -60, -40, 220, 220);
  MakeButton(e, "LogoutButton", root, N_("LOGOUT"), palette::kBerry, 80)->rect.Place(1, 0, -60, 60, 460, 200);

  Object* play = MakeButton(e, "PlayButton", root, N_("PLAY NOW!"), palette::kLeaf, 140);
  // As wide as the two columns below together: 610 + 10 + 610 = 1230. The left column's -680 is
  // the right margin of 60, one button of 610 and the gap of 10.
  play->rect.Place(1, 1, -60, -320, 1230, 330);
  // Rows are 40 units apart: this one starts at 320 + 330 + 40 = 690, the next at 690 + 250 + 40 =
  // 980. A change of height means moving the rows below it.
  MakeButton(e, "LevelsButton", root, N_("LEVELS"), palette::kSky, 110)->rect.Place(1, 1, -680, -690, 610, 250);
  MakeButton(e, "TablesCheckButton", root, N_("TABLES CHECK"), palette::kLeaf, 70)->rect.Place(1, 1, -60, -690, 610, 250);
  MakeButton(e, "LevelEditorButton", root, N_("MAKE A LEVEL"), palette::kSun, 70)
      ->rect.Place(1, 1, -680, -980, 610, 240);
  MakeButton(e, "FriendsButton", root, N_("FRIENDS"), palette::kGrape, 90)->rect.Place(1, 1, -60, -980, 610, 240);
  MakeButton(e, "NewsFeedButton", root, N_("NEWS"), palette::kBerry, 90)->rect.Place(1, 1, -680, -1260, 610, 240);
  MakeButton(e, "StatisticsButton", root, N_("MY TABLES"), palette::kSky, 90)->rect.Place(1, 1, -60, -1260, 610, 240);
  MakeButton(e, "PracticeButton", root, N_("PRACTISE"), palette::kLeaf, 90)->rect.Place(1, 1, -680, -1540, 610, 220);
}

}  // namespace

void BuildMainMenu(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  Object* root = MakePanel(e, "MainMenu", nullptr, palette::kWhite,
                           gm && !gm->ThemeBackgrounds.empty() ? gm->GetTheme(0).Background : "");
  root->rect.Stretch();
  auto* menu = root->Add<MainMenu>();
  // MainMenu::Roaring waits a random time from 5 seconds up to this before each roar.
  menu->RoarFrequency = 15;
  // Speak picks a clip by its position, so the order matters: a clip put in before the last two
  // would shift the first greeting from 4 and the heatmap from 5.
  menu->Voices = {"voice/welcome_back0", "voice/welcome_back1", "voice/welcome_back2", "voice/welcome_back3",
                  "voice/welcome_first", "voice/heatmap"};

  BuildCard(e, root, gm);
  Object* dino = e.Create("Dinosaur", root);
  dino->rect.Place(0, 0, 200, 20, 1000, 760);
  // Turns nothing until MainMenu::InstDino has put the player's dinosaur on this stand and handed
  // it over.
  dino->Add<Rotator>();
  BuildButtons(e, root);

  e.Create("VoiceOver", root)->Add<SoundSource>();
  Object* roar = e.Create("Roar", root);
  roar->Add<SoundSource>();
  auto* r = roar->Add<Roar>();
  // Drops any list the component came with, so that it holds exactly roar0 to roar11.
  r->Roars.clear();
  for (int i = 0; i < 12; ++i) r->Roars.push_back("sounds/roar" + std::to_string(i));
}

}  // namespace brontix
