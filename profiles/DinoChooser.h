#pragma once
// The profile creation screen: page 0 picks the dinosaur and its colour, page 1 the name and
// age band, page 2 meets the dinosaur and sends it to the server with the device's id.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Object.h"
#include "platform/Ref.h"

namespace brontix {

class Button;

class DinoChooser : public Behaviour {
 public:
  // The ending added to the typed name for each dinosaur type; empty past the last one.
  static std::string NameEnding(int dinoType);

  // Design values.
  std::vector<std::string> Voices;  // 0-4 the dinosaurs' names, 5 the greeting
  Color ButtonTint{1.0f, 0.76f, 0.16f, 1};

  // State.
  int page = 0;
  Ref<Object> CurrentDino;
  int CurrentDinoIndex = 0;
  Color CurrentColor;
  std::string CountryCode, Country;
  Ref<Object> DinoLeft, DinoRight, DemoPanel, DinoPanel;
  std::vector<Ref<Object>> ChoosingParts;  // the eggs and arrows: shown on the first page only
  Ref<Object> NameText;
  Ref<Object> ContinueButton, CancelButton;
  int SelectedDinoIndex = 0;
  std::string SelectedDinoRGB;
  int PlayerAge = 0;
  std::string PlayerName;
  std::string TypedName;     // upper case, without the ending: the name the server checks
  bool sending = false;      // the new player is on its way; further presses wait

  void Start() override;
  void Speak(int index);
  void SelectDino(int index);
  void DinoNavLeft();
  void DinoNavRight();
  void SelectColor(Object* pressed);
  // Shows the tick on the egg of the colour chosen, and on no other.
  void MarkChosenEgg();
  static constexpr const char* kChosenMark = "ChosenMark";
  void ChangeColor(const Color& c);
  void SelectAge(Object* pressed);
  void Continue();
  // BACK: one page back, keeping what was chosen; from the first page, the list.
  void Cancel();
  // The longest the country look-up may hold the new player up, on the game clock.
  static constexpr double kGeoSeconds = 5;
  Routine GeoLocate();
  Routine Upload();

 private:
  Button* ButtonOf(const char* name);
  void ShowPage(int to);
  std::string NameTyped() const;
};

}  // namespace brontix
