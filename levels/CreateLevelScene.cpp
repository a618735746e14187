/*
 * Builds the level editor's scene in code: backdrop, banner, instruction card, nine pages stacked
 * in one area, and the buttons that move between them. The CreateLevel behaviour on the root finds
 * these objects by name when it starts, so a name changed here must be changed there too. Choice
 * buttons are made here with their values, while the theme, calculator and key panels are left
 * empty for CreateLevel to fill with copies of the tile template. Tags let the behaviour collect
 * whatever is selected on the page being shown.
 */
#include "levels/CreateLevelScene.h"

#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "levels/CreateLevel.h"
#include "levels/LevelLook.h"
#include "levels/SelectableButton.h"
#include "levels/SelectableImage.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Layouts.h"
#include "platform/Media.h"
#include "platform/TextInput.h"

namespace brontix {

namespace {
constexpr Color kIdle = look::kWhite;
constexpr Color kChosen = look::kSun;

struct Choice {
  int value;
  std::string caption;
};

// A page filling the editor's working area.
Object* Page(Engine& e, Object* area, int number) {
  // Numbers count from 1, to match the Screen1 to Screen9 that CreateLevel::AddPages looks up.
  Object* page = e.Create("Screen" + std::to_string(number), area);
  page->rect.Stretch();
  return page;
}

// A centred grid of cells inside a page.
Object* GridOf(Engine& e, Object* parent, const std::string& name, int columns, int rows, Vec2 cell, float gap,
             float y = 0) {
  Object* grid = e.Create(name, parent);
  // The size is that of the cells plus the gaps between them: the times tables grid, 6 by 2 cells
  // of 340 by 220 with gaps of 40, is 6 * 340 + 5 * 40 = 2240 wide and 2 * 220 + 40 = 480 high.
  grid->rect.Place(0.5f, 0.5f, 0, y, columns * cell.x + (columns - 1) * gap, rows * cell.y + (rows - 1) * gap);
  GridLayout* g = grid->Add<GridLayout>();
  g->cellSize = cell;
  g->spacing = {gap, gap};
  g->columns = columns;
  return grid;
}

// One choice per value, each captioned with its count.
template <typename Caption>
std::vector<Choice> Counted(std::initializer_list<int> values, Caption caption) {
  std::vector<Choice> out;
  // The button keeps the int and the caption gets it unsigned, for choosing the plural form, so
  // values must not be negative.
  for (int v : values) out.push_back(Choice{v, caption(static_cast<unsigned long>(v))});
  return out;
}

// A row of selectable buttons; the one whose value is `initial` starts selected.
void Buttons(Engine& e, Object* grid, const std::string& prefix, const std::vector<Choice>& choices, bool oneOfGroup,
             int initial, int fontSize) {
  for (const Choice& c : choices) {
    Object* o = e.Create(prefix + std::to_string(c.value), grid);
    // CreateLevel collects the choices by this tag; a button without it could be selected but
    // would never be read.
    o->tag = SelectableButton::kTag;
    o->Add<Image>("art/ui/button", kIdle);
    o->Add<Button>();
    Object* text = e.Create("Text", o);
    // Unselected the label's top corner sits 30 above the button, so the caption is centred.
    text->rect.Stretch(20, -30, 20, -SelectableButton::kUnselectedLabelTop);
    Label* l = text->Add<Label>(GameManager::Shown(e, c.caption), fontSize, look::kInk);
    l->bold = true;
    auto* b = o->Add<SelectableButton>();
    b->SelectedSprite = "art/ui/button_selected";
    b->UnselectedSprite = "art/ui/button";
    b->SelectedTint = kChosen;
    b->Toggleable = oneOfGroup;
    b->value = c.value;
    // An initial value that matches no choice leaves the whole group unselected.
    b->state = c.value == initial ? 1 : 0;
  }
}

// The caller owns the template, and CreateLevel::FillTiles copies it once for each entry of a look
// table. Its picture and texts start empty; each copy is given its index and table afterwards.
std::shared_ptr<Object> TileTemplate(Engine& e) {
  auto tile = e.CreateTemplate("Tile");
  tile->tag = SelectableImage::kTag;
  Image* frame = tile->Add<Image>("", SelectableImage::kIdleFrame);
  frame->cornerRadius = 40;
  tile->Add<Button>();
  auto* s = tile->Add<SelectableImage>();
  s->SelectedColor = look::kLeaf;
  Object* pic = e.Create("Image", tile.get());
  pic->rect.Stretch(24, 110, 24, 24);
  Image* img = pic->Add<Image>("", look::kWhite);
  img->preserveAspect = true;
  // The picture covers much of the tile, so it must let taps through to the button on the tile
  // itself.
  img->raycastTarget = false;
  look::Text(e, pic, "DisplayText", "", 90, 0.5f, 0.5f, 0, 0, 600, 140, TextAlign::Center, look::kInk, true);
  Object* name = look::Text(e, tile.get(), "Text", "", 64, 0.5f, 0, 0, 12, 600, 90, TextAlign::Center,
                            look::kWhite, true);
  name->rect.Stretch(20, 12, 20, 0);
  // Stretch has tied the name to all four edges. Moving the upper anchor down to the lower edge
  // keeps the side insets of 20 but takes the height from sizeDelta, so this must follow Stretch.
  // With the pivot at the bottom, the strip runs from 12 to 102 above the tile's lower edge, below
  // the picture's inset of 110.
  name->rect.anchorMax = {1, 0};
  name->rect.sizeDelta.y = 90;
  name->rect.pivot = {0.5f, 0};
  name->rect.anchoredPosition.y = 12;
  return tile;
}

// The box hangs from the parent's upper edge: y is negative and gives the distance down to its
// top, and h is its height. The limit is in characters.
Object* Input(Engine& e, Object* parent, const std::string& name, const std::string& placeholder, int limit, float y,
              float h) {
  Object* o = e.Create(name, parent);
  o->rect.Place(0.5f, 1, 0, y, 1900, h);
  Image* img = o->Add<Image>("", look::kWhite);
  img->cornerRadius = 50;
  auto* in = o->Add<TextInput>();
  in->placeholder = GameManager::Shown(e, placeholder);
  in->characterLimit = limit;
  // The front end draws the typed text with the input's own label's look.
  Label* l = o->Add<Label>("", 80, look::kInk);
  l->align = TextAlign::Left;
  return o;
}

void WelcomePage(Engine& e, Object* page) {
  Object* disc = e.Create("WelcomeIcon", page);
  // The disc is centred 170 above the page's middle and reaches from 90 below it to 430 above; the
  // text underneath spans 170 to 350 below, which leaves a gap of 80.
  disc->rect.Place(0.5f, 0.5f, 0, 170, 520, 520);
  disc->Add<Image>("art/ui/button_round", look::kSun)->raycastTarget = false;
  Object* pencil = e.Create("WelcomePencil", disc);
  pencil->rect.Stretch(110, 110, 110, 110);
  Image* glyph = pencil->Add<Image>("art/ui/icon_pencil", look::kWhite);
  glyph->preserveAspect = true;
  glyph->raycastTarget = false;
  look::Text(e, page, "WelcomeText", N_("Let's build a level!"), 130, 0.5f, 0.5f, 0, -260, 2000, 180,
             TextAlign::Center, look::kWhite, true);
}

// The names NameText and DescriptionText are the ones CreateLevel::Share reads. Measured down from
// the card's top, the name box takes 170 to 360, the second label 420 to 530 and the description
// box 540 to 940.
void NamePage(Engine& e, Object* page) {
  Object* card = e.Create("NameCard", page);
  card->rect.Stretch(100, 20, 100, 20);
  card->Add<Image>("", Color{1, 1, 1, 0.85f})->cornerRadius = 70;
  look::Text(e, card, "NameLabel", N_("Level Name"), 80, 0.5f, 1, 0, -50, 1900, 110, TextAlign::Left, look::kInk, true);
  Input(e, card, "NameText", N_("Type a name for your level"), 30, -170, 190);
  look::Text(e, card, "DescriptionLabel", N_("Description"), 80, 0.5f, 1, 0, -420, 1900, 110, TextAlign::Left,
             look::kInk, true);
  Input(e, card, "DescriptionText", N_("What should players do?"), 120, -540, 400);
}
}  // namespace

void BuildCreateLevelScene(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  Object* root = e.Create("CreateLevel");
  root->rect.Stretch();
  root->Add<MirroredRightToLeft>();

  Object* bg = e.Create("EditorBackground", root);
  bg->rect.Stretch();
  bg->Add<Image>(gm ? gm->GetTheme(0).Background : std::string(), look::kWhite)->raycastTarget = false;

  Object* banner = e.Create("EditorBanner", root);
  banner->rect.Place(0.5f, 1, 0, -40, 1500, 210);
  banner->Add<Image>("", look::kSun)->cornerRadius = 100;
  look::Text(e, banner, "EditorTitle", N_("Craftory: make a level"), 110, 0.5f, 0.5f, 0, 0, 1400, 190, TextAlign::Center, look::kInk,
             true);
  look::IconButton(e, root, "ExitLevelEditor", "art/ui/icon_back", look::kCoral, 0, 1, 70, -45, 210);

  auto* editor = root->Add<CreateLevel>();
  // One clip for each page, editor0 to editor8, in page order, because Speak uses the page index
  // to pick one.
  for (int i = 0; i <= CreateLevel::kLastPage; ++i) editor->Voices.push_back("voice/editor" + std::to_string(i));
  // Must be set by the time CreateLevel::Start runs: without a template FillTiles returns early
  // and the three panels stay empty.
  editor->SelectableImage = TileTemplate(e);

  Object* card = e.Create("InstructionsCard", root);
  card->rect.Place(0.5f, 1, 0, -290, 2400, 330);
  card->Add<Image>("", Color{1, 1, 1, 0.92f})->cornerRadius = 70;
  // The first text is set here because CreateLevel::Initialise sets none; DoPage replaces it at
  // each page change.
  look::Text(e, card, "Instructions", editor->Descriptions[0], 74, 0.5f, 0.5f, 0, 0, 2260, 300);

  Object* area = e.Create("EditorPages", root);
  // On the 2048-high design canvas this takes 300 to 1420 from the bottom. The instruction card
  // above ends at 2048 - 290 - 330 = 1428, and the arrows below reach up to 60 + 230 = 290.
  area->rect.Place(0.5f, 0, 0, 300, 2400, 1120);

  WelcomePage(e, Page(e, area, 1));

  std::vector<Choice> tables;
  for (int t = 1; t <= 12; ++t) tables.push_back({t, std::to_string(t)});
  // Several tables may be chosen, so this group is not one-of. The -1 matches no table: the player
  // starts with none and must pick one to go on.
  Buttons(e, GridOf(e, Page(e, area, 2), "TablesGrid", 6, 2, {340, 220}, 40), "Table", tables, false, -1, 100);

  // The 30 here and the 3 for lives repeat the starting ProblemTime and Lives in CreateLevel;
  // change them together.
  Buttons(e, GridOf(e, Page(e, area, 3), "TimesGrid", 3, 2, {640, 220}, 60), "Time",
          Counted({5, 10, 15, 20, 30, 45},
                  [&](unsigned long n) { return GameManager::ShownN(e, "{n} second", "{n} seconds", n); }),
          true, 30, 80);

  Buttons(e, GridOf(e, Page(e, area, 4), "LivesGrid", 5, 1, {400, 220}, 50), "Lives",
          Counted({1, 2, 3, 5, 10}, [&](unsigned long n) { return GameManager::ShownN(e, "{n} life", "{n} lives", n); }),
          true, 3, 80);

  // The question-type codes of the play screen: 1 times tables, 2 missing numbers, 3 division, 4 a mix.
  Buttons(e, GridOf(e, Page(e, area, 5), "TypesGrid", 2, 2, {1050, 260}, 60), "Type",
          {{1, N_("Times tables: 3 \u00D7 3 = ?")},
           {2, N_("Missing numbers: 3 \u00D7 ? = 9")},
           {3, N_("Division: 9 \u00f7 3 = ?")},
           {4, N_("A mixture of all three")}},
          true, 1, 72);

  // Only the grid is made here. Its size allows for six tiles, 3 * 700 + 2 * 50 = 2200 by 2 * 500
  // + 50 = 1050, within the 2400 by 1120 area; the next two panels have room for four each.
  GridOf(e, Page(e, area, 6), "ThemePanel", 3, 2, {700, 500}, 50);
  GridOf(e, Page(e, area, 7), "CalcPanel", 2, 2, {1000, 480}, 60);
  GridOf(e, Page(e, area, 8), "KeysPanel", 4, 1, {480, 520}, 50);
  NamePage(e, Page(e, area, 9));

  look::IconButton(e, root, "LeftButton", "art/ui/icon_left", look::kSky, 0, 0, 80, 60, 230,
                   NC_("button name", "Previous page"));
  look::IconButton(e, root, "RightButton", "art/ui/icon_right", look::kSky, 1, 0, -80, 60, 230,
                   NC_("button name", "Next page"));
  // Sits in the same corner as RightButton. CreateLevel shows one or the other: Initialise hides
  // this one, and ResetButtons swaps them on the last page.
  look::CaptionButton(e, root, "ShareButton", N_("SHARE"), look::kLeaf, 1, 0, -80, 60, 640, 230, look::kWhite);

  // Has no clip of its own; CreateLevel::Speak finds it by name and sets the page's clip before
  // playing.
  Object* voice = e.Create("VoiceOver", root);
  voice->Add<SoundSource>();
}

void RegisterLevelEditorScene(Engine& engine) { engine.RegisterScene("CreateLevel", BuildCreateLevelScene); }

}  // namespace brontix
