// The heatmap against a real brontix-server: a new player has no statistics, a saved result
// comes back on the board, and the main menu's button opens it.
#include <gtest/gtest.h>

#include <ctime>

#include "core/ResultUpload.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/http/CurlHttpClient.h"
#include "social/HeatmapBox.h"
#include "tests/harness/Harness.h"
#include "tests/profiles/LocalServer.h"
#include "ui/GameScenes.h"

namespace brontix {
namespace {

class HeatmapServer : public ::testing::Test {
 protected:
  HeatmapServer() {
    h.engine.SetHttp(std::make_unique<CurlHttpClient>());
    h.gm.ServerURL = server.base();
    h.gm.apiKey = "BRONTIXDEV";
    h.gm.IsConnected = true;
    RegisterGameScenes(h.engine);
  }
  void SetUp() override {
    ASSERT_TRUE(server.started());
    me = server.NewPlayer(h.device.id, "HEAT");
    ASSERT_EQ(me.size(), 8u) << me;
    h.gm.SetUser("HEATRAPTOR", me);
  }
  Object* Tile(int n, int j) const { return h.Tagged("HeatmapTile").at(static_cast<size_t>((n - 1) * 12 + j - 1)); }
  std::string Lower(int n, int j) const { return Tile(n, j)->FindDescendant("HMBTextLower")->Get<Label>()->text; }

  LocalServer server;
  Harness h;
  std::string me;
};

TEST_F(HeatmapServer, ANewPlayerHasNoStatisticsYet) {
  h.Load("MainMenu");
  ASSERT_TRUE(h.Press("StatisticsButton"));
  ASSERT_TRUE(h.Await([&] { return h.Shown("ErrorPanel"); }));
  EXPECT_EQ(h.Scene(), "MainMenu");
  EXPECT_NE(h.Text("ErrorText").find("No statistics yet"), std::string::npos);
  EXPECT_TRUE(h.Tagged("HeatmapTile").empty());
  EXPECT_TRUE(h.Await([&] { return !h.engine.IsSceneLoaded("Loading"); }));
}

TEST_F(HeatmapServer, TwoSavedPlaysShowTheirSumsAndAverages) {
  // 7 x 8 right twice (1.5 s and 2.5 s) and wrong once, over two saves.
  for (int play = 0; play < 2; ++play) {
    h.gm.SetLevelParams(h.gm.OfficialLevels.levels.at(0));
    h.gm.Corrects[6][7] = 1;
    h.gm.Incorrects[6][7] = play;
    h.gm.CorrectTimes[6][7] = play ? 250 : 150;
    Form f = ResultUpload::BuildForm(h.gm, 20, std::time(nullptr));
    f.fields.erase(f.fields.begin());  // the test server client adds its own key
    ASSERT_NE(server.Post("/save", f).find("stats"), std::string::npos);
  }
  h.Load("MainMenu");
  h.engine.LoadSceneOnTop("Heatmap");
  ASSERT_TRUE(h.Await([&] { return h.Tagged("HeatmapTile").size() == 144u; }));
  EXPECT_EQ(Lower(7, 8), "66%");
  EXPECT_EQ(Lower(8, 7), "not yet");
  h.Press("Container");
  h.Press("Container");
  EXPECT_EQ(Lower(7, 8), "2.00s");
  EXPECT_EQ(Tile(7, 8)->Get<Image>()->color, Tile(7, 8)->Get<HeatmapBox>()->Colors.at(8));
}

}  // namespace
}  // namespace brontix
