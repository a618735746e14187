/*
 * Runs the camera's veil as short routines. Trigger volumes and the test flag go through Fade,
 * which picks the mosaic or the black toggle; both flip the same fadeToggle, so a black toggle
 * after a mosaic one goes the opposite way. Each fade only chooses a material, its two end values
 * and a setter, and Veil steps them on the owner's surface.
 */
#include "ui/CameraCensorship.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Surface.h"

namespace brontix {

namespace {

bool IsPixelation(Object& o) {
  // Matched by the start of the material's name; an object with no surface or no material does not
  // count.
  auto* r = o.Get<SurfaceRenderer>();
  return r && r->material && r->material->name.rfind("Pixelation", 0) == 0;
}

SurfaceRenderer& SurfaceOf(Object& o) {
  auto* r = o.Get<SurfaceRenderer>();
  return r ? *r : *o.Add<SurfaceRenderer>();
}

}  // namespace

void CameraCensorship::Update() {
  if (!test) return;
  test = false;
  Fade();
}

void CameraCensorship::Fade() {
  if (fadeType == BLACK) FadeBlackToggle();
  else FadeMosaicToggle();
}

void CameraCensorship::FadeMosaicToggle() {
  StartRoutine(_FadeMosaic(fadeToggle));
  fadeToggle = !fadeToggle;
}

void CameraCensorship::FadeBlackToggle() {
  StartRoutine(_FadeBlack(fadeToggle));
  fadeToggle = !fadeToggle;
}

// Direct calls leave fadeToggle alone, so the next toggled fade takes no account of them.
void CameraCensorship::FadeMosaic(bool isFadeOut) { StartRoutine(_FadeMosaic(isFadeOut)); }
void CameraCensorship::FadeBlack(bool isFadeOut) { StartRoutine(_FadeBlack(isFadeOut)); }

void CameraCensorship::OnTriggerEnter(Object& other) {
  if (!IsPixelation(other)) return;
  pixelVector = other.Get<SurfaceRenderer>()->material->Vector(kCellSize);
  Fade();
}

void CameraCensorship::OnTriggerExit(Object& other) {
  if (!IsPixelation(other)) return;
  Fade();
  other.Get<SurfaceRenderer>()->material->vectors[kCellSize] = pixelVector;
}

Routine CameraCensorship::_FadeMosaic(bool isFadeOut) {
  return Veil(kMosaicMaterial, isFadeOut ? startCellSize : finalCellSize, isFadeOut ? finalCellSize : startCellSize,
              !isFadeOut, [](Material& m, float s) { m.vectors[kCellSize] = {s, s, 0, 0}; });
}

Routine CameraCensorship::_FadeBlack(bool isFadeOut) {
  return Veil(kBlackMaterial, isFadeOut ? 0.0f : 1.0f, isFadeOut ? 1.0f : 0.0f, !isFadeOut,
              [](Material& m, float a) { m.color = Color{0, 0, 0, a}; });
}

Routine CameraCensorship::Veil(const char* material, float from, float to, bool hideAtEnd,
                               void (*set)(Material&, float)) {
  SurfaceRenderer& surface = SurfaceOf(owner());
  surface.material = engine().LoadMaterial(material);
  set(*surface.material, from);
  surface.enabled = true;
  // Calm motion: the view is at once as the fade would leave it.
  GameManager* gm = GameManager::Instance(engine());
  const int frames = gm && gm->Access().calmMotion ? 0 : timeToFade;
  // With 5 frames a black fade-out shows alpha 0, 0.2, 0.4, 0.6 and 0.8, and the set after the
  // loop makes it exactly 1. With 0 frames the loop is skipped, and its division and waits with
  // it.
  for (int i = 0; i < frames; ++i) {
    set(*surface.material, from + (to - from) * static_cast<float>(i) / static_cast<float>(frames));
    co_await NextFrame();
  }
  set(*surface.material, to);
  if (hideAtEnd) surface.enabled = false;
}

}  // namespace brontix
