#pragma once
// Veils a camera's view with a growing mosaic or a black fade, and clears it again, on the
// camera's own drawable surface. Each toggled fade goes the other way from the last, starting
// with veiling; a pixelation trigger volume veils on entering and clears on leaving.
#include <array>

#include "platform/Behaviour.h"

namespace brontix {

class Object;
struct Material;

class CameraCensorship : public Copyable<CameraCensorship, Behaviour> {
 public:
  enum FADE_TYPE { MOSAIC = 0, BLACK = 1 };
  static constexpr const char* kMosaicMaterial = "Pixelation_Fader";
  static constexpr const char* kBlackMaterial = "BlackFade";
  static constexpr const char* kCellSize = "_CellSize";

  int timeToFade = 5;             // frames
  float startCellSize = 0.0001f;  // the clear view
  float finalCellSize = 0.1f;     // the veiled view
  bool fadeToggle = true;         // the next toggled fade veils
  std::array<float, 4> pixelVector{};
  FADE_TYPE fadeType = MOSAIC;    // design
  bool test = false;              // design: one toggled fade

  void Update() override;
  void Fade();
  void FadeMosaicToggle();
  void FadeBlackToggle();
  void FadeMosaic(bool isFadeOut);
  void FadeBlack(bool isFadeOut);
  // A trigger volume reaching or leaving the camera.
  void OnTriggerEnter(Object& other);
  void OnTriggerExit(Object& other);

  Routine _FadeMosaic(bool isFadeOut);
  Routine _FadeBlack(bool isFadeOut);

 private:
  // Either fade: the surface takes the material and `set` walks it from one end to the other.
  Routine Veil(const char* material, float from, float to, bool hideAtEnd, void (*set)(Material&, float));
};

}  // namespace brontix
