#pragma once
// The game under test as the player sees it: the harness's game state, the play screen on the
// first official level, and an off-screen canvas of 1280 x 720 that draws it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/OffscreenCanvas.h"
#include "interface/InputRouter.h"
#include "interface/Presenter.h"
#include "frontend/TreeRenderer.h"
#include "tests/harness/FakeHttp.h"
#include "tests/harness/Harness.h"
#include "ui/BrontixGame.h"
#include "ui/GameScenes.h"
#include "interface/Layout.h"
#include "interface/UiState.h"

namespace brontix {

class FrontFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_Init(0);
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
  }

  Harness h;
  // What the player sees and taps, with the game's keys.
  Presenter presenter{h.engine};
  std::unique_ptr<OffscreenCanvas> canvas;
  std::vector<ShownItem> items;
  DrawFrame frame;  // the commands last drawn

  // A config folder of the test's own (the player's kept settings), gone when it ends.
  const std::string configDir =
      (std::filesystem::temp_directory_path() / ("brontix-front-" + std::to_string(::getpid()))).string();
  ~FrontFixture() override {
    std::error_code ec;
    std::filesystem::remove_all(configDir, ec);
  }

  FrontFixture() {
    RegisterGameScenes(h.engine);
    BrontixGame().AddActions(presenter.actions());
    // The signed-in player's font, sizes and palette, as the game's front ends draw them.
    presenter.SetLook([this] { return BrontixGame().Look(h.engine); });
    canvas = std::make_unique<OffscreenCanvas>(1280, 720, h.engine.assetRoot, &h.engine.log());
  }

  void LoadGame() {
    ASSERT_FALSE(h.gm.OfficialLevels.levels.empty());
    h.gm.SetLevelParams(h.gm.OfficialLevels.levels.front());
    h.Load("Game");
  }

  // Draws the tree as it is now.
  void Render() {
    frame = presenter.Frame(canvas->sizes(), h.engine.clock().realTime());
    items = presenter.drawn();
    canvas->Draw(frame);
  }

  const CanvasView& view() const { return canvas->renderer().view(); }

  // The pixel rectangle of an object as last drawn (its layout rectangle when it was not).
  SDL_Rect PixelsOf(const std::string& name) const {
    EXPECT_FALSE(items.empty()) << "PixelsOf follows a Render";
    Object* o = h.Find(name);
    Rect r = Layout::RectOf(h.engine, *o);
    for (auto& i : items)
      if (i.object == o) r = i.rect;
    // Every pixel it touches, partly covered edges included.
    PixelRect p = view().ToPixels(r);
    int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
    return {x, y, static_cast<int>(std::ceil(p.x + p.w)) - x, static_cast<int>(std::ceil(p.y + p.h)) - y};
  }

  // Pixels inside (or outside) a rectangle that differ between two drawings.
  struct Diff {
    int inside = 0, outside = 0;
  };
  static Diff Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w, SDL_Rect r) {
    Diff d;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] == b[i]) continue;
      int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
      bool in = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      (in ? d.inside : d.outside)++;
    }
    return d;
  }

  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> p;
    for (int y = 0; y < canvas->height(); ++y)
      for (int x = 0; x < canvas->width(); ++x) p.push_back(canvas->Pixel(x, y));
    return p;
  }

  // What the screens ask the server for, answered with the longest names a child can have.
  static std::map<std::string, std::string> LongNameReplies() {
    const std::string leader =
        R"({"id":"WXYZ0001","name":"PACHYCEPHALOSAURUS","score":1234567,"countrycode":"GB","rpglevel":"143",)"
        R"("followers":999,"following":999})";
    return {
        {"/users", R"({"users":[{"name":"TYRANNOSAURUSREX","id":"ABCDWXYZ"},{"name":"AMYRAPTOR","id":"ABCDWXYY"}]})"},
        {"/globalleaderboard", R"({"leaderboard":[)" + leader + "," + leader + "]}"},
        {"/newsfeed", R"({"news":[{"id":"L1","text":"PACHYCEPHALOSAURUS got the top score on Multiplication Madness!",)"
                      R"("timestamp":1766534400,"type":"TOPSCORE","name":"PACHYCEPHALOSAURUS",)"
                      R"("levelname":"Multiplication Madness Megamix","score":1234567}]})"}};
  }
  // A "/stats" reply with every fact answered, so each heatmap cell has both its lines.
  static std::string EveryFactAnswered() {
    std::string grid = "{";
    for (int n = 1; n <= 12; ++n)
      grid += std::string(n > 1 ? "," : "") + "\"row" + std::to_string(n) + "\":[3,3,3,3,3,3,3,3,3,3,3,3]";
    grid += "}";
    return "{\"corrects\":" + grid + ",\"incorrects\":" + grid + ",\"correcttimes\":" + grid + "}";
  }
  // Steps frames, answering each request whose path ends with one of the replies' paths.
  void AnswerWhileStepping(FakeHttp& http, const std::map<std::string, std::string>& replies, int frames) {
    for (int f = 0; f < frames; ++f) {
      for (auto& r : http.requests)
        if (!r.transfer->done)
          for (auto& [path, body] : replies)
            if (r.url.size() >= path.size() && r.url.compare(r.url.size() - path.size(), path.size(), path) == 0)
              FakeHttp::Reply(&r, body);
      h.Frames(1);
    }
  }

  // A screen, and a dialog loaded over it (or null).
  struct Stack {
    const char* scene;
    const char* dialog;
  };
  // Every screen and each dialog over it, signed in, with what the server is asked answered
  // with the longest names a child can have; `each` sees each settled ("Screen + Dialog"),
  // then each of `more`.
  void Tour(const std::function<void(const std::string&)>& each, const std::vector<Stack>& more = {}) {
    FakeHttp& http = FakeHttp::Install(h.engine);
    h.gm.SetUser("TYRANNOSAURUSREX", "ABCDEFGH");
    h.gm.IsConnected = true;
    h.gm.SetLevelParams(h.gm.OfficialLevels.levels.front());
    auto replies = LongNameReplies();
    replies["/stats"] = EveryFactAnswered();
    std::vector<Stack> stacks{
        {"SplashScreen", nullptr},   {"Loading", nullptr},          {"ProfileSelect", nullptr},
        {"ProfileSelect", "UsersOverlay"}, {"ProfileSelect", "ConfirmModal"}, {"CreateProfile", nullptr},
        {"MainMenu", nullptr},       {"MainMenu", "AddSchool"},     {"MainMenu", "ClassDialog"},
        {"MainMenu", "BlockedDialog"}, {"Levels", nullptr},         {"Levels", "OfficialLevelModal"},
        {"Levels", "LevelModal"},    {"CreateLevel", nullptr},      {"Friends", nullptr},
        {"Friends", "FriendModal"},  {"Friends", "AddFriend"},      {"NewsFeed", nullptr},
        {"NewsFeed", "ReportDialog"}, {"Game", nullptr},            {"Game", "PauseMenu"},
        {"Game", "LevelUp"},         {"Offline", nullptr},          {"Practice", nullptr},
        {"TablesCheck", nullptr}};
    stacks.insert(stacks.end(), more.begin(), more.end());
    for (const Stack& s : stacks) {
      h.Load(s.scene);
      AnswerWhileStepping(http, replies, 120);
      if (s.dialog) h.LoadOnTop(s.dialog), AnswerWhileStepping(http, replies, 120);
      each(std::string(s.scene) + (s.dialog ? std::string(" + ") + s.dialog : ""));
    }
  }

  // Taps at the centre of an object as drawn, through the canvas's pixel mapping.
  void Tap(const std::string& name) {
    Render();
    SDL_Rect r = PixelsOf(name);
    Vec2 p = view().ToDesign(r.x + r.w / 2.0f, r.y + r.h / 2.0f);
    presenter.PointerDown(p);
    presenter.PointerUp(p);
  }
};

}  // namespace brontix
