// The access settings as drawn at the smallest window: the chosen font's own glyphs, every
// screen's texts whole with OpenDyslexic and large text, and in high contrast every text at
// least 7:1 against what is drawn round it, measured from the pixels.
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/KeptStore.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "tests/frontend/FrontFixture.h"
#include "tests/harness/FakeHttp.h"

namespace brontix {
namespace {

double Luminance(uint32_t argb) {
  auto lin = [](uint32_t v) {
    const double c = static_cast<double>(v & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(argb >> 16) + 0.7152 * lin(argb >> 8) + 0.0722 * lin(argb);
}

class AccessLook : public FrontFixture {
 protected:
  std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
  FakeHttp& http = FakeHttp::Install(h.engine);

  AccessLook() {
    canvas = std::make_unique<OffscreenCanvas>(800, 600, h.engine.assetRoot, &h.engine.log());
    h.gm.store = store;
    h.gm.SetUser("TYRANNOSAURUSREX", "ABCDEFGH");
    h.gm.IsConnected = true;
    h.gm.SetLevelParams(h.gm.OfficialLevels.levels.front());
  }
  void Choose(const AccessArrangements& a) { ASSERT_TRUE(h.gm.SetAccess(a)); }

  // Answers what a screen asks for with long names, then lets it settle.
  void Settle() { AnswerWhileStepping(http, LongNameReplies(), 90); }

  // The fixture's tour of every screen and dialog, with the settings, the Access page and the
  // heatmap, each drawn and handed to check: the play screen with its keys in view, the
  // heatmap in each of its views and the level editor on each of its pages.
  void EveryView(const std::function<void(const std::string&)>& check) {
    Tour(
        [&](const std::string& name) {
          if (name == "Game") {
            ASSERT_TRUE(h.Press("IntroPanel"));
            ASSERT_TRUE(h.Until([&] { return h.Text("ProblemText").find('_') != std::string::npos; }, 300));
            h.Seconds(1.5);  // every key revealed
          }
          // The level-up's words pulse: with calm motion they hold still to be measured.
          const AccessArrangements chosen = h.gm.Access();
          if (name == "Game + LevelUp") {
            AccessArrangements still = chosen;
            still.calmMotion = true;
            Choose(still);
          }
          Render();
          if (name == "MainMenu + Heatmap") {
            for (int view = 0; view < 4; ++view) {
              check(name + " (" + h.Text("HMHeaderText") + ")");
              ASSERT_TRUE(h.Press("Container"));
              h.Frames(2);
              Render();
            }
          } else if (name == "CreateLevel") {
            for (int page = 1; page <= 9; ++page) {
              check(name + " page " + std::to_string(page));
              if (page == 9) break;
              if (page == 2) ASSERT_TRUE(h.Press("Table7"));  // a page that needs a choice to go on
              ASSERT_TRUE(h.Press("RightButton")) << "page " << page;
              h.Seconds(1);
              Render();
            }
          } else {
            check(name);
          }
          if (name == "Game + LevelUp") Choose(chosen);
        },
        {{"MainMenu", "SettingsScreen"}, {"MainMenu", "AccessPage"}, {"MainMenu", "Heatmap"}});
  }

  // The first command of what is on top: after the last rectangle over the whole canvas (a
  // dialog's shade, a screen's backdrop).
  size_t TopOfFrame() const {
    size_t top = 0;
    const Vec2 c = frame.canvas;
    for (size_t i = 0; i < frame.commands.size(); ++i) {
      const DrawCommand& d = frame.commands[i];
      if (d.kind == DrawCommand::Kind::Rect && d.rect.x <= 0 && d.rect.y <= 0 && d.rect.w >= c.x && d.rect.h >= c.y &&
          !d.beyondCanvas)
        top = i;
    }
    return top;
  }

  // What each command of the frame covers opaquely, within the clips around it (empty when
  // nothing).
  std::vector<Rect> Covers() const {
    std::vector<Rect> covers(frame.commands.size());
    std::vector<Rect> clips;
    auto meet = [](Rect a, const Rect& b) {
      const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
      const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
      return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    };
    for (size_t i = 0; i < frame.commands.size(); ++i) {
      const DrawCommand& d = frame.commands[i];
      if (d.kind == DrawCommand::Kind::ClipPush) clips.push_back(clips.empty() ? d.rect : meet(clips.back(), d.rect));
      if (d.kind == DrawCommand::Kind::ClipPop && !clips.empty()) clips.pop_back();
      if (d.opacity < 0.99f) continue;
      Rect r{};
      if ((d.kind == DrawCommand::Kind::Rect || d.kind == DrawCommand::Kind::RoundedRect) && d.color.a >= 0.99f) {
        // A rounded one's corners let through what is under them.
        const float in = d.kind == DrawCommand::Kind::RoundedRect ? std::min(d.radius, std::min(d.rect.w, d.rect.h) / 2) : 0;
        r = {d.rect.x + in, d.rect.y + in, d.rect.w - 2 * in, d.rect.h - 2 * in};
      }
      if (r.w > 0 && r.h > 0) covers[i] = clips.empty() ? r : meet(clips.back(), r);
    }
    return covers;
  }

  // The buttons on top whose dark outline does not show: fewer than half the pixels just
  // outside the middle fifth of each of their edges are dark.
  std::vector<std::string> Unoutlined() {
    std::set<std::uintptr_t> onTop;
    for (size_t i = TopOfFrame(); i < frame.commands.size(); ++i) onTop.insert(frame.commands[i].owner);
    const std::vector<Rect> covers = Covers();
    std::vector<std::string> out;
    const int W = canvas->width(), H = canvas->height();
    for (const ShownItem& i : items) {
      const Object& o = *i.object;
      const Image* img = o.Get<Image>();
      if (!o.Get<Button>() || !img || img->color.a <= 0.5f || i.alpha < 0.99f || i.scale != 1 || i.angle != 0 ||
          i.piece || i.clipped || !onTop.count(reinterpret_cast<std::uintptr_t>(&o)))
        continue;
      const PixelRect p = view().ToPixels(i.rect);
      const int left = static_cast<int>(std::floor(p.x)) - 1, right = static_cast<int>(std::ceil(p.x + p.w));
      const int top = static_cast<int>(std::floor(p.y)) - 1, bottom = static_cast<int>(std::ceil(p.y + p.h));
      if (left < 0 || top < 0 || right >= W || bottom >= H) continue;
      // Hidden under something opaque drawn after it (a board over the one it replaces).
      size_t first = 0;
      while (first < frame.commands.size() && frame.commands[first].owner != reinterpret_cast<std::uintptr_t>(&o)) ++first;
      bool hidden = false;
      for (size_t j = first + 1; j < covers.size() && !hidden; ++j)
        hidden = covers[j].w > 0 && covers[j].x <= i.rect.x && covers[j].y <= i.rect.y &&
                 covers[j].x + covers[j].w >= i.rect.x + i.rect.w && covers[j].y + covers[j].h >= i.rect.y + i.rect.h;
      if (hidden) continue;
      int dark = 0, all = 0;
      auto look = [&](int x, int y) { ++all, dark += Luminance(canvas->Pixel(x, y)) < 0.03; };
      for (int x = static_cast<int>(p.x + p.w * 0.4f); x <= static_cast<int>(p.x + p.w * 0.6f); ++x) look(x, top), look(x, bottom);
      for (int y = static_cast<int>(p.y + p.h * 0.4f); y <= static_cast<int>(p.y + p.h * 0.6f); ++y) look(left, y), look(right, y);
      if (all && dark * 2 < all) out.push_back(o.name + " (" + std::to_string(100 * dark / all) + "% dark)");
    }
    return out;
  }

  // The texts drawn now that the fitting had to cut short.
  std::vector<std::string> Cut() {
    std::vector<std::string> out;
    TreeRenderer& r = canvas->renderer();
    for (const DrawCommand& c : frame.commands) {
      if (c.kind != DrawCommand::Kind::Text || c.text.empty() || c.caret || c.color.a * c.opacity <= 0) continue;
      const PixelRect box = view().ToPixels(c.rect);
      const float px = c.size * view().scale;
      if (px < 2) continue;
      const int wrapPx = c.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
      const std::string& shown = r.FitText(c.text, c.name, c.bold, px, wrapPx, box, c.usualSize * view().scale).text;
      if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "\u2026") == 0) out.push_back(c.text);
    }
    return out;
  }

  // The texts on top (not under a dialog's shade) whose ink is below 7:1 against the
  // lightest pixel a few pixels round each of its strokes, with the ratio found. Only the
  // pixels where the text shows count: not those that something opaque drawn later covers.
  std::vector<std::string> Faint() {
    const size_t top = TopOfFrame();
    const std::vector<Rect> covers = Covers();
    std::vector<std::string> out;
    const int W = canvas->width(), H = canvas->height();
    std::vector<char> hidden(static_cast<size_t>(W) * H);
    for (size_t i = top; i < frame.commands.size(); ++i) {
      const DrawCommand& d = frame.commands[i];
      if (d.kind != DrawCommand::Kind::Text || d.text.empty() || d.opacity < 0.99f || !d.atRest) continue;
      const PixelRect p = view().ToPixels(d.rect);
      const int x0 = std::max(0, static_cast<int>(p.x)), y0 = std::max(0, static_cast<int>(p.y));
      const int x1 = std::min(W, static_cast<int>(p.x + p.w)), y1 = std::min(H, static_cast<int>(p.y + p.h));
      if (x0 >= x1 || y0 >= y1) continue;
      for (int y = y0; y < y1; ++y) std::fill_n(hidden.begin() + static_cast<long>(y) * W + x0, x1 - x0, 0);
      for (size_t j = i + 1; j < frame.commands.size(); ++j) {
        if (covers[j].w <= 0) continue;
        const PixelRect q = view().ToPixels(covers[j]);
        for (int y = std::max(y0, static_cast<int>(std::ceil(q.y))); y < std::min(y1, static_cast<int>(q.y + q.h)); ++y)
          for (int x = std::max(x0, static_cast<int>(std::ceil(q.x))); x < std::min(x1, static_cast<int>(q.x + q.w)); ++x)
            hidden[static_cast<size_t>(y) * W + x] = 1;
      }
      auto shows = [&](int x, int y) { return !hidden[static_cast<size_t>(y) * W + x]; };
      std::vector<double> behind;
      double ink = 1;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          if (shows(x, y)) ink = std::min(ink, Luminance(canvas->Pixel(x, y)));
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          if (!shows(x, y) || Luminance(canvas->Pixel(x, y)) > ink + 0.01) continue;
          double light = 0;
          for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
              if (x + dx >= x0 && x + dx < x1 && y + dy >= y0 && y + dy < y1 && shows(x + dx, y + dy))
                light = std::max(light, Luminance(canvas->Pixel(x + dx, y + dy)));
          if (light > ink + 0.05) behind.push_back(light);
        }
      if (behind.empty()) continue;  // hidden under something drawn later
      std::nth_element(behind.begin(), behind.begin() + behind.size() / 2, behind.end());
      const double ratio = (behind[behind.size() / 2] + 0.05) / (ink + 0.05);
      if (ratio < 7) out.push_back(d.text + " (" + std::to_string(ratio) + ":1)");
    }
    return out;
  }
};

// A word drawn in each font is as wide as that font's own file makes it, and large text makes
// it 1.4 times as wide where there is room.
TEST_F(AccessLook, TheChosenFontsOwnGlyphsAreDrawn) {
  h.Load("MainMenu");
  for (auto& root : h.engine.roots()) root->SetActive(false);
  Object* word = h.engine.Create("Word");
  word->rect.Place(0, 0, 100, 800, 2500, 500);
  auto* label = word->Add<Label>("Illuminating", 100, Color{0, 0, 0, 1});
  label->align = TextAlign::Left;
  auto inkWidth = [&] {
    Render();
    int left = canvas->width(), right = -1;
    for (int y = 0; y < canvas->height(); ++y)
      for (int x = 0; x < canvas->width(); ++x)
        if (Luminance(canvas->Pixel(x, y)) < 0.2) left = std::min(left, x), right = std::max(right, x);
    return right - left + 1;
  };
  auto fileWidth = [&](const char* file, float px) {
    TTF_Font* f = TTF_OpenFont(file, static_cast<int>(std::lround(px)));
    EXPECT_NE(f, nullptr) << file;
    int w = 0, ht = 0;
    if (f) TTF_SizeUTF8(f, "Illuminating", &w, &ht), TTF_CloseFont(f);
    return w;
  };
  const struct {
    AccessFont font;
    bool large;
    const char* file;
    float scale;
  } cases[] = {
      {AccessFont::Andika, false, "/usr/share/fonts/truetype/andika/Andika-Regular.ttf", 1},
      {AccessFont::OpenDyslexic, false, "/usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Regular.otf", 1},
      {AccessFont::OpenDyslexic, true, "/usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Regular.otf", 1.4f},
  };
  std::vector<int> drawn;
  for (const auto& c : cases) {
    AccessArrangements a;
    a.font = c.font;
    a.largeText = c.large;
    Choose(a);
    drawn.push_back(inkWidth());
    const float px = 100 * view().scale;
    // The advance includes side bearings the ink does not reach: a few pixels' slack.
    EXPECT_NEAR(drawn.back(), fileWidth(c.file, px * c.scale), 4 + 2 * c.scale) << c.file << " x" << c.scale;
  }
  EXPECT_GT(std::abs(drawn[1] - drawn[0]), 10) << "the two fonts differ enough to tell apart";
}

TEST_F(AccessLook, OpenDyslexicLargeTextAndHighContrastOnEveryScreen) {
  AccessArrangements a;
  a.font = AccessFont::OpenDyslexic;
  a.largeText = true;
  a.highContrast = true;
  Choose(a);
  int shot = 0;
  EveryView([&](const std::string& screen) {
    EXPECT_EQ(Cut(), std::vector<std::string>{}) << screen;
    EXPECT_EQ(Faint(), std::vector<std::string>{}) << screen;
    EXPECT_EQ(Unoutlined(), std::vector<std::string>{}) << screen;
    bool opendyslexic = false, larger = false;
    for (const DrawCommand& d : frame.commands)
      if (d.kind == DrawCommand::Kind::Text && !d.text.empty()) {
        EXPECT_EQ(d.name, "opendyslexic") << screen << ": " << d.text;
        opendyslexic = true;
        larger = larger || d.size >= d.usualSize * 1.39f;
      }
    EXPECT_TRUE(opendyslexic && larger) << screen;
    if (getenv("BRONTIX_SHOTS")) {
      std::string why;
      canvas->SavePng(std::string(getenv("BRONTIX_SHOTS")) + "/" + std::to_string(shot++) + ".png", &why);
    }
  });
}

// What moved between two drawn frames: pieces of a shattered picture, a camera's veil, and any
// object whose place, size or turn changed (the countdown bar aside, checked on its own).
std::vector<std::string> Moved(const std::vector<ShownItem>& before, const std::vector<ShownItem>& after) {
  std::vector<std::string> out;
  std::map<const Object*, const ShownItem*> was;
  for (const ShownItem& i : before)
    if (!i.piece && !i.veil) was[i.object] = &i;
  for (const ShownItem& i : after) {
    if (i.piece || i.veil) {
      out.push_back(i.object->name + (i.piece ? " in pieces" : " veiled"));
      continue;
    }
    auto it = was.find(i.object);
    if (it == was.end() || i.object->name == "ProgressBar") continue;
    const ShownItem& b = *it->second;
    if (std::abs(b.rect.x - i.rect.x) > 0.5f || std::abs(b.rect.y - i.rect.y) > 0.5f ||
        std::abs(b.rect.w - i.rect.w) > 0.5f || std::abs(b.angle - i.angle) > 0.1f)
      out.push_back(i.object->name);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Calm motion: the splash's logo stays whole under the tap, the held rows do not shake, the
// level comes into view without its mosaic, the menu's dinosaur does not turn under a drag,
// and the countdown bar shortens once a second. Without it, the same screens do move.
TEST_F(AccessLook, CalmMotionMovesNothing) {
  for (bool calm : {false, true}) {
    SCOPED_TRACE(calm ? "calm" : "usual");
    AccessArrangements a;
    a.calmMotion = calm;
    Choose(a);
    std::vector<std::string> moved;
    auto watch = [&](int frames, const std::function<void(int)>& each = {}) {
      Render();
      std::vector<ShownItem> before = items;
      for (int f = 0; f < frames; ++f) {
        if (each) each(f);
        h.Frames(1);
        Render();
        for (auto& m : Moved(before, items)) moved.push_back(m);
        before = items;
      }
    };
    h.Load("SplashScreen");
    h.Frames(5);
    watch(10, [&](int f) {
      if (f == 0) h.engine.pointer.primaryPressed = true;
    });
    h.Load("ProfileSelect");
    Settle();
    watch(20);
    h.Load("MainMenu");
    Settle();
    // A finger dragged sideways over the dinosaur.
    watch(30, [&](int f) { h.engine.pointer.touches = {Touch{1, {200.0f + 12.0f * static_cast<float>(f), 450}}}; });
    h.engine.pointer.touches.clear();
    h.Load("Game");
    watch(10);
    ASSERT_TRUE(h.Press("IntroPanel"));
    ASSERT_TRUE(h.Until([&] { return h.Text("ProblemText").find('_') != std::string::npos; }, 300));
    h.Seconds(1.5);
    std::vector<float> widths;
    for (int f = 0; f < 130; ++f) {
      h.Frames(1);
      Render();
      for (const ShownItem& i : items)
        if (i.object->name == "ProgressBar") widths.push_back(i.rect.w);
    }
    std::sort(widths.begin(), widths.end());
    const auto distinct = std::unique(widths.begin(), widths.end()) - widths.begin();
    if (calm) {
      EXPECT_EQ(moved, std::vector<std::string>{});
      EXPECT_LE(distinct, 3) << "the bar moves in whole seconds";
    } else {
      // The usual screens do move, so the check above can see it.
      std::sort(moved.begin(), moved.end());
      for (const char* mover : {"SplashLogo in pieces", "MainCamera veiled", "SlidePanel", "Dinosaur0"})
        EXPECT_TRUE(std::binary_search(moved.begin(), moved.end(), std::string(mover))) << mover;
      EXPECT_GT(distinct, 100) << "the usual bar shortens every step";
    }
  }
}

}  // namespace
}  // namespace brontix
