// At each window size a child plays in, every text the screens draw fits whole: the
// fitting never has to end one with an ellipsis, in English and in Urdu.
#include <filesystem>
#include <map>

#include "core/KeptStore.h"
#include "core/StoredDevice.h"
#include "frontend/GettextCatalogue.h"
#include "frontend/ShapedText.h"
#include "play/TablesCheck.h"
#include "tests/frontend/FrontFixture.h"
#include "tests/harness/FakeHttp.h"
#include "ui/Toast.h"
#include "ui/ToastPanel.h"

namespace brontix {
namespace {

// The four window sizes a child plays in, smallest first.
constexpr int kSizes[][2] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}};

class NothingCut : public FrontFixture {
 protected:
  NothingCut() {
    for (auto [w, ht] : kSizes)
      canvases.push_back(std::make_unique<OffscreenCanvas>(w, ht, h.engine.assetRoot, &h.engine.log()));
  }

  // The texts drawn now that the fitting had to cut short, at each size ("text at WxH").
  std::vector<std::string> Cut() {
    frame = presenter.Frame(canvases.front()->sizes(), h.engine.clock().realTime());
    std::vector<std::string> out;
    for (auto& c : canvases) {
      c->Draw(frame);
      TreeRenderer& r = c->renderer();
      for (const DrawCommand& d : frame.commands) {
        if (d.kind != DrawCommand::Kind::Text || d.text.empty() || d.caret) continue;
        if (d.color.a * d.opacity <= 0) continue;
        const PixelRect box = r.view().ToPixels(d.rect);
        const float px = d.size * r.view().scale;
        if (px < 2) continue;
        const int wrapPx = d.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
        const std::string& shown = r.FitText(d.text, d.name, d.bold, px, wrapPx, box, d.usualSize * r.view().scale).text;
        if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "\u2026") == 0)
          out.push_back(d.text + " at " + std::to_string(c->width()) + "x" + std::to_string(c->height()));
      }
    }
    return out;
  }
  // Every screen and dialog, each checked by Cut(); in a right-to-left language each also
  // draws some of its words.
  void EveryScreenAndDialog(bool rightToLeft) {
    Tour([&](const std::string& name) {
      EXPECT_EQ(Cut(), std::vector<std::string>{}) << name;
      if (rightToLeft) EXPECT_TRUE(DrewRightToLeft()) << name << ": no Urdu drawn";
    });
  }

  // A text of the last frame holds a right-to-left letter.
  bool DrewRightToLeft() const {
    for (const DrawCommand& d : frame.commands)
      if (d.kind == DrawCommand::Kind::Text && ShapedText::RightToLeft(d.text)) return true;
    return false;
  }

  std::vector<std::unique_ptr<OffscreenCanvas>> canvases;
};

TEST_F(NothingCut, SettingsAndEveryViewOfTheHeatmap) {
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
  FakeHttp::Reply(sent.back(), EveryFactAnswered());
  h.Frames(2);
  for (const char* view : {"Fluency", "Accuracy", "Average Speed", "Answers"}) {
    ASSERT_EQ(h.Text("HMHeaderText"), view);
    EXPECT_EQ(Cut(), std::vector<std::string>{}) << view;
    ASSERT_TRUE(h.Press("Container"));
    h.Frames(1);
  }
}

// The check's results: every tile with its fact and what was typed, and the chart's labels.
TEST_F(NothingCut, TheChecksResults) {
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


// Every screen and each dialog over it, as a child sees it with its lists filled with the
// longest names a child can have.
TEST_F(NothingCut, EveryScreenAndDialog) { EveryScreenAndDialog(false); }

// OpenDyslexic's wider letters and taller lines, with every text made larger.
TEST_F(NothingCut, EveryScreenAndDialogInOpenDyslexicAndLargeText) {
  h.gm.store = std::make_shared<MemoryStore>();
  h.gm.SetUser("TYRANNOSAURUSREX", "ABCDEFGH");
  AccessArrangements a;
  a.font = AccessFont::OpenDyslexic;
  a.largeText = true;
  ASSERT_TRUE(h.gm.SetAccess(a));
  EveryScreenAndDialog(false);
  EXPECT_EQ(h.gm.Access(), a) << "the tour was drawn with them";
}

// Urdu's words run longer than English ones, in a font of its own, right to left.
TEST_F(NothingCut, EveryScreenAndDialogInUrdu) {
  h.gm.translations = std::make_shared<GettextCatalogue>("ur", BRONTIX_LOCALE_DIR);
  EveryScreenAndDialog(true);
  h.gm.translations = std::make_shared<Catalogue>();
}

// A toast on the main menu, short or far too long, lies inside the window once it has slid in,
// and says all it has to say unless it is longer than any the game sends.
TEST_F(NothingCut, AToastOnTheMainMenuLiesInsideTheWindowWhateverItsLength) {
  FakeHttp::Install(h.engine);
  h.gm.SetUser("TYRANNOSAURUSREX", "ABCDEFGH");
  h.gm.IsConnected = true;
  h.gm.Toast = BuildToastTemplate(h.engine);
  Object* root = h.engine.Instantiate(*h.gm.Toast);
  h.engine.KeepAcrossLoads(root);
  h.gm.ActiveToast = root->ref();
  Toast& toast = *root->Get<Toast>();
  h.Load("MainMenu");
  h.Frames(2);
  const std::string longest = StoredDevice::kNotKeptToast;
  const std::vector<std::string> texts{
      "Welcome to Brontix, TYRANNOSAURUSREX!",
      "This dinosaur came to this device less than a day ago. You can delete it tomorrow.", longest,
      longest + " " + longest + " " + longest};
  const Vec2 canvas = UiState::CanvasOf(h.engine);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    h.gm.toastQueue.clear();
    toast.StartLoop();
    h.gm.ShowToast(text, 3, 0);
    Object* panel = root->FindDescendant("Panel");
    ASSERT_TRUE(h.Until([&] { return toast.onShow && panel->rect.anchoredPosition == toast.shownPosition; }, 300));
    const std::vector<std::string> cut = Cut();
    if (text.size() <= longest.size()) EXPECT_EQ(cut, std::vector<std::string>{});
    bool drawn = false;
    for (const DrawCommand& d : frame.commands) {
      if (d.kind != DrawCommand::Kind::Text || d.text != text) continue;
      drawn = true;
      EXPECT_GE(d.rect.y, 0);
      EXPECT_LE(d.rect.y + d.rect.h, canvas.y);
      EXPECT_GE(d.rect.x, 0);
      EXPECT_LE(d.rect.x + d.rect.w, canvas.x);
    }
    EXPECT_TRUE(drawn);
    for (const ShownItem& i : presenter.drawn())
      if (i.object == panel) {
        EXPECT_GE(i.rect.y, 0);
        EXPECT_LE(i.rect.y + i.rect.h, canvas.y);
      }
  }
}

}  // namespace
}  // namespace brontix
