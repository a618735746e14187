// At the smallest window a child plays in, every text the screens draw fits whole: the
// fitting never has to end one with an ellipsis.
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
      const std::string& shown = r.FitText(c.text, c.name, c.bold, px, wrapPx, box).text;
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

}  // namespace
}  // namespace brontix
