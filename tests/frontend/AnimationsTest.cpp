/*
 * Checks animation poses, the fit of the 2732 x 2048 design canvas into a window, and the parsing
 * of launch arguments, against worked numbers. PoseAt is static and needs only a name and the
 * seconds elapsed, while an Animations object remembers when an Animator started, so the order and
 * times of its Pose calls matter. Nothing is drawn here.
 */
#include <gtest/gtest.h>

#include "interface/Animations.h"
#include "interface/CanvasView.h"
#include "frontend/LaunchOptions.h"
#include "platform/Media.h"

namespace brontix {
namespace {

// Centred on the canvas: 366 + 2000 + 366 = 2732 and 424 + 1200 + 424 = 2048. Since y runs
// upwards, an offset of at least 2048 - 424 = 1624 puts the panel wholly above the top edge.
const Rect kPanel{366, 424, 2000, 1200};

TEST(Animations, SlidesStartOffTheCanvasAndLandInPlace) {
  AnimPose start = Animations::PoseAt("SlideIn", 0, kPanel, 2048);
  EXPECT_GE(kPanel.y + start.offset.y, 2048);  // wholly above the canvas
  EXPECT_FLOAT_EQ(Animations::PoseAt("SlideIn", 5, kPanel, 2048).offset.y, 0);
  EXPECT_FLOAT_EQ(Animations::PoseAt("SlideOut", 0, kPanel, 2048).offset.y, 0);
  EXPECT_GE(kPanel.y + Animations::PoseAt("SlideOut", 5, kPanel, 2048).offset.y, 2048);
  // Halfway is partway.
  float mid = Animations::PoseAt("SlideIn", 0.2, kPanel, 2048).offset.y;
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, start.offset.y);
}

TEST(Animations, PulseBeatsAndFadesEnd) {
  EXPECT_FLOAT_EQ(Animations::PoseAt("Pulse", 0, kPanel, 2048).scale, 1);
  EXPECT_NEAR(Animations::PoseAt("Pulse", 0.5, kPanel, 2048).scale, 1.08f, 1e-4);
  // Three seconds after the peak at 0.5 the scale is at its peak again: the pulse repeats, whereas
  // slides and fades hold their last pose.
  EXPECT_NEAR(Animations::PoseAt("Pulse", 3.5, kPanel, 2048).scale, 1.08f, 1e-4);
  EXPECT_FLOAT_EQ(Animations::PoseAt("FadeIn", 0, kPanel, 2048).alpha, 0);
  EXPECT_FLOAT_EQ(Animations::PoseAt("FadeIn", 9, kPanel, 2048).alpha, 1);
  EXPECT_FLOAT_EQ(Animations::PoseAt("FadeOut", 9, kPanel, 2048).alpha, 0);
  // An unknown name gives the pose that changes nothing rather than an error; Known is how a
  // caller tells the two apart.
  AnimPose none = Animations::PoseAt("Unheard", 1, kPanel, 2048);
  EXPECT_EQ(none.offset, Vec2{});
  EXPECT_FLOAT_EQ(none.scale, 1);
  EXPECT_FALSE(Animations::Known("Unheard"));
}

TEST(Animations, AnimatorsRestartWhenSwitchedOnOrGivenAnotherController) {
  Animations anims;
  Animator a;
  a.controller = "SlideIn";
  a.enabled = false;
  EXPECT_EQ(anims.Pose(a, kPanel, 2048, 10).offset, Vec2{});  // off: left as designed
  a.enabled = true;
  float first = anims.Pose(a, kPanel, 2048, 10).offset.y;      // starts now, off the canvas
  EXPECT_GT(first, 1000);
  EXPECT_FLOAT_EQ(anims.Pose(a, kPanel, 2048, 12).offset.y, 0);
  a.controller = "SlideOut";
  // The new controller counts from 12, not from 10. Had the old start been kept, two seconds would
  // have passed and the panel would already be away, as it is at 14.
  EXPECT_FLOAT_EQ(anims.Pose(a, kPanel, 2048, 12).offset.y, 0);  // from where it stands
  EXPECT_GT(anims.Pose(a, kPanel, 2048, 14).offset.y, 1000);
  // Forgotten once not drawn for a frame: switched on again, it starts again.
  anims.Sweep();
  // Two calls, because a Pose came before the first: only the second ends a frame without one.
  anims.Sweep();
  a.controller = "SlideIn";
  EXPECT_GT(anims.Pose(a, kPanel, 2048, 20).offset.y, 1000);
}

TEST(CanvasView, FitsHeightKeepsAspectAndMapsBothWays) {
  // Worked through: 1280 x 720 gives scale 0.3516, a canvas 960.5 pixels wide and a left bar of
  // 159.8; 600 x 1000 gives scale 0.2196, a canvas 449.8 high and a top bar of 275.1.
  struct Case {
    int w, h;
    float scale, left, top;
  } cases[] = {
      {1280, 720, 720.0f / 2048, (1280 - 2732 * 720.0f / 2048) / 2, 0},  // 16:9: bars at the sides
      // The canvas is a hair wider than 4:3: a 4:3 window fits its width, with bars under a pixel.
      {1024, 768, 1024.0f / 2732, 0, (768 - 2048 * 1024.0f / 2732) / 2},
      {600, 1000, 600.0f / 2732, 0, (1000 - 2048 * 600.0f / 2732) / 2},  // portrait: bars above, below
  };
  for (const Case& c : cases) {
    CanvasView v = CanvasView::Fit(c.w, c.h, {2732, 2048});
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_NEAR(v.left, c.left, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(v.top, c.top, 1e-3) << c.w << "x" << c.h;
    // The lower-left design corner is the bottom-left pixel of the canvas; y turns over.
    PixelRect p = v.ToPixels({0, 0, 100, 100});
    // Pixel y runs downwards, so the lower edge is y + h: for 1280 x 720 that is 0 + 720.
    EXPECT_NEAR(p.y + p.h, v.top + 2048 * v.scale, 1e-3);
    Vec2 back = v.ToDesign(p.x + p.w / 2, p.y + p.h / 2);
    EXPECT_NEAR(back.x, 50, 1e-2);
    EXPECT_NEAR(back.y, 50, 1e-2);
  }
}

TEST(LaunchOptions, ReadsEveryFlagBothWays) {
  std::string why;
  // Values are given both as the next argument and after "=", and both forms must work in one
  // call.
  auto o = LaunchOptions::Parse({"--server", "http://h:1/", "--api-key=K", "--geo-host", "g:2",
                                 "--device-id", "dev", "--offline", "--seed", "42", "--window=1024x768",
                                 "--fullscreen", "--headless", "--realtime", "--script", "s.txt",
                                 "--screenshot-dir", "shots", "--assets", "a"},
                                &why);
  ASSERT_TRUE(o) << why;
  EXPECT_EQ(o->server, "http://h:1/");
  EXPECT_EQ(o->apiKey, "K");
  EXPECT_EQ(o->geoHost, "g:2");
  EXPECT_EQ(o->deviceId, "dev");
  EXPECT_TRUE(o->offline && o->fullscreen && o->headless && o->realtime);
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->windowWidth, 1024);
  EXPECT_EQ(o->windowHeight, 768);
  EXPECT_EQ(o->script, "s.txt");
  EXPECT_EQ(o->screenshotDir, "shots");
  EXPECT_EQ(o->assets, "a");
  auto d = LaunchOptions::Parse({}, &why);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->windowWidth, 1280);
  EXPECT_EQ(d->windowHeight, 720);
  EXPECT_FALSE(d->headless);
}

TEST(LaunchOptions, RefusesBadInputSayingWhy) {
  // The text expected is only a part of the message, so the rest may be reworded. Note that 10x10
  // is well formed and still refused, with the same message as a malformed size.
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--bogus"}, "unknown argument"},
      {{"--server"}, "needs a value"},
      {{"--server="}, "needs a value"},
      {{"--seed", "-3"}, "whole number"},
      {{"--seed", "12abc"}, "whole number"},
      {{"--window", "1280"}, "WIDTHxHEIGHT"},
      {{"--window", "10x10"}, "WIDTHxHEIGHT"},
      {{"--window", "1280x720x3"}, "WIDTHxHEIGHT"},
      {{"--headless=yes"}, "takes no value"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(LaunchOptions::Parse(c.args, &why)) << c.args[0];
    EXPECT_NE(why.find(c.said), std::string::npos) << c.args[0] << ": " << why;
  }
}

}  // namespace
}  // namespace brontix
