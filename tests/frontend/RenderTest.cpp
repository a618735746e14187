#include <set>

#include "frontend/PictureCache.h"
#include "frontend/TextCache.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/Media.h"
#include "tests/frontend/FrontFixture.h"
#include "interface/Layout.h"

namespace brontix {
namespace {

class RenderTest : public FrontFixture {
 protected:
  // The play screen with the intro gone and the keypad revealed.
  void PlayScreen() {
    LoadGame();
    ASSERT_TRUE(h.Press("IntroPanel"));
    ASSERT_TRUE(h.Until([&] { return h.Text("ProblemText").find('_') != std::string::npos; }, 300));
    h.Seconds(1.5);  // every key revealed
  }

  // A scene of our own: one object under the canvas with the given components.
  Object* Plain(const std::string& name, Rect r) {
    Object* o = h.engine.Create(name);
    o->rect.Place(0, 0, r.x, r.y, r.w, r.h);
    return o;
  }
};

// Where the canvas meets the bars of a wide window no column is left out or covered twice:
// a screen's colour that reaches beyond the canvas, and a dialog's shade over it, run on
// unbroken across both edges.
TEST_F(RenderTest, NoSeamWhereTheCanvasMeetsTheBars) {
  for (const char* dialog : {"", "Heatmap"}) {
    SCOPED_TRACE(dialog);
    h.gm.UserName = "SAMRAPTOR";
    h.gm.UserID = "ABCDEFGH";
    h.Load(*dialog ? "MainMenu" : "SplashScreen");
    if (*dialog) h.LoadOnTop(dialog);
    h.Seconds(1);
    Render();
    const PixelRect f = view().Frame();
    const int left = static_cast<int>(std::lround(f.x)), right = static_cast<int>(std::lround(f.x + f.w));
    ASSERT_GT(left, 2);
    for (int y : {60, 360, 660}) {
      // Either side of each edge: the last bar column and the first canvas column look alike.
      EXPECT_EQ(canvas->Pixel(left - 1, y), canvas->Pixel(left - 2, y)) << "left edge, row " << y;
      EXPECT_EQ(canvas->Pixel(right, y), canvas->Pixel(right + 1, y)) << "right edge, row " << y;
      EXPECT_EQ(canvas->Pixel(right - 1, y), canvas->Pixel(right - 2, y)) << "right edge, row " << y;
    }
  }
}

TEST_F(RenderTest, PlayScreenIsDrawnInManyColours) {
  PlayScreen();
  Render();
  std::set<uint32_t> colours;
  for (uint32_t p : Pixels()) colours.insert(p);
  EXPECT_GT(colours.size(), 500u);
  // The 4:3 canvas fills the height of a 16:9 window; its backdrop fills the margins too,
  // so no dark bar shows.
  EXPECT_NEAR(view().scale, 720.0f / 2048, 1e-6);
  const uint32_t bar = 0x0F121F;
  for (int y : {20, 360, 700}) {
    EXPECT_NE(canvas->Pixel(20, y), bar) << y;
    EXPECT_NE(canvas->Pixel(1260, y), bar) << y;
  }
}

TEST_F(RenderTest, ProblemTextIsDrawnWhereItsLabelIs) {
  PlayScreen();
  Label* label = h.Find("ProblemText")->Get<Label>();
  ASSERT_FALSE(label->text.empty());
  Render();
  auto with = Pixels();
  SDL_Rect r = PixelsOf("ProblemText");
  std::string text = label->text;
  label->text = "";
  Render();
  auto without = Pixels();
  Diff d = Compare(with, without, canvas->width(), r);
  // Glyphs of 150-unit bold text: thousands of pixels, all inside the label's rectangle.
  EXPECT_GT(d.inside, 2000) << text;
  EXPECT_EQ(d.outside, 0);
  // And the ink is the label's colour where a stroke is solid.
  label->text = text;
  label->color = Color{1, 0, 0, 1};
  Render();
  int red = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) red += canvas->Pixel(x, y) == 0xFF0000;
  EXPECT_GT(red, 500);
}

TEST_F(RenderTest, KeysWearTheLevelsKeySkin) {
  PlayScreen();
  Object* key = h.Find("Key5");
  Image* img = key->Get<Image>();
  EXPECT_EQ(img->picture, h.gm.GetKey(h.gm.CurrentLevel.keys).Background);
  Render();
  SDL_Rect r = PixelsOf("Key5");
  key->FindChild("CalcButtonText")->Get<Label>()->text = "";
  Render();
  auto skinned = Pixels();
  img->picture = "";  // the same key as a plain rectangle of its tint
  Render();
  auto plain = Pixels();
  Diff d = Compare(skinned, plain, canvas->width(), r);
  EXPECT_GT(d.inside, r.w * r.h / 10);
  EXPECT_EQ(d.outside, 0);
  // Another skin draws differently in the same place.
  img->picture = "art/calc/key1";
  Render();
  Diff other = Compare(skinned, Pixels(), canvas->width(), r);
  EXPECT_GT(other.inside, r.w * r.h / 20);
  EXPECT_EQ(other.outside, 0);
}

TEST_F(RenderTest, ModelPartsTakeExactlyTheMaterialColour) {
  Object* dino = h.engine.Instantiate(*h.gm.Dinosaurs.front());
  dino->rect.Place(0.5f, 0.5f, 0, 0, 2000, 1600);
  MeshPart* body = dino->FindChild("Body")->Get<MeshPart>();
  body->materialColor = *ParseHtmlColor("#3A86FF");
  dino->FindChild("Details")->SetActive(false);
  Render();
  int exact = 0;
  for (uint32_t p : Pixels()) exact += p == 0x3A86FF;
  // The body's pure white becomes the player's colour exactly.
  EXPECT_GT(exact, 5000);
}

TEST_F(RenderTest, OpacityMultipliesDownTheTree) {
  Object* group = Plain("Group", {0, 0, 2732, 2048});
  Object* box = h.engine.Create("Box", group);
  box->rect.Stretch();
  box->Add<Image>("", Color{0, 0, 0, 1});
  Render();
  uint32_t solid = canvas->Pixel(640, 360);
  EXPECT_EQ(solid, 0x000000u);
  group->Add<CanvasGroup>()->alpha = 0.5f;
  box->Get<Image>()->color.a = 0.5f;
  Render();
  // A quarter of black over the pale canvas.
  uint32_t quarter = canvas->Pixel(640, 360);
  int g = (quarter >> 8) & 0xFF;
  EXPECT_NEAR(g, 0.75 * 242, 6) << std::hex << quarter;
}

TEST_F(RenderTest, RoundedCornersLeaveTheCornerClearAndFillShortensABar) {
  Object* bar = Plain("Bar", {400, 400, 2000, 800});
  auto* img = bar->Add<Image>("", Color{1, 0, 0, 1});
  img->cornerRadius = 300;
  Render();
  PixelRect p = view().ToPixels(Layout::RectOf(h.engine, *bar));
  EXPECT_NE(canvas->Pixel(static_cast<int>(p.x) + 2, static_cast<int>(p.y) + 2), 0xFF0000u);
  EXPECT_EQ(canvas->Pixel(static_cast<int>(p.x + p.w / 2), static_cast<int>(p.y + p.h / 2)), 0xFF0000u);
  img->cornerRadius = 0;
  img->fill = 0.25f;
  Render();
  int y = static_cast<int>(p.y + p.h / 2);
  EXPECT_EQ(canvas->Pixel(static_cast<int>(p.x + p.w * 0.2f), y), 0xFF0000u);
  EXPECT_NE(canvas->Pixel(static_cast<int>(p.x + p.w * 0.3f), y), 0xFF0000u);
}

TEST_F(RenderTest, ScrollViewShowsOnlyWhatIsInsideIt) {
  Object* view = Plain("View", {400, 400, 1000, 600});
  view->Add<ScrollView>();
  Object* content = h.engine.Create("Content", view);
  content->rect.Place(0.5f, 1, 0, 0, 1000, 3000);
  content->rect.pivot = {0.5f, 1};
  content->Add<Image>("", Color{0, 0, 1, 1});
  Render();
  PixelRect inside = this->view().ToPixels({500, 500, 10, 10});
  PixelRect above = this->view().ToPixels({500, 1200, 10, 10});
  EXPECT_EQ(canvas->Pixel(static_cast<int>(inside.x), static_cast<int>(inside.y)), 0x0000FFu);
  EXPECT_NE(canvas->Pixel(static_cast<int>(above.x), static_cast<int>(above.y)), 0x0000FFu);
}

TEST_F(RenderTest, FlagsAndMissingPictures) {
  bool svg = false;
  EXPECT_NE(PictureCache::FileFor(h.engine.assetRoot, h.gm.GetFlag(std::string("GB")), &svg), "");
  EXPECT_TRUE(svg);
  for (const char* bad : {"../secrets", "/etc/passwd", "art/../../x", "flags/../../etc/x", "art/a b", ""})
    EXPECT_EQ(PictureCache::FileFor(h.engine.assetRoot, bad, &svg), "") << bad;
  EXPECT_EQ(PictureCache::FileFor(h.engine.assetRoot, "art/ui/no_such_picture", &svg), "");
  // A missing picture draws nothing and is said once in the log.
  Object* o = Plain("Ghost", {0, 0, 500, 500});
  o->Add<Image>("art/ui/no_such_picture");
  Render();
  Render();
  int said = 0;
  for (auto& line : h.engine.log().lines()) said += line.find("no_such_picture") != std::string::npos;
  EXPECT_EQ(said, 1);
}

class LongNames : public FrontFixture {};

// A long name shrinks to fit whole words, within a readable floor, and beyond it ends in an
// ellipsis; it is never broken inside a word.
TEST_F(LongNames, ShrinkWithinAFloorThenEndWithAnEllipsis) {
  TreeRenderer& r = canvas->renderer();
  const PixelRect card{0, 0, 300, 80};
  const auto& fits = r.FitText("CHRISTOPHERRANNOSAURUS REX", "andika", true, 30, 300, card);
  EXPECT_EQ(fits.text, "CHRISTOPHERRANNOSAURUS REX");
  EXPECT_LT(fits.px, 30.0f);
  EXPECT_GE(fits.px, 18.0f);

  const auto& cut = r.FitText("CHRISTOPHERRANNOSAURUS REX", "andika", true, 30, 120, PixelRect{0, 0, 120, 80});
  EXPECT_GE(cut.px, 18.0f);  // no smaller than the floor
  ASSERT_GE(cut.text.size(), 4u);
  EXPECT_EQ(cut.text.substr(cut.text.size() - 3), "\u2026");
  EXPECT_EQ(cut.text.rfind("CHRIS", 0), 0u);

  const auto& shortName = r.FitText("REX", "andika", true, 30, 300, card);
  EXPECT_EQ(shortName.text, "REX");
  EXPECT_EQ(shortName.px, 30.0f);
}

class DisabledLook : public FrontFixture {};

// A button that cannot be pressed is drawn faded, its caption with it; pressable, it is whole.
TEST_F(DisabledLook, AButtonThatCannotBePressedLooksIt) {
  h.engine.RegisterScene("Buttons", [](Engine& e) {
    Object* b = e.Create("GoButton");
    b->rect.Place(0.5f, 0.5f, 0, 0, 600, 200);
    b->Add<Image>("", Color{0.3f, 0.7f, 0.3f, 1});
    b->Add<Button>()->interactable = false;
    e.Create("GoText", b)->Add<Label>("GO", 80);
  });
  h.Load("Buttons");
  auto alphaOf = [&](const std::string& name) {
    for (const ShownItem& i : items)
      if (i.object->name == name) return i.alpha;
    return -1.0f;
  };
  Render();
  EXPECT_FLOAT_EQ(alphaOf("GoButton"), ShownTree::kDisabledAlpha);
  EXPECT_FLOAT_EQ(alphaOf("GoText"), ShownTree::kDisabledAlpha);
  h.Find("GoButton")->Get<Button>()->interactable = true;
  Render();
  EXPECT_FLOAT_EQ(alphaOf("GoButton"), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf("GoText"), 1.0f);
}

TEST(PictureSizes, StepsGrowByAboutAnEighthAndStop) {
  EXPECT_EQ(PictureCache::Bucket(0), 1);
  int last = 0;
  for (float w : {10.0f, 100.0f, 101.0f, 300.0f, 1000.0f, 2732.0f}) {
    int b = PictureCache::Bucket(w);
    EXPECT_GE(b, w);
    EXPECT_LE(b, w * 1.13f + 1);
    EXPECT_GE(b, last);
    last = b;
  }
  EXPECT_EQ(PictureCache::Bucket(100000), 4096);
  // A pulse of a few per cent lands on one or two sizes, not on a new one each frame.
  std::set<int> sizes;
  for (float s = 1.0f; s <= 1.08f; s += 0.001f) sizes.insert(PictureCache::Bucket(300 * s));
  EXPECT_LE(sizes.size(), 2u);
}

// Without the game's own font the text still shows in whatever font fontconfig offers, and
// only when there is none at all does the cache say it cannot draw text.
TEST(TextFonts, AMissingFontFallsBackThroughFontconfig) {
  SDL_Init(0);
  TTF_Init();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    Log log;
    TextCache cache(renderer, &log);
    cache.fontFile = [](const std::string&, bool) { return std::string("/nonexistent/brontix-font.ttf"); };
    ASSERT_FALSE(TextCache::FallbackFontFile(false).empty());
    EXPECT_NE(cache.Get("Hello", "andika", false, 40, 0, 1), nullptr);
    EXPECT_FALSE(cache.noFont());

    TextCache none(renderer, &log);
    none.fontFile = cache.fontFile;
    none.fallbackFile = [](bool) { return std::string(); };
    EXPECT_EQ(none.Get("Hello", "andika", true, 40, 0, 1), nullptr);
    EXPECT_TRUE(none.noFont());
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

TEST(TextFonts, NamesPickTheirFilesAndAndikaOtherwise) {
  EXPECT_NE(TextCache::FontFile("andika", false).find("Andika-Regular"), std::string::npos);
  EXPECT_NE(TextCache::FontFile("andika", true).find("Andika-Bold"), std::string::npos);
  EXPECT_NE(TextCache::FontFile("opendyslexic", false).find("OpenDyslexic-Regular"), std::string::npos);
  EXPECT_NE(TextCache::FontFile("comic", false).find("Andika-Regular"), std::string::npos);
}

}  // namespace
}  // namespace brontix
