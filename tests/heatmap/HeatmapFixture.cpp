/*
 * Opens the heatmap over a stub menu with a scripted server, and reads its cells back by row and
 * column. A test fills a Stats through With, turns it into a reply with Json and passes that to
 * OpenWith, which loads the scenes, answers the statistics request and steps the frames that show
 * it. The cell readers look among the tiles on display, so they need an open board.
 */
#include "tests/heatmap/HeatmapFixture.h"

#include <nlohmann/json.hpp>

#include "core/CoreScenes.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "social/HeatmapScene.h"

namespace brontix {

namespace {
FakeHttp& InstallHttp(Engine& e) {
  auto* http = new FakeHttp;
  e.SetHttp(std::unique_ptr<HttpClient>(http));
  return *http;
}

// Gives the grid's own row, so writes reach the grid. The number n runs from 1 to 12 and is not
// checked.
std::vector<int>& RowOf(StatsObj& g, int n) {
  std::vector<int>* rows[] = {&g.row1, &g.row2, &g.row3, &g.row4,  &g.row5,  &g.row6,
                              &g.row7, &g.row8, &g.row9, &g.row10, &g.row11, &g.row12};
  return *rows[n - 1];
}

// A missing cell or label gives a marker text, so a comparison fails with a readable message
// instead of a crash.
std::string LabelText(Object* cell, const char* name) {
  Object* o = cell ? cell->FindDescendant(name) : nullptr;
  return o && o->Get<Label>() ? o->Get<Label>()->text : "<no label>";
}
}  // namespace

HeatmapFixture::HeatmapFixture() : http(InstallHttp(h.engine)) {
  RegisterCoreScenes(h.engine);
  RegisterHeatmapScene(h.engine);
  h.engine.RegisterScene("MainMenu", [](Engine& e) { e.Create("MainMenuStub"); });
  h.gm.SetUser("REX", std::string(kMe));
  h.gm.IsConnected = true;
}

Stats HeatmapFixture::With(std::initializer_list<Fact> facts) {
  Stats s;
  // Every row gets its twelve zeros first; the writes below index straight into them and need j
  // from 1 to 12.
  for (StatsObj* g : {&s.corrects, &s.incorrects, &s.correcttimes})
    for (int n = 1; n <= 12; ++n) RowOf(*g, n).assign(12, 0);
  for (const Fact& f : facts) {
    RowOf(s.corrects, f.n)[static_cast<size_t>(f.j - 1)] = f.c;
    RowOf(s.incorrects, f.n)[static_cast<size_t>(f.j - 1)] = f.w;
    RowOf(s.correcttimes, f.n)[static_cast<size_t>(f.j - 1)] = f.t;
  }
  return s;
}

std::string HeatmapFixture::Json(const Stats& s) {
  auto grid = [](const StatsObj& g) {
    nlohmann::json j = nlohmann::json::object();
    for (int n = 1; n <= 12; ++n) j["row" + std::to_string(n)] = g.Row(n);
    return j;
  };
  return nlohmann::json{{"corrects", grid(s.corrects)},
                        {"incorrects", grid(s.incorrects)},
                        {"correcttimes", grid(s.correcttimes)}}
      .dump();
}

FakeHttp::Request* HeatmapFixture::Open() {
  // The menu is loaded first so that it is still there as the main scene once the heatmap closes.
  h.Load("MainMenu");
  h.LoadOnTop("Heatmap");
  h.Frames(1);
  auto sent = http.To("/stats");
  return sent.empty() ? nullptr : sent.back();
}

void HeatmapFixture::OpenWith(const std::string& reply) {
  FakeHttp::Request* r = Open();
  // A fatal assertion leaves only this function; the calling test carries on.
  ASSERT_NE(r, nullptr);
  FakeHttp::Reply(r, reply);
  h.Frames(2);
}

Object* HeatmapFixture::Tile(int n, int j) const {
  auto tiles = h.Tagged("HeatmapTile");
  // Counts row by row: 3 x 5 is at 2 * 12 + 4 = 28. A negative result turns into a huge size and
  // so gives null below.
  const size_t at = static_cast<size_t>((n - 1) * 12 + (j - 1));
  return at < tiles.size() ? tiles[at] : nullptr;
}

HeatmapBox& HeatmapFixture::Box(int n, int j) const {
  Object* t = Tile(n, j);
  HeatmapBox* box = t ? t->Get<HeatmapBox>() : nullptr;
  // A reference cannot be null, so a missing cell has to be thrown.
  if (!box) throw std::runtime_error("no cell " + std::to_string(n) + " x " + std::to_string(j));
  return *box;
}

std::string HeatmapFixture::Upper(int n, int j) const { return LabelText(Tile(n, j), "HMBText"); }
std::string HeatmapFixture::Lower(int n, int j) const { return LabelText(Tile(n, j), "HMBTextLower"); }
Color HeatmapFixture::Tint(int n, int j) const {
  Object* t = Tile(n, j);
  // No real colour has negative parts, so a missing cell cannot match an expected one.
  return t && t->Get<Image>() ? t->Get<Image>()->color : Color{-1, -1, -1, -1};
}

}  // namespace brontix
