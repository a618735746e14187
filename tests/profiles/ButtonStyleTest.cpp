// One look for the game's action buttons: white capitals, whatever screen they are on.
#include <gtest/gtest.h>

#include <cctype>

#include "platform/Label.h"
#include "tests/harness/Harness.h"
#include "ui/GameScenes.h"

namespace brontix {
namespace {

// Loads a list of scenes one after another in a single game and checks one action button in each.
// The button's first label must have text, no lower-case letter and the colour white.
TEST(ButtonStyle, ActionButtonsSayWhatTheyDoInWhiteCapitals) {
  struct Case {
    const char* scene;
    const char* button;
  };
  Harness h;
  RegisterGameScenes(h.engine);
  h.gm.UserName = "SAMRAPTOR";
  h.gm.UserID = "ABCDEFGH";
  for (const Case& c : {Case{"OfficialLevelModal", "PlayButton"}, Case{"LevelModal", "PlayButton"},
                        Case{"CreateLevel", "ShareButton"}, Case{"PauseMenu", "ResumeButton"},
                        Case{"PauseMenu", "QuitButton"}, Case{"Loading", "OfflineButton"},
                        Case{"FriendModal", "ModalFriendButton"}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.button);
    h.Load(c.scene);
    Object* button = nullptr;
    // Destroyed roots can still be in the list, so they are passed over, and the first match among
    // the rest is taken.
    for (auto& root : h.engine.roots())
      if (!button && !root->destroyed()) button = root->FindDescendant(c.button);
    ASSERT_NE(button, nullptr);
    auto labels = button->GetInChildren<Label>(true);
    ASSERT_FALSE(labels.empty());
    const Label& l = *labels.front();
    // An empty text would pass the letter check below without testing anything.
    ASSERT_FALSE(l.text.empty());
    for (char ch : l.text) EXPECT_FALSE(std::islower(static_cast<unsigned char>(ch))) << l.text;
    EXPECT_EQ(l.color, (Color{1, 1, 1, 1})) << l.text;
  }
}

}  // namespace
}  // namespace brontix
