#pragma once
// The main menu: greets the player once per sign-in, shows the player's figures and dinosaur,
// and leads to every other screen.
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace brontix {

class GameManager;

class MainMenu : public Behaviour {
 public:
  // Design values.
  float RoarFrequency = 12;         // longest pause between two roars, seconds (shortest 5)
  std::vector<std::string> Voices;  // 0-3 welcome back, 4 first greeting, 5 heatmap

  // Play time as the menu shows it: whole seconds, minutes or hours.
  static std::string GetPlayTimeFormat(int seconds, const GameManager* gm = nullptr);

  void Start() override;
  void Speak(int index);
  void CheckForSchool();
  void InstDino();
  void Play();
  void Heatmap();
  void Levels();
  void LevelEditor();
  void TablesCheck();
  void Social();
  void News();
  void Settings();
  void Logout();
  Routine Roaring();

 private:
  void Greet();
  void SetLabels();
  void BindButtons();
  // Loads a screen, or says it is not ready when this build has none of that name.
  void Open(const std::string& scene, const std::string& what, bool onTop);
};

}  // namespace brontix
