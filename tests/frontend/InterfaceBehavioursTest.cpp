// The drag-to-turn, the shattering sprite and the camera's veils: what the engine's pointer
// state makes them do, and what the front end then draws.
#include <cmath>

#include "platform/Image.h"
#include "platform/SpriteShatter.h"
#include "platform/Surface.h"
#include "tests/frontend/FrontFixture.h"
#include "ui/CameraCensorship.h"
#include "ui/Circus.h"
#include "ui/Rotator.h"

namespace brontix {
namespace {

// A scene with one object for each behaviour to act on. The egg in the middle carries both the
// shatter effect and the Circus that drives it, and it is also what the Rotator turns. The camera
// starts with no SurfaceRenderer of its own.
class Behaviours : public FrontFixture {
 protected:
  Behaviours() {
    h.engine.RegisterScene("Toys", [](Engine& e) {
      Object* back = e.Create("Back");
      back->rect.Stretch();
      back->Add<Image>("", Color{0.2f, 0.6f, 0.9f, 1});
      Object* target = e.Create("Target");
      target->rect.Place(0.5f, 0.5f, 0, 0, 800, 800);
      target->Add<Image>("art/ui/egg");
      target->Add<SpriteShatter>();
      target->Add<Circus>();
      e.Create("Turner")->Add<Rotator>()->m_objecttorotate = target->ref();
      e.Create("Camera")->Add<CameraCensorship>();
    });
    h.Load("Toys");
  }
  // Replaces the whole touch list but keeps the id 1, so calls on successive frames read as one
  // finger moving and not as new touches.
  void Finger(float x) { h.engine.pointer.touches = {Touch{1, {x, 300}}}; }
  // The target's turn about its vertical axis, in degrees (signed).
  float Turn() const {
    const Quat q = h.Find("Target")->transform.rotation;
    // A turn by an angle about y has sin(angle/2) in y and cos(angle/2) in w, so doubling the
    // arctangent gives the angle back: y = 0.5 and w = 0.866 make 60 degrees.
    return 2 * std::atan2(q.y, q.w) * 57.2957795f;
  }
  Rotator& rotator() { return *h.Find("Turner")->Get<Rotator>(); }
  CameraCensorship& camera() { return *h.Find("Camera")->Get<CameraCensorship>(); }
};

TEST_F(Behaviours, AStillFingerTurnsNothingAndADragTurnsTwoHundredDegreesASecond) {
  Finger(400);
  h.Frames(60);
  EXPECT_EQ(Turn(), 0.0f);

  // Lifting the finger for a frame sets the Rotator's count back to zero, so the drag below starts
  // with its full ten-frame delay.
  h.engine.pointer.touches.clear();
  h.Frames(1);
  EXPECT_EQ(rotator().m_inc, 0);
  // Dragging right: the first ten frames of the touch never turn, then every frame does.
  float x = 400;
  for (int i = 0; i < 30; ++i) {
    Finger(x += 5);
    h.Frames(1);
  }
  // Thirty frames less the ten still ones leave twenty that turn, 200 / 60 degrees each: about
  // -66.7, negative for a drag to the right.
  EXPECT_NEAR(Turn(), -200.0f * 20 / 60, 0.05f);
  // Left turns back the other way.
  for (int i = 0; i < 6; ++i) {
    // The finger has not lifted, so there is no second delay: six frames take back 20 degrees and
    // leave the turn of 14 frames.
    Finger(x -= 5);
    h.Frames(1);
  }
  EXPECT_NEAR(Turn(), -200.0f * 14 / 60, 0.05f);
  // Two fingers turn nothing.
  h.engine.pointer.touches = {Touch{1, {x += 50, 300}}, Touch{2, {900, 300}}};
  // The first finger still moves 50 units here, so it is the second touch that stops the turning
  // and not a lack of movement.
  h.Frames(5);
  EXPECT_NEAR(Turn(), -200.0f * 14 / 60, 0.05f);
}

TEST_F(Behaviours, ATapShattersTheSpriteAndASecondaryClickMendsIt) {
  auto* effect = h.Find("Target")->Get<SpriteShatter>();
  auto* circus = h.Find("Target")->Get<Circus>();
  h.engine.pointer.secondaryPressed = true;  // nothing to mend yet
  h.Frames(1);
  EXPECT_FALSE(circus->shattered);
  h.engine.pointer.primaryPressed = true;
  h.Frames(1);
  EXPECT_TRUE(circus->shattered);
  EXPECT_TRUE(effect->shattered());
  EXPECT_FALSE(h.engine.pointer.primaryPressed);  // "this frame" only
  h.engine.pointer.primaryPressed = true;         // a touch screen's taps leave it broken
  h.Frames(30);
  EXPECT_TRUE(effect->shattered());

  // Drawn as sixteen pieces, scattered away from where the whole sprite stood.
  h.Seconds(SpriteShatter::kMoveSeconds);
  Render();
  int pieces = 0;
  for (const ShownItem& i : items)
    if (i.object == h.Find("Target")) {
      EXPECT_TRUE(i.piece);
      ++pieces;
    }
  EXPECT_EQ(pieces, 16);
  const auto broken = Pixels();

  h.engine.pointer.secondaryPressed = true;
  h.Frames(1);
  EXPECT_FALSE(circus->shattered);
  EXPECT_FALSE(effect->shattered());
  // The extra tenth of a second lets the pieces finish their way back, after which the sprite is
  // drawn as one item again.
  h.Seconds(SpriteShatter::kMoveSeconds + 0.1);
  Render();
  pieces = 0;
  for (const ShownItem& i : items)
    if (i.object == h.Find("Target")) {
      EXPECT_FALSE(i.piece);
      ++pieces;
    }
  EXPECT_EQ(pieces, 1);
  // The rectangle is the whole canvas, so the inside count takes in every pixel that differs
  // between the broken and the mended picture.
  EXPECT_GT(Compare(broken, Pixels(), canvas->width(), SDL_Rect{0, 0, canvas->width(), canvas->height()}).inside, 1000);
}

TEST_F(Behaviours, TheMosaicGrowsOverFiveFramesAndTheNextFadeClearsIt) {
  camera().test = true;
  h.Frames(1);
  // Looked up only after a frame has run, because the camera gets its SurfaceRenderer when a fade
  // starts.
  auto* surface = h.Find("Camera")->Get<SurfaceRenderer>();
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(surface->material);
  EXPECT_EQ(surface->material->name, "Pixelation_Fader");
  EXPECT_TRUE(surface->enabled);
  EXPECT_FLOAT_EQ(surface->material->Vector("_CellSize")[0], 0.0001f);
  h.Frames(5);
  EXPECT_FLOAT_EQ(surface->material->Vector("_CellSize")[0], 0.1f);
  EXPECT_TRUE(surface->enabled);
  // The toggle is true before a veil and false after it, which is how the next Fade() comes to
  // clear the view.
  EXPECT_FALSE(camera().fadeToggle);

  // Veiled, the view is a mosaic: cells of a tenth of the width, one colour each.
  Render();
  const int w = canvas->width();
  const int cell = static_cast<int>(0.1f * view().Frame().w);
  // The frame may not start at the canvas's corner, so its origin is added before counting three
  // cells across and two cells along y.
  const int x0 = static_cast<int>(view().Frame().x) + 3 * cell, y0 = static_cast<int>(view().Frame().y) + 2 * cell;
  ASSERT_LT(x0 + cell, w);
  // Samples every seventh pixel against one near the cell's corner. The outermost pixels are left
  // out, as the cell size was cut to a whole number and the borders may be slightly off.
  for (int dy = 1; dy < cell - 1; dy += 7)
    for (int dx = 1; dx < cell - 1; dx += 7) EXPECT_EQ(canvas->Pixel(x0 + dx, y0 + dy), canvas->Pixel(x0 + 1, y0 + 1));

  camera().Fade();
  h.Frames(6);
  EXPECT_FLOAT_EQ(surface->material->Vector("_CellSize")[0], 0.0001f);
  EXPECT_FALSE(surface->enabled);
}

TEST_F(Behaviours, TheBlackFadeVeilsAndClearsTheView) {
  camera().fadeType = CameraCensorship::BLACK;
  camera().Fade();
  h.Frames(6);
  auto* surface = h.Find("Camera")->Get<SurfaceRenderer>();
  EXPECT_EQ(surface->material->name, "BlackFade");
  EXPECT_FLOAT_EQ(surface->material->color.a, 1.0f);
  Render();
  const PixelRect f = view().Frame();
  // The mask drops the top byte, so only the colour is compared with black.
  EXPECT_EQ(canvas->Pixel(static_cast<int>(f.x + f.w / 2), static_cast<int>(f.y + 10)) & 0xFFFFFFu, 0u);
  camera().Fade();
  h.Frames(6);
  EXPECT_FLOAT_EQ(surface->material->color.a, 0.0f);
  EXPECT_FALSE(surface->enabled);
}

TEST_F(Behaviours, OnlyAPixelationVolumeFadesAndItsCellSizeIsGivenBack) {
  Object* plain = h.engine.Create("PlainVolume");
  plain->Add<SurfaceRenderer>()->material = h.engine.LoadMaterial("Glass");
  camera().OnTriggerEnter(*plain);
  h.Frames(6);
  EXPECT_EQ(h.Find("Camera")->Get<SurfaceRenderer>(), nullptr);
  EXPECT_TRUE(camera().fadeToggle);

  Object* volume = h.engine.Create("MosaicVolume");
  // The test keeps its own pointer to the volume's material, so it can change the cell size while
  // the camera is inside and read it after the exit.
  auto own = std::make_shared<Material>();
  own->name = "PixelationZone";
  own->vectors["_CellSize"] = {0.05f, 0.05f, 0, 0};
  volume->Add<SurfaceRenderer>()->material = own;
  camera().OnTriggerEnter(*volume);
  h.Frames(6);
  EXPECT_EQ(camera().pixelVector[0], 0.05f);
  EXPECT_TRUE(h.Find("Camera")->Get<SurfaceRenderer>()->enabled);
  // Stands for a cell size changed during the stay. Leaving must write back the 0.05 remembered in
  // pixelVector on entry, not keep this 0.5.
  own->vectors["_CellSize"] = {0.5f, 0.5f, 0, 0};
  camera().OnTriggerExit(*volume);
  h.Frames(6);
  EXPECT_FALSE(h.Find("Camera")->Get<SurfaceRenderer>()->enabled);
  EXPECT_EQ(own->Vector("_CellSize")[0], 0.05f);
}

}  // namespace
}  // namespace brontix
