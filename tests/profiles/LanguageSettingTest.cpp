// The settings dialog's Language row: each language named in itself, the arrows step through
// them, the menu and the dialog show the new one at once, and the device keeps it.
#include <gtest/gtest.h>

#include "core/KeptStore.h"
#include "core/LanguageChoice.h"
#include "core/TableCatalogue.h"
#include "tests/harness/Harness.h"
#include "ui/GameScenes.h"

namespace brontix {
namespace {

class Welsh : public Languages {
 public:
  std::vector<LanguageName> Available() const override { return {{"en", "English"}, {"cy", "Cymraeg"}}; }
  std::shared_ptr<const Catalogue> Open(const std::string& code) const override {
    if (code != "cy") return std::make_shared<Catalogue>();
    auto t = std::make_shared<TableCatalogue>();
    t->language = "cy";
    t->texts = {{"Score: {score}", {"Sgôr: {score}"}}, {"Language", {"Iaith"}}, {"Settings", {"Gosodiadau"}}};
    return t;
  }
};

TEST(LanguageSetting, TheArrowsStepThroughTheLanguagesAndTheChoiceShowsAndIsKept) {
  Harness h;
  RegisterGameScenes(h.engine);
  h.gm.languages = std::make_shared<Welsh>();
  h.gm.UserName = "SAMRAPTOR";
  h.gm.UserID = "ABCDEFGH";
  h.gm.Score = 40;
  h.Load("MainMenu");
  h.LoadOnTop("SettingsScreen");
  EXPECT_EQ(h.Text("LanguageValue"), "English");
  EXPECT_EQ(h.Text("LanguageLabel"), "Language");

  ASSERT_TRUE(h.Press("LanguageNext"));
  h.Frames(3);
  EXPECT_EQ(h.gm.Language(), "cy");
  EXPECT_EQ(h.Text("LanguageValue"), "Cymraeg");
  EXPECT_EQ(h.Text("LanguageLabel"), "Iaith");
  EXPECT_EQ(h.Text("SettingsTitle"), "Gosodiadau");
  EXPECT_EQ(h.Text("ScoreText"), "Sgôr: 40");
  EXPECT_EQ(h.gm.Kept().Get(LanguageChoice::kKeptName).text, "cy");

  // Round again past the last: English.
  ASSERT_TRUE(h.Press("LanguageNext"));
  h.Frames(3);
  EXPECT_EQ(h.Text("LanguageValue"), "English");
  EXPECT_EQ(h.Text("ScoreText"), "Score: 40");
  ASSERT_TRUE(h.Press("LanguageBack"));
  h.Frames(3);
  EXPECT_EQ(h.Text("LanguageValue"), "Cymraeg");
  EXPECT_EQ(h.gm.Kept().Get(LanguageChoice::kKeptName).text, "cy");
}

}  // namespace
}  // namespace brontix
