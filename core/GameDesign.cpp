#include "platform/Catalogue.h"
#include "core/GameDesign.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Media.h"

namespace brontix {

namespace {

constexpr const char* kFlagFolder = "/usr/share/iso-flags-svg/country-4x3";

// A dinosaur: a body layer that takes the player's colour and a details layer over it.
std::shared_ptr<Object> DinosaurTemplate(Engine& e, int kind) {
  std::string base = "art/dinos/dino" + std::to_string(kind);
  auto dino = e.CreateTemplate("Dinosaur" + std::to_string(kind));
  dino->rect.sizeDelta = {1000, 800};  // the art's own canvas
  Object* body = e.Create("Body", dino.get());
  body->rect.Stretch();
  // The body is a MeshPart because ColorDinosaur tints parts of that type; the details are an
  // Image and keep their own colours.
  body->Add<MeshPart>(base + "_body");
  Object* details = e.Create("Details", dino.get());
  details->rect.Stretch();
  details->Add<Image>(base + "_details")->raycastTarget = false;
  return dino;
}

}  // namespace

void FillGameDesign(GameManager& gm, Engine& e) {
  // Names, pictures and problem colours as assets/CATALOGUE.md lists them.
  // TRANSLATORS: the names of the level looks, shown under small pictures in the level maker.
  gm.ThemeNames = {N_("Jungle"), N_("Volcano"), N_("Beach"), N_("Night"), N_("Desert"), N_("Glacier")};
  gm.ThemeBackgrounds = {"art/themes/theme0_jungle", "art/themes/theme1_volcano",
                         "art/themes/theme2_beach",  "art/themes/theme3_night",
                         "art/themes/theme4_desert", "art/themes/theme5_glacier"};
  gm.CalculatorNames = {N_("Classic"), N_("Bubblegum"), N_("Jungle Wood"), N_("Space")};
  gm.CalculatorProblemColors = {*ParseHtmlColor("#1E4D2B"), *ParseHtmlColor("#B0306A"),
                                *ParseHtmlColor("#5A3418"), *ParseHtmlColor("#FFE66D")};
  gm.Calculators.clear();
  gm.CalculatorBackgrounds.clear();
  gm.CalculatorProblemFonts.clear();
  gm.CalculatorProblemFontSizes.clear();
  for (int i = 0; i < 4; ++i) {
    gm.Calculators.push_back("art/calc/calc" + std::to_string(i) + "_panel");
    gm.CalculatorBackgrounds.push_back("art/calc/calc" + std::to_string(i) + "_keypad");
    gm.CalculatorProblemFonts.push_back("andika");
    gm.CalculatorProblemFontSizes.push_back(170);
  }
  gm.KeyNames = {N_("Plain"), N_("Bubble"), N_("Tile"), N_("Pillow")};
  gm.Keys = {"art/calc/key0", "art/calc/key1", "art/calc/key2", "art/calc/key3"};
  gm.UISounds = {"sounds/click0", "sounds/click1", "sounds/click2"};

  gm.Dinosaurs.clear();
  for (int kind = 0; kind < 5; ++kind) gm.Dinosaurs.push_back(DinosaurTemplate(e, kind));

  // Every flag the system's flag package has, by upper-case code; "GB" is always there.
  gm.Flags.clear();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kFlagFolder, ec)) {
    std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".svg" || stem.size() != 2) continue;
    std::string code;
    for (char c : stem) code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    gm.Flags[code] = "flags/" + stem;
  }
  gm.Flags.emplace("GB", "flags/gb");

  if (auto text = e.ReadResource("levels/official.json")) {
    gm.JSONFile = *text;
  } else {
    e.log().Write("The official levels resource is missing");
  }
}

}  // namespace brontix
