// The window's picture kept between frames: nothing drawn while nothing changes, only the
// changed regions drawn when something does, and the result the same as a whole drawing.
#include <SDL2/SDL.h>

#include "frontend/WindowCanvas.h"
#include "interface/FrameChanges.h"
#include "interface/Layout.h"
#include "interface/Presenter.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "platform/SpriteShatter.h"
#include "platform/TextInput.h"
#include "platform/Button.h"
#include "play/PlayControls.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

// Pictures of no known shape, for frames built without a renderer.
struct Unsized : PictureSizes {
  float Aspect(const std::string&) override { return 1; }
};

class WindowCanvasTest : public FrontFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 1280, 720, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    win = WindowCanvas::Open(window, h.engine.assetRoot, &h.engine.log());
    ASSERT_NE(win, nullptr);
  }
  void TearDown() override {
    win.reset();
    if (window) SDL_DestroyWindow(window);
  }

  bool DrawWindow() {
    return win->Draw(presenter.Frame(win->sizes(), h.engine.clock().realTime()));
  }

  // The window's pixels against a whole off-screen drawing of the same tree: how many differ.
  int DifferFromWholeDrawing() {
    Render();
    SDL_Surface* s = SDL_GetWindowSurface(window);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    int differ = 0;
    for (int y = 0; y < rgb->h; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
      for (int x = 0; x < rgb->w; ++x) differ += (row[x] & 0xFFFFFF) != canvas->Pixel(x, y);
    }
    SDL_FreeSurface(rgb);
    return differ;
  }

  // The same against a drawing made afresh at the window's size: drawn twice, so that every
  // picture holding its size is at it, as the window has it once it settles.
  int DifferFromFreshDrawing() {
    int w = 0, hh = 0;
    SDL_GetWindowSize(window, &w, &hh);
    if (canvas->width() != w || canvas->height() != hh)
      canvas = std::make_unique<OffscreenCanvas>(w, hh, h.engine.assetRoot, &h.engine.log());
    Render();
    return DifferFromWholeDrawing();
  }

  // Steps the game a frame at a time, drawing each into the window as the game does.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      h.Frames(1);
      DrawWindow();
    }
  }

  // Types the answer to the problem on show on the keypad, a frame per key.
  void Answer() {
    std::optional<std::string> digits;
    for (int i = 0; i < 300 && !digits; ++i) {
      Play(1);
      digits = PlayControls::AnswerFor(h.Text("ProblemText"), false);
    }
    ASSERT_TRUE(digits) << h.Text("ProblemText");
    for (char d : *digits) {
      Object* key = PlayControls::KeypadKey(h.engine, std::string(1, d));
      ASSERT_NE(key, nullptr) << d;
      ASSERT_TRUE(key->Get<Button>()->Press());
      Play(1);
    }
  }

  // The third right answer in a row brings a banner that pops up: until it is half way.
  void PlayUntilAStreakBannerGrows() {
    for (int i = 0; i < 300; ++i) {
      Play(1);
      for (const ShownItem& item : presenter.drawn())
        if (item.object->name == "StreakBanner" && item.scale > 0.3f && item.scale < 0.9f) return;
    }
    FAIL() << "no streak banner grew";
  }

  SDL_Window* window = nullptr;
  std::unique_ptr<WindowCanvas> win;
};

TEST_F(WindowCanvasTest, AStillScreenIsDrawnOnceWhateverTheFramesThatPass) {
  h.Load("SplashScreen");
  EXPECT_TRUE(DrawWindow());
  for (int i = 0; i < 120; ++i) {
    h.Frames(1);
    EXPECT_FALSE(DrawWindow()) << "frame " << i;
  }
  EXPECT_EQ(win->framesDrawn(), 1);
  // Uncovered, it is drawn whole again.
  win->Invalidate();
  EXPECT_TRUE(DrawWindow());
  EXPECT_EQ(win->framesWhole(), 2);
}

TEST_F(WindowCanvasTest, AChangeRedrawsOnlyItsRegionAndLooksAsAWholeDrawing) {
  LoadGame();
  ASSERT_TRUE(h.Press("IntroPanel"));
  ASSERT_TRUE(h.Until([&] { return h.Text("ProblemText").find('_') != std::string::npos; }, 300));
  h.Seconds(1.5);
  ASSERT_TRUE(DrawWindow());
  long whole = win->framesWhole();
  // A problem's text, a key's tint, an object gone and one come: each only where it is.
  Label* problem = h.Find("ProblemText")->Get<Label>();
  std::vector<std::function<void()>> changes = {
      [&] { problem->text = "7 x 8 = __"; },
      [&] { h.Find("Key5")->Get<Image>()->color = Color{0.2f, 0.6f, 0.9f, 1}; },
      [&] { h.Find("Key3")->SetActive(false); },
      [&] { h.Find("Key3")->SetActive(true); },
      [&] { h.Find("PauseButton")->SetActive(false); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    ASSERT_TRUE(DrawWindow()) << "change " << i;
    EXPECT_EQ(win->framesWhole(), whole) << "change " << i << " drew the whole window";
    // Pictures stretched while their size changed are put at their size once all holds still.
    DrawWindow();
    whole = win->framesWhole();
    EXPECT_EQ(DifferFromWholeDrawing(), 0) << "change " << i;
  }
}

TEST_F(WindowCanvasTest, PlayingALevelDrawnOnlyWhereItChangesLooksAsDrawnWhole) {
  LoadGame();
  DrawWindow();
  ASSERT_TRUE(h.Press("IntroPanel"));
  Play(120);
  EXPECT_EQ(DifferFromFreshDrawing(), 0) << "the first problem on show";
  // The countdown bar alone moves: each frame redraws its end, over the kept layers under it.
  const long long before = win->pixelsDrawn();
  const long frames = win->framesDrawn();
  Play(90);
  EXPECT_TRUE(win->holdsBase());
  EXPECT_GT(win->framesDrawn(), frames) << "the bar moved";
  // Redrawn whole each frame the bar would cost some 35,000 pixels a frame; its end, a few hundred.
  EXPECT_LT(win->pixelsDrawn() - before, 1280LL * 720 / 2) << "in 90 frames of a moving bar";
  EXPECT_EQ(DifferFromFreshDrawing(), 0) << "the bar moving";

  struct Moment {
    const char* what;
    std::function<void()> act;
    int frames;
  };
  const std::vector<Moment> moments = {
      {"the check mark half way", [&] { Answer(); }, 6},
      {"the check mark gone", [] {}, 120},
      {"the pause menu opening", [&] { ASSERT_TRUE(h.Press("PauseButton")); }, 4},
      {"the pause menu open", [] {}, 60},
      {"the pause menu closing", [&] { ASSERT_TRUE(h.Press("ResumeButton")); }, 3},
      {"play again", [] {}, 60},
      {"a smaller window", [&] { SDL_SetWindowSize(window, 1000, 700); }, 2},
      {"a wider window", [&] { SDL_SetWindowSize(window, 1400, 600); }, 30},
      {"the pause menu over the wider window", [&] { ASSERT_TRUE(h.Press("PauseButton")); }, 60},
      {"leaving for the menus", [&] { ASSERT_TRUE(h.Press("QuitButton")); }, 90},
  };
  for (const Moment& m : moments) {
    m.act();
    Play(m.frames);
    EXPECT_EQ(DifferFromFreshDrawing(), 0) << m.what;
  }
  EXPECT_FALSE(h.engine.IsSceneLoaded("Game")) << "the level was left";
}

TEST_F(WindowCanvasTest, AStreakBannerPoppingUpIsDrawnAsAWholeDrawingWouldDrawIt) {
  LoadGame();
  DrawWindow();
  ASSERT_TRUE(h.Press("IntroPanel"));
  Play(60);
  for (int i = 0; i < 3; ++i) Answer();
  PlayUntilAStreakBannerGrows();
  // Its text is stretched from the raster it will rest at, not shaped at each size it passes.
  for (int frame = 0; frame < 3; ++frame) {
    Unsized sizes;
    const DrawFrame f = presenter.Snapshot(sizes, h.engine.clock().realTime());
    EXPECT_TRUE(std::any_of(f.commands.begin(), f.commands.end(), [](const DrawCommand& c) {
      return c.kind == DrawCommand::Kind::Text && c.text.find("Streak") != std::string::npos && c.scale != 1;
    })) << "frame " << frame;
    EXPECT_EQ(DifferFromFreshDrawing(), 0) << "frame " << frame;
    Play(1);
  }
}

TEST_F(WindowCanvasTest, ObjectsThatSwapTheirOrderRedrawTheWholeWindow) {
  LoadGame();
  ASSERT_TRUE(DrawWindow());
  Object* background = h.Find("Background");
  background->SetAsLastSibling();  // now over everything
  ASSERT_TRUE(DrawWindow());
  EXPECT_EQ(win->framesWhole(), 2);
  EXPECT_EQ(DifferFromWholeDrawing(), 0);
}

TEST(FrameChangesTest, TheCaretsBlinkIsAChangeAndAFullyFadedItemIsNot) {
  Engine e;
  Object* field = e.Create("Field");
  field->rect.Place(0.5f, 0.5f, 0, 0, 800, 200);
  auto* input = field->Add<TextInput>();
  input->focused = true;
  Object* ghost = e.Create("Ghost");
  auto* img = ghost->Add<Image>("", Color{1, 0, 0, 1});
  ghost->Add<CanvasGroup>()->alpha = 0;
  Presenter p(e);
  Unsized sizes;
  FrameChanges at0(p.Frame(sizes, 0.1)), at1(p.Frame(sizes, 0.3)), at2(p.Frame(sizes, 0.7));
  EXPECT_FALSE(at1.Since(at0).any);
  FrameChanges::Change blink = at2.Since(at1);
  ASSERT_TRUE(blink.any);
  EXPECT_FALSE(blink.all);
  ASSERT_EQ(blink.regions.size(), 1u);
  EXPECT_TRUE(blink.regions[0].Contains(Layout::RectOf(e, *field).Center()));
  img->color = Color{0, 1, 0, 1};  // faded out all the same
  FrameChanges again(p.Frame(sizes, 0.3));
  EXPECT_FALSE(again.Since(at1).any);
}

TEST(FrameChangesTest, AFillOnThePixelGridRedrawsOnlyThePixelsItGainedOrLost) {
  // A rounded bar 2000 x 80 canvas units at 1280x720 (0.35 px a unit): 703 x 28 px, 14 px corners.
  const CanvasView grid = CanvasView::Fit(1280, 720, {2732, 2048});
  auto frame = [](Rect r, Color c) {
    DrawFrame f;
    DrawCommand d{.kind = DrawCommand::Kind::RoundedRect, .rect = r, .color = c};
    d.radius = 40;
    d.owner = 7;
    f.commands.push_back(d);
    return f;
  };
  const Rect bar{300, 1000, 2000, 80};
  const Color green{0.3f, 0.8f, 0.35f, 1};
  struct Case {
    const char* what;
    Rect to;
    Color colour;
    bool any;
    float widest;  // px: the widest region drawn again, at most
  };
  const std::vector<Case> cases = {
      {"shorter by a tenth of a pixel", {300, 1000, 1999.7f, 80}, green, false, 0},
      {"shorter by three pixels at its right end", {300, 1000, 1991.5f, 80}, green, true, 14 + 3 + 1},
      {"longer at its left end", {290, 1000, 2010, 80}, green, true, 14 + 4 + 1},
      {"another colour", bar, {0.9f, 0.2f, 0.15f, 1}, true, 704},
      {"moved right by 7 px: each end, not the middle", {320, 1000, 2000, 80}, green, true, 14 + 7 + 1},
  };
  FrameChanges before(frame(bar, green), &grid);
  for (const Case& c : cases) {
    FrameChanges::Change change = FrameChanges(frame(c.to, c.colour), &grid).Since(before);
    EXPECT_EQ(change.any, c.any) << c.what;
    EXPECT_FALSE(change.all) << c.what;
    float widest = 0;
    for (const Rect& r : change.regions) widest = std::max(widest, grid.ToPixels(r).w);
    EXPECT_LE(widest, c.widest + 0.01f) << c.what;
    if (c.any) EXPECT_GT(widest, 0) << c.what;
  }
  // Without the grid any change of its box redraws the whole bar and more.
  FrameChanges::Change off = FrameChanges(frame(cases[1].to, green)).Since(FrameChanges(frame(bar, green)));
  ASSERT_EQ(off.regions.size(), 1u);
  EXPECT_GT(grid.ToPixels(off.regions[0]).w, 704);
}

TEST(FrameChangesTest, FlyingPiecesOfAShatteredSpriteRedrawTheWholeWindow) {
  Engine e;
  Object* logo = e.Create("Logo");
  logo->rect.Place(0.5f, 0.5f, 0, 0, 600, 400);
  logo->Add<Image>("art/ui/splash_logo");
  auto* shatter = logo->Add<SpriteShatter>();
  Presenter p(e);
  Unsized sizes;
  FrameChanges whole(p.Frame(sizes, 0));
  shatter->Shatter();
  e.StepFrames(6);
  FrameChanges early(p.Frame(sizes, 0));
  e.StepFrames(12);
  FrameChanges later(p.Frame(sizes, 0));
  // The pieces leave the sprite's rectangle, so no region of it would cover them.
  EXPECT_TRUE(early.Since(whole).all);
  EXPECT_TRUE(later.Since(early).all);
}

}  // namespace
}  // namespace brontix
