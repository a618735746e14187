// At the smallest window a child plays in, every text the screens draw fits whole: the
// fitting never has to end one with an ellipsis.
#include <filesystem>

#include "play/TablesCheck.h"
#include "tests/frontend/FrontFixture.h"
#include "tests/harness/FakeHttp.h"

namespace brontix {
namespace {

class NothingCut : public FrontFixture {
 protected:
  NothingCut() { canvas = std::make_unique<OffscreenCanvas>(800, 600, h.engine.assetRoot, &h.engine.log()); }

  // The texts drawn now that the fitting had to cut short.
  std::vector<std::string> Cut() {
    Render();
    std::vector<std::string> out;
    TreeRenderer& r = canvas->renderer();
    for (const DrawCommand& c : frame.commands) {
      if (c.kind != DrawCommand::Kind::Text || c.text.empty() || c.caret) continue;
      if (c.color.a * c.opacity <= 0) continue;
      const PixelRect box = view().ToPixels(c.rect);
      const float px = c.size * view().scale;
      if (px < 2) continue;
      const int wrapPx = c.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
      const std::string& shown = r.FitText(c.text, c.name, c.bold, px, wrapPx, box, c.usualSize * view().scale).text;
      if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "\u2026") == 0) out.push_back(c.text);
    }
    return out;
  }
};

std::string Stats() {
  // Every fact answered, so every cell has both lines.
  std::string grid = "{";
  for (int n = 1; n <= 12; ++n)
    grid += std::string(n > 1 ? "," : "") + "\"row" + std::to_string(n) + "\":[3,3,3,3,3,3,3,3,3,3,3,3]";
  grid += "}";
  return "{\"corrects\":" + grid + ",\"incorrects\":" + grid + ",\"correcttimes\":" + grid + "}";
}

TEST_F(NothingCut, SettingsAndEveryViewOfTheHeatmapAt800x600) {
  FakeHttp& http = FakeHttp::Install(h.engine);
  h.gm.SetUser("TYRANNOSAURUSREX", "ABCDEFGH");
  h.gm.IsConnected = true;
  h.Load("MainMenu");
  h.LoadOnTop("SettingsScreen");
  h.Frames(2);
  EXPECT_EQ(Cut(), std::vector<std::string>{}) << "settings";
  h.engine.UnloadScene("SettingsScreen");

  h.LoadOnTop("Heatmap");
  h.Frames(1);
  auto sent = http.To("/stats");
  ASSERT_FALSE(sent.empty());
  FakeHttp::Reply(sent.back(), Stats());
  h.Frames(2);
  for (const char* view : {"Fluency", "Accuracy", "Average Speed", "Answers"}) {
    ASSERT_EQ(h.Text("HMHeaderText"), view);
    EXPECT_EQ(Cut(), std::vector<std::string>{}) << view;
    ASSERT_TRUE(h.Press("Container"));
    h.Frames(1);
  }
}

// The check's results: every tile with its fact and what was typed, and the chart's labels.
TEST_F(NothingCut, TheChecksResultsAt800x600) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("brontix-cut-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir);
  FakeHttp& http = FakeHttp::Install(h.engine);
  h.StubScene("MainMenu");
  h.gm.UserID = "CUTS0001";
  h.gm.ConfigDir = dir;
  h.Load("TablesCheck");
  auto check = [&]() -> TablesCheck& { return *h.engine.FindComponent<TablesCheck>(); };
  auto answer = [&](const std::string& digits) {
    ASSERT_TRUE(h.Until([&] { return check().phase == TablesCheck::Phase::Asking; }, 1000));
    for (char d : digits) {
      ASSERT_TRUE(h.Press(std::string("Key") + d)) << d;
      h.Frames(1);
    }
    ASSERT_TRUE(h.Press("KeyBlank"));
    h.Frames(1);
  };
  for (int i = 0; i < 3; ++i) answer("1");
  ASSERT_TRUE(h.Until([&] { return check().phase == TablesCheck::Phase::Ready; }, 100));
  ASSERT_TRUE(h.Press("StartButton"));
  h.Frames(1);
  // Long wrong answers make the longest marks ("you wrote 1000, 2.1 s").
  for (int i = 1; i <= 25; ++i) answer(i % 3 ? std::to_string(check().Current().Product()) : "1000");
  ASSERT_TRUE(h.Until([&] { return check().phase == TablesCheck::Phase::Done; }, 100));
  auto sent = http.To("/checkresult");
  ASSERT_EQ(sent.size(), 1u);
  FakeHttp::Reply(sent[0], "OK");
  ASSERT_TRUE(h.Until([&] { return !http.To("/checkhistory").empty(); }, 10));
  FakeHttp::Reply(http.To("/checkhistory")[0],
                  R"({"checks":[{"checkid":"b","timestamp":1766534400,"score":17,"questions":[]}]})");
  ASSERT_TRUE(h.Until([&] { return h.Shown("HistoryBar1"); }, 10));
  h.Frames(2);
  EXPECT_EQ(Cut(), std::vector<std::string>{});
  // A bar's figure sits on it, not at the chart's top far above a low bar.
  const Rect bar = Layout::RectOf(h.engine, *h.Find("HistoryBar1"));
  const Rect score = Layout::RectOf(h.engine, *h.Find("HistoryScore1"));
  const float gap = std::min(std::abs(score.y - (bar.y + bar.h)), std::abs(score.y + score.h - bar.y));
  EXPECT_LT(gap, 30.0f) << "bar " << bar.y << "+" << bar.h << ", figure " << score.y << "+" << score.h;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace brontix
