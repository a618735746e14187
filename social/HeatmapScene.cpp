#include "social/HeatmapScene.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "profiles/SceneKit.h"
#include "social/Heatmap.h"
#include "social/HeatmapBox.h"
#include "social/FluencyBoard.h"
#include "core/facts/FactBook.h"

namespace brontix {

namespace {
// Poorest to best, dark violet through teal to yellow: each step is lighter than the last, so
// the board reads without telling red from green.
const std::vector<Color> kScale = {
    {0.267f, 0.005f, 0.329f, 1}, {0.282f, 0.157f, 0.471f, 1}, {0.243f, 0.290f, 0.537f, 1},
    {0.192f, 0.408f, 0.557f, 1}, {0.149f, 0.510f, 0.557f, 1}, {0.122f, 0.620f, 0.537f, 1},
    {0.208f, 0.718f, 0.475f, 1}, {0.427f, 0.804f, 0.349f, 1}, {0.706f, 0.871f, 0.173f, 1},
    {0.992f, 0.906f, 0.145f, 1}};

std::shared_ptr<Object> CellTemplate(Engine& e) {
  auto cell = e.CreateTemplate("HMB");
  cell->tag = Heatmap::kTileTag;
  auto* img = cell->Add<Image>("", HeatmapBox::kUnanswered);
  img->cornerRadius = 12;
  auto* box = cell->Add<HeatmapBox>();
  // The assignment copies the ten colours, so valid entries run from 0 to 9 and a change to one
  // box's Colors leaves kScale alone.
  box->Colors = kScale;

  // In a cell 148 high the question spans 64 to 140 from the bottom and the figure 10 to 66, so a
  // new cell height means new insets for both.
  Object* upper = e.Create("HMBText", cell.get());
  upper->rect.Stretch(6, 64, 6, 8);
  auto* question = upper->Add<Label>("", 58, palette::kWhite);
  question->bold = true;
  question->wrap = false;
  Object* lower = e.Create("HMBTextLower", cell.get());
  lower->rect.Stretch(6, 10, 6, 82);
  auto* figure = lower->Add<Label>("", 50, palette::kWhite);
  figure->wrap = false;
  return cell;
}

// The first view: its own board over the other views' cells, with the legend beneath it.
void BuildFluencyBoard(Engine& e, Object* root) {
  Object* board = e.Create("FluencyBoard", root);
  board->rect.Stretch(0, 0, 0, 230);
  board->Add<Image>("", palette::kSand);
  board->Add<Button>();  // a tap anywhere on it moves to the next view
  board->Add<FluencyBoard>();

  Object* grid = e.Create("FluencyGrid", board);
  grid->rect.Stretch(34, 170, 34, 0);
  auto* layout = grid->Add<GridLayout>();
  layout->columns = Heatmap::kFacts;
  layout->cellSize = {Heatmap::kCellWidth, 136};
  for (int m = 1; m <= 12; ++m)
    for (int t = 1; t <= 12; ++t) {
      Object* cell = e.Create("Fluency" + std::to_string(m) + "x" + std::to_string(t), grid);
      cell->tag = FluencyBoard::kTileTag;
      auto* img = cell->Add<Image>("", FluencyBoard::Look(FluencyBoard::Kind::NotMet).color);
      img->cornerRadius = 12;
      img->raycastTarget = false;
      Object* upper = MakeText(e, "FluencyQuestion", cell, std::to_string(m) + " \u00D7 " + std::to_string(t), 54,
                               FluencyBoard::kText, true);
      upper->rect.Stretch(4, 60, 4, 6);
      upper->Get<Label>()->wrap = false;
      Object* lower = MakeText(e, "FluencyFigure", cell, N_("not yet"), 46, FluencyBoard::kText);
      lower->rect.Stretch(4, 8, 4, 74);
      // One line: two words wrapped into a cell this low would not fit and be cut.
      lower->Get<Label>()->wrap = false;
    }

  Object* legend = e.Create("FluencyLegend", board);
  legend->rect.Place(0.5f, 0, 0, 24, 2640, 130);
  float x = 0;
  for (const auto& k : FluencyBoard::kKinds) {
    Object* swatch = MakePanel(e, std::string("Legend") + k.name, legend, k.color);
    swatch->rect.Place(0, 0.5f, x, 0, 110, 110);
    Object* name = MakeText(e, std::string("LegendText") + k.name, legend, k.name, 64, palette::kInk, true);
    name->rect.Place(0, 0.5f, x + 130, 0, 520, 110);
    x += 670;
  }
}

void BuildHeatmapScene(Engine& e) {
  Object* root = e.Create(Heatmap::kScene);
  root->rect.Stretch();
  // Opaque and tap-taking: the menu beneath must not be pressed through the board.
  root->Add<Image>("", palette::kSand);

  Object* header = MakeText(e, "HMHeaderText", root, N_("Fluency"), 110, palette::kInk, true);
  header->rect.Place(0.5f, 1, 0, -20, 1800, 140);
  // One line between the title and the board: too low for two.
  Object* hint = MakeText(e, "HMHintText", root, Heatmap::kHint, 48, palette::kInk);
  hint->rect.Place(0.5f, 1, 0, -158, 2600, 66);
  hint->Get<Label>()->wrap = false;

  Object* container = e.Create("Container", root);
  container->rect.Stretch(34, 30, 34, 230);
  // A dark backing: the seams between cells read as grid lines, and a tap on them steps too.
  container->Add<Image>("", palette::kInk);
  container->Add<Button>();
  auto* grid = container->Add<GridLayout>();
  grid->columns = Heatmap::kFacts;
  grid->cellSize = {Heatmap::kCellWidth, 148};

  BuildFluencyBoard(e, root);
  Object* close = MakeIconButton(e, "HeatmapClose", root, "art/ui/icon_close", palette::kBerry);
  close->rect.Place(1, 1, -40, -25, 180, 180);

  Object* error = e.Create("ErrorPanel", root);
  error->rect.Stretch();
  error->Add<Image>("", palette::kShade);
  error->Add<Button>();
  Object* panel = MakePanel(e, "ErrorBox", error, palette::kWhite, "art/ui/panel");
  panel->rect.Place(0.5f, 0.5f, 0, 0, 1800, 1000);
  Object* text = MakeText(e, "ErrorText", panel, "", 90);
  text->rect.Stretch(120, 360, 120, 120);
  // Not a button of its own: a tap anywhere on the error panel closes the board.
  Object* ok = MakePanel(e, "ErrorOkButton", panel, palette::kLeaf, "art/ui/button");
  ok->rect.Place(0.5f, 0, 0, 110, 600, 220);
  MakeText(e, "ErrorOkText", ok, N_("OK"), 90, palette::kWhite, true)->rect.Stretch(30, 30, 30, 40);

  auto* map = root->Add<Heatmap>();
  map->HMB = CellTemplate(e);
}
}  // namespace

void RegisterHeatmapScene(Engine& engine) { engine.RegisterScene(Heatmap::kScene, BuildHeatmapScene); }

}  // namespace brontix
