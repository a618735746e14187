#pragma once
// The level editor ("CreateLevel"): nine pages, one setting each, walked in a fixed order with
// an instruction text and a voice-over per page; the last page names the level and shares it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Catalogue.h"
#include "platform/Behaviour.h"

namespace brontix {

class Label;
class Object;

class CreateLevel : public Behaviour {
 public:
  static constexpr int kLastPage = 8;
  static constexpr double kPageDelay = 0.25;

  void Start() override;

  void NavRight();
  void NavLeft();
  void Share();
  void Exit();
  void Speak(int index);
  Routine DoPage(int p, int n);
  Routine PushLevel();

  void AddPages();
  void Initialise();
  void SetupThemeScreen();
  void SetupCalcScreen();
  void SetupKeysScreen();
  void DeInitPages();
  void Navigate(int p);
  void ResetButtons();
  void DebugOut();

  // The level being built.
  std::vector<int> TimesTables;
  int ProblemTime = 30;
  int Lives = 3;
  int ProblemTypes = 0;
  int Theme = 0;
  int Calc = 0;
  int Keys = 0;
  std::string LevelName;
  std::string LevelDescription;

  int Page = 0;
  std::vector<Object*> Pages;
  std::array<std::string, 9> Descriptions = {
      N_("Welcome to Craftory! Build your own challenges to take on your friends and family. Tap the "
      "arrow to continue!"),
      N_("Let's get started by choosing the Times Tables you want to include in your level.  Remember, you "
      "can choose more than one!"),
      N_("Now let's choose how much time the player will have to answer the times tables challenges, "
      "the shorter the time, the harder the level!"),
      N_("Now let's choose the number of lives the player will have on your level.  The lower the lives, "
      "the harder the level!"),
      N_("Do you want to show times table questions like 3 × 3 = ?, missing number questions like 3 × ? = "
      "9, division questions like 9 \u00f7 3 = ?, or a mixture of them all?"),
      N_("How about we choose a theme for your level?  There are some cool backdrops to choose from, "
      "including forests, deserts and glaciers!"),
      N_("Now let's do some more customisation, why not choose an awesome box to show your times table "
      "challenges in?"),
      N_("We can also choose the buttons that the player will use to attempt your challenges, choose away!"),
      N_("Finally, give your level a name and a description to help players understand what to do.  When "
      "you are ready, tap the Share button at the bottom right!")};
  std::vector<std::string> Voices;                 // design: one clip per page
  Label* Instructions = nullptr;
  Object* RightButton = nullptr;
  Object* LeftButton = nullptr;
  Object* ShareButton = nullptr;
  std::shared_ptr<Object> SelectableImage;        // design: the tile template of pages 5 to 7

 private:
  // Copies of the tile template inside the named panel, one per entry of a look table.
  void FillTiles(const char* panel, size_t count, const char* table);
  // Reads the page being left; false when the player must stay on it.
  bool ReadPage(int p);
  // A share that did not go through: the editor stays, with its level, for another try.
  void ShareFailed(const std::string& why);

  // Set while a share is under way: one tap, one level on the server.
  bool sharing_ = false;
};

}  // namespace brontix
