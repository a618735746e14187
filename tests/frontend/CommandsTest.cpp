// What a front end is given to draw: plain commands in canvas units, nothing of the game.
#include "interface/CommandBuilder.h"
#include "interface/FrameChanges.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/Media.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

using Kind = DrawCommand::Kind;

// Gives every picture an aspect of 2:1, so the expected rectangles do not depend on the picture
// files.
struct WideSizes : PictureSizes {
  float Aspect(const std::string&) override { return 2; }
};

class CommandsTest : public FrontFixture {
 protected:
  WideSizes sizes;
  // The commands inside the canvas (a wide window's margins aside).
  DrawFrame Build() {
    // Takes the commands straight from the presenter; unlike Render, this puts nothing on the
    // canvas and leaves items alone.
    DrawFrame f = presenter.Frame(sizes, h.engine.clock().realTime());
    std::erase_if(f.commands, [](const DrawCommand& c) { return c.beyondCanvas; });
    return f;
  }
};

TEST_F(CommandsTest, EachKindOfObjectBecomesItsCommand) {
  Object* panel = h.engine.Create("Panel");
  panel->rect.Place(0, 0, 100, 100, 1000, 500);
  auto* fill = panel->Add<Image>("", Color{1, 0, 0, 1});
  fill->cornerRadius = 40;
  panel->Add<CanvasGroup>()->alpha = 0.5f;
  Object* bar = h.engine.Create("Bar", panel);
  bar->rect.Place(0, 0, 0, 0, 400, 100);
  auto* pic = bar->Add<Image>("art/ui/bar", Color{0, 1, 0, 1});
  pic->fill = 0.25f;
  Object* fit = h.engine.Create("Fit", panel);
  fit->rect.Place(0, 0, 0, 200, 400, 400);
  // A 2:1 picture in a 400 x 400 box is drawn 400 x 200, leaving 100 above and below. Its y is
  // then 100 for the panel, 200 for its own place and 100 for centring, so 400.
  fit->Add<Image>("art/ui/wide")->preserveAspect = true;
  Object* text = h.engine.Create("Text", panel);
  text->rect.Place(0, 0, 500, 0, 500, 500);
  auto* label = text->Add<Label>("Hello", 90);
  label->align = TextAlign::Right;
  text->transform.scale = {2, 2, 1};

  DrawFrame f = Build();
  // The backdrop and four objects, each parent before its children and siblings in the order they
  // were made. The canvas group adds no command of its own; it shows only in the opacities.
  ASSERT_EQ(f.commands.size(), 5u);  // the canvas's backdrop first
  EXPECT_EQ(f.commands[0].kind, Kind::Rect);
  const DrawCommand& p = f.commands[1];
  EXPECT_EQ(p.kind, Kind::RoundedRect);
  EXPECT_FLOAT_EQ(p.radius, 40);
  EXPECT_FLOAT_EQ(p.opacity, 0.5f);
  EXPECT_FLOAT_EQ(p.rect.x, 100);
  EXPECT_FLOAT_EQ(p.rect.w, 1000);
  const DrawCommand& b = f.commands[2];
  EXPECT_EQ(b.kind, Kind::Picture);
  EXPECT_EQ(b.name, "art/ui/bar");
  // A fill of 0.25 cuts both sides alike: 400 x 0.25 = 100 units on the canvas and 0.25 of the
  // picture's width, so the picture is cropped, not squeezed.
  EXPECT_FLOAT_EQ(b.rect.w, 100);  // a quarter drawn, from a quarter of the picture
  EXPECT_FLOAT_EQ(b.source.w, 0.25f);
  EXPECT_FLOAT_EQ(b.opacity, 0.5f);  // the group fades what is under it too
  const DrawCommand& a = f.commands[3];
  EXPECT_FLOAT_EQ(a.rect.w, 400);  // kept to its 2:1 aspect, centred
  EXPECT_FLOAT_EQ(a.rect.h, 200);
  EXPECT_FLOAT_EQ(a.rect.y, 100 + 200 + 100);
  const DrawCommand& t = f.commands[4];
  EXPECT_EQ(t.kind, Kind::Text);
  EXPECT_EQ(t.text, "Hello");
  EXPECT_FLOAT_EQ(t.size, 180);  // scaled with its object
  EXPECT_EQ(t.align, DrawCommand::Align::Right);
  EXPECT_EQ(t.name, "andika");
}

TEST_F(CommandsTest, WhatCoversTheCanvasGoesOnIntoTheMargins) {
  Object* sky = h.engine.Create("Sky");
  sky->rect.Stretch();
  sky->Add<Image>("art/sky");
  Object* shade = h.engine.Create("Shade");
  shade->rect.Stretch();
  shade->Add<Image>("", Color{0, 0, 0, 0.5f});
  Object* small = h.engine.Create("Small");
  small->rect.Place(0, 0, 0, 0, 100, 100);
  small->Add<Image>();
  // Calls Frame directly because Build throws away the very commands this test is about.
  DrawFrame f = presenter.Frame(sizes, 0);
  int mirrored = 0, shades = 0;
  for (auto& c : f.commands) {
    if (!c.beyondCanvas) continue;
    if (c.kind == Kind::Picture) {
      ++mirrored;
      EXPECT_TRUE(c.flipX);
      // Each copy must lie left of the canvas or right of its 2732 units, with up to 4 units of
      // overlap allowed.
      EXPECT_TRUE(c.rect.x + c.rect.w <= 4 || c.rect.x >= 2732 - 4) << c.rect.x;
    } else if (c.color.a == 0.5f) {
      ++shades;
    }
  }
  // The picture gets one mirrored copy for each side, while the plain shade is carried outwards by
  // a single command.
  EXPECT_EQ(mirrored, 2);
  EXPECT_EQ(shades, 1);
}

TEST_F(CommandsTest, AScrollViewClipsWhatIsInsideIt) {
  Object* view = h.engine.Create("List");
  view->rect.Place(0, 0, 0, 0, 800, 600);
  view->Add<ScrollView>();
  Object* row = h.engine.Create("Row", view);
  row->rect.Place(0, 0, 0, 0, 800, 200);
  row->Add<Image>();
  Object* after = h.engine.Create("After");
  after->rect.Place(0, 0, 1000, 0, 100, 100);
  after->Add<Image>();
  DrawFrame f = Build();
  std::vector<Kind> kinds;
  for (auto& c : f.commands) kinds.push_back(c.kind);
  // Backdrop, clip on, the row, clip off, then the object after the list. The pop must come before
  // that last one, which stands at x 1000, outside the 800-wide view, and would otherwise be cut
  // away. The view itself has no image and so draws nothing.
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Rect, Kind::ClipPush, Kind::Rect, Kind::ClipPop, Kind::Rect}));
  EXPECT_FLOAT_EQ(f.commands[1].rect.w, 800);
  EXPECT_FLOAT_EQ(f.commands[1].rect.h, 600);
}

TEST_F(CommandsTest, TwoFramesGiveTheRegionsThatChanged) {
  Object* a = h.engine.Create("A");
  a->rect.Place(0, 0, 100, 100, 400, 300);
  a->Add<Image>();
  Object* b = h.engine.Create("B");
  b->rect.Place(0, 0, 2000, 1500, 400, 300);
  b->Add<Image>();
  // The state that later frames are compared with. The frames are all built for time 0, so only
  // changes to the objects can make them differ.
  FrameChanges first(presenter.Frame(sizes, 0));
  EXPECT_FALSE(FrameChanges(presenter.Frame(sizes, 0)).Since(first).any);  // a still screen
  b->Get<Image>()->color = Color{1, 0, 0, 1};
  FrameChanges::Change c = FrameChanges(presenter.Frame(sizes, 0)).Since(first);
  ASSERT_TRUE(c.any);
  EXPECT_FALSE(c.all);
  ASSERT_EQ(c.regions.size(), 1u);
  // The centre of B, which spans 2000 to 2400 by 1500 to 1800; the next point is the centre of A.
  EXPECT_TRUE(c.regions[0].Contains({2200, 1650}));
  EXPECT_FALSE(c.regions[0].Contains({300, 250}));  // A did not change
  // B moved under A: what covers what changed, so all of it.
  FrameChanges before(presenter.Frame(sizes, 0));
  a->SetAsLastSibling();
  EXPECT_TRUE(FrameChanges(presenter.Frame(sizes, 0)).Since(before).all);
}

}  // namespace
}  // namespace brontix
