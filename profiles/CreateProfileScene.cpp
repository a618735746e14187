// The creation screen: the dinosaur in the middle between two arrows, the nine colour eggs
// beneath it, and the name-and-age panel that takes its place on the second page.
#include <array>

#include "core/GameManager.h"
#include "core/IconNames.h"
#include "core/NameLetters.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/Media.h"
#include "platform/TextInput.h"
#include "profiles/ColoredEgg.h"
#include "profiles/DinoChooser.h"
#include "profiles/ProfileScenes.h"
#include "profiles/SceneKit.h"
#include "profiles/FingerSize.h"

namespace brontix {

namespace {

struct Egg {
  const char* name;
  Color color;
  const char* spoken;  // what a screen reader calls it
};
constexpr std::array<Egg, 9> kEggs = {{
    // TRANSLATORS: the colours of the eggs a child picks a dinosaur's colour from.
    {"Red", {0.90f, 0.22f, 0.21f, 1}, NC_("colour", "Red")},
    {"Blue", {0.16f, 0.47f, 0.90f, 1}, NC_("colour", "Blue")},
    {"Green", {0.30f, 0.73f, 0.27f, 1}, NC_("colour", "Green")},
    {"White", {1, 1, 1, 1}, NC_("colour", "White")},
    {"Magenta", {0.91f, 0.25f, 0.73f, 1}, NC_("colour", "Magenta")},
    {"Purple", {0.52f, 0.31f, 0.80f, 1}, NC_("colour", "Purple")},
    {"Black", {0.20f, 0.20f, 0.22f, 1}, NC_("colour", "Black")},
    {"Yellow", {1.0f, 0.86f, 0.20f, 1}, NC_("colour", "Yellow")},
    {"Orange", {1.0f, 0.55f, 0.13f, 1}, NC_("colour", "Orange")},
}};
// Short enough for one line each, so all five read at the same size.
// TRANSLATORS: the age buttons a child taps when making a dinosaur.
constexpr std::array<const char*, 5> kAgeCaptions = {N_("up to 5"), N_("6 - 7"), N_("8 - 9"), N_("10 - 11"), N_("12 +")};

void BuildDemoPanel(Engine& e, Object* root) {
  Object* demo = MakePanel(e, "DemoPanel", root, palette::kWhite, "art/ui/panel");
  demo->rect.Place(0.5f, 0.5f, 0, 0, 2200, 1300);
  Object* ask = MakeText(e, "NamePrompt", demo, N_("What is your name?"), 100, palette::kInk, true);
  ask->rect.Place(0.5f, 1, 0, -90, 1900, 150);
  Object* name = MakeInput(e, "NameText", demo, N_("Type your name here"), static_cast<int>(NameLetters::kMaxLetters));
  // The server takes letters only; the field never shows a digit or symbol it would refuse.
  // Typing is this page's first job: letters reach the field wherever the ring is.
  if (auto* in = name->Get<TextInput>()) {
    in->keep = [](const std::string& t) { return NameLetters::Kept(t); };
    in->takesAllTyping = true;
  }
  name->rect.Place(0.5f, 1, 0, -270, 1500, 200);
  Object* age = MakeText(e, "AgePrompt", demo, N_("How old are you?"), 100, palette::kInk, true);
  age->rect.Place(0.5f, 1, 0, -560, 1900, 150);
  Object* ages = e.Create("Ages", demo);
  ages->rect.Place(0.5f, 0, 0, 170, 2000, 240);
  auto* row = ages->Add<ListLayout>();
  row->horizontal = true;
  row->spacing = 25;
  row->fitContent = false;
  for (size_t i = 0; i < kAgeCaptions.size(); ++i) {
    Object* b = MakeButton(e, std::to_string(i), ages, kAgeCaptions[i], palette::kWhite, 70);
    b->tag = "AgeButton";
    b->rect.sizeDelta = {380, FingerSize::kUnits};
    b->FindChild("Caption")->Get<Label>()->color = palette::kInk;
  }
}

}  // namespace

void BuildCreateProfile(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  Object* root = MakePanel(e, "CreateProfile", nullptr, palette::kWhite,
                           gm && !gm->ThemeBackgrounds.empty() ? gm->GetTheme(0).Background : "");
  root->rect.Stretch();
  auto* chooser = root->Add<DinoChooser>();
  root->Add<MirroredRightToLeft>();
  chooser->Voices = {"voice/dino0", "voice/dino1", "voice/dino2", "voice/dino3", "voice/dino4", "voice/profile_greeting"};
  chooser->ButtonTint = palette::kSun;
  Object* voice = e.Create("VoiceOver", root);
  voice->Add<SoundSource>();

  Object* banner = MakePanel(e, "TitleBanner", root, palette::kWhite, "art/ui/banner");
  banner->rect.Place(0.5f, 1, 0, -30, 2000, 340);
  Object* title = MakeText(e, "TitleText", banner, N_("Choose Your Dinosaur & Colour"), 110, palette::kInk, true);
  title->rect.Stretch(180, 100, 180, 40);

  Object* stage = e.Create("DinoChooser", root);
  stage->rect.Place(0.5f, 0.5f, 0, 120, 1000, 1000);

  Object* left = e.Create("DinoLeftPanel", root);
  left->rect.Place(0, 0.5f, 260, 120, 320, 320);
  MakeIconButton(e, "DinoLeft", left, "art/ui/icon_left", palette::kSky, NC_("button name", "Previous dinosaur"))
      ->rect.Stretch();
  Object* right = e.Create("DinoRightPanel", root);
  right->rect.Place(1, 0.5f, -260, 120, 320, 320);
  MakeIconButton(e, "DinoRight", right, "art/ui/icon_right", palette::kSky, NC_("button name", "Next dinosaur"))
      ->rect.Stretch();

  Object* colours = e.Create("Colors", root);
  // Nine eggs each a finger wide.
  colours->rect.Place(0.5f, 0, 0, 330, 9 * FingerSize::kUnits + 8 * 12, 280);
  auto* row = colours->Add<ListLayout>();
  row->horizontal = true;
  row->spacing = 12;
  row->fitContent = false;
  for (const Egg& egg : kEggs) {
    Object* b = e.Create(egg.name, colours);
    b->rect.sizeDelta = {FingerSize::kUnits, 280};
    b->Add<Image>("art/ui/egg", egg.color)->preserveAspect = true;
    b->Add<Button>();
    IconNames::Give(e, *b, "", egg.spoken);
    b->Add<ColoredEgg>(egg.color);
    // The chosen egg wears a tick at its foot.
    Object* mark = e.Create(DinoChooser::kChosenMark, b);
    mark->rect.Place(0.5f, 0, 0, -30, 110, 110);
    mark->Add<Image>("art/ui/button_round", palette::kWhite)->raycastTarget = false;
    Object* tick = e.Create("Tick", mark);
    tick->rect.Stretch(18, 18, 18, 18);
    Image* t = tick->Add<Image>("art/ui/icon_check", palette::kLeaf);
    t->preserveAspect = true;
    t->raycastTarget = false;
    mark->SetActive(false);
  }

  BuildDemoPanel(e, root);

  MakeButton(e, "CancelButton", root, N_("BACK"), palette::kBerry, 100, "CancelButtonText")
      ->rect.Place(0, 0, 80, 60, 560, 220);
  MakeButton(e, "ContinueButton", root, N_("NEXT"), palette::kLeaf, 100, "ContinueButtonText")
      ->rect.Place(1, 0, -80, 60, 560, 220);
}

}  // namespace brontix
