// The school dialog: search from the third letter, at most 20 rows in list order, a choice
// dropped by any edit, and the choice or the refusal sent to the real server.
#include <gtest/gtest.h>

#include "core/RecordReader.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "profiles/AddSchool.h"
#include "profiles/SchoolRow.h"
#include "tests/profiles/ServerGame.h"

namespace brontix {
namespace {

// Works the school dialog through its input field, result rows and buttons. Search types a text
// and runs a frame, after which Rows reads the row labels in the form "name, town". The first
// tests need just the list in the dialog; the ones that decline or choose a school first make a
// player on the server, then read the stored profile back once the dialog has closed.
AddSchool& Dialog(Harness& h) { return *h.Find("AddSchoolPanel")->Get<AddSchool>(); }
bool GoPressable(Harness& h) { return h.Find("ASGoButton")->Get<Button>()->interactable; }

std::vector<std::string> Rows(Harness& h) {
  std::vector<std::string> out;
  for (Object* r : h.Tagged("SchoolRow")) out.push_back(r->FindChild("Text")->Get<Label>()->text);
  return out;
}

void Search(Harness& h, const std::string& text) {
  h.Type("ASInputField", text);
  h.Frames(1);
}

TEST(AddSchool, ReadsTheWholeBuiltInList) {
  ServerGame g;
  g.h.LoadOnTop("AddSchool");
  const auto& schools = Dialog(g.h).AllSchools.schools;
  EXPECT_GE(schools.size(), 200u);
  for (const School& s : schools) {
    // Both fields are optional in the record, and a row's text needs the two of them.
    EXPECT_TRUE(s.name && !s.name->empty());
    EXPECT_TRUE(s.town && !s.town->empty()) << s.name.value_or("");
  }
  EXPECT_FALSE(GoPressable(g.h));
}

TEST(AddSchool, TwoLettersShowNothingAndThreeShowTheFirstTwentyMatchesInListOrder) {
  ServerGame g;
  g.h.LoadOnTop("AddSchool");
  Search(g.h, "pr");
  EXPECT_TRUE(Rows(g.h).empty());
  Search(g.h, "pri");
  std::vector<std::string> expected;
  for (const School& s : Dialog(g.h).AllSchools.schools) {
    std::string upper = *s.name;
    // The cast matters for names with accents: toupper is undefined for a negative char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The expected rows are worked out apart from the dialog, by walking the list in order and
    // stopping at 20.
    if (upper.find("PRI") != std::string::npos && expected.size() < 20) expected.push_back(*s.name + ", " + *s.town);
  }
  ASSERT_EQ(expected.size(), 20u);  // the list has far more than 20 primary schools
  EXPECT_EQ(Rows(g.h), expected);
  // Back to two letters empties the list again.
  Search(g.h, "pr");
  EXPECT_TRUE(Rows(g.h).empty());
}

TEST(AddSchool, SearchIsOnTheNameOnlyAnyCase) {
  ServerGame g;
  g.h.LoadOnTop("AddSchool");
  auto& d = Dialog(g.h);
  // A short list in place of the built-in one makes the matches countable. "Other" in Abcton
  // matches "aBc" by its town alone and must stay out, as must "Abc Infants" in Leeds for "LEEDS".
  d.AllSchools.schools = {{"Abc Infants", "Leeds"}, {"Leeds Junior", "York"}, {"The ABC School", "Bath"},
                          {"Cabcot Primary", "Ely"}, {"Other", "Abcton"}};
  Search(g.h, "aBc");
  EXPECT_EQ(Rows(g.h), (std::vector<std::string>{"Abc Infants, Leeds", "The ABC School, Bath", "Cabcot Primary, Ely"}));
  Search(g.h, "LEEDS");
  EXPECT_EQ(Rows(g.h), (std::vector<std::string>{"Leeds Junior, York"}));
}

TEST(AddSchool, PickingARowTurnsItGreenAndEditingDropsTheChoice) {
  ServerGame g;
  g.h.LoadOnTop("AddSchool");
  Search(g.h, "saint");
  // The second search replaces the rows of the first, so the rows are fetched after it.
  Search(g.h, "st m");
  auto rows = g.h.Tagged("SchoolRow");
  ASSERT_GE(rows.size(), 2u);
  ASSERT_TRUE(rows[1]->Get<Button>()->Press());
  EXPECT_EQ(rows[1]->Get<Image>()->color, SchoolRow::kChosenColor);
  EXPECT_EQ(rows[0]->Get<Image>()->color, Color{});
  EXPECT_TRUE(GoPressable(g.h));
  // The choice is the name without the town. Cutting at the last ", " keeps a name whole even if
  // it has a comma of its own.
  EXPECT_EQ(Dialog(g.h).selectedSchool, rows[1]->FindChild("Text")->Get<Label>()->text.substr(
                                            0, rows[1]->FindChild("Text")->Get<Label>()->text.rfind(", ")));
  // Choosing another row takes the green from the one before, so one choice stands at a time.
  rows[0]->Get<Button>()->Press();
  EXPECT_EQ(rows[1]->Get<Image>()->color, Color{});
  // One more letter drops the choice at once, before a frame has run.
  g.h.Type("ASInputField", "st ma");
  EXPECT_FALSE(GoPressable(g.h));
  EXPECT_TRUE(Dialog(g.h).selectedSchool.empty());
  EXPECT_FALSE(g.h.Press("ASGoButton"));
}

TEST(AddSchool, DecliningSendsDeclinedAndTheMenuDoesNotAskAgain) {
  ServerGame g;
  const std::string code = g.server.NewPlayer(g.h.device.id, "KIT");
  g.h.gm.UserID = code;
  g.h.gm.CountryCode = "GB";
  g.h.Load("MainMenu");
  ASSERT_TRUE(g.Await([&] { return g.h.Shown("AddSchoolPanel"); }));
  ASSERT_TRUE(g.h.Press("ASDeclineButton"));
  // The game holds the refusal straight away; the profile is read after the dialog has gone.
  EXPECT_EQ(g.h.gm.School, "DECLINED");
  ASSERT_TRUE(g.Await([&] { return !g.h.engine.IsSceneLoaded("AddSchool"); }));
  auto profile = ReadRecord<Profile>(g.ProfileJson(code));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->school, "DECLINED");
  g.h.Load("MainMenu");
  // These frames give the menu time to open the dialog again if it were going to.
  g.h.Frames(120);
  EXPECT_FALSE(g.h.engine.IsSceneLoaded("AddSchool"));
}

TEST(AddSchool, GoStoresTheChosenNameOnTheServer) {
  ServerGame g;
  const std::string code = g.server.NewPlayer(g.h.device.id, "LOU");
  g.h.gm.UserID = code;
  g.h.LoadOnTop("AddSchool");
  Search(g.h, "christ church");
  auto rows = g.h.Tagged("SchoolRow");
  ASSERT_EQ(rows.size(), 2u);  // the same name in two towns
  rows[1]->Get<Button>()->Press();
  ASSERT_TRUE(g.h.Press("ASGoButton"));
  ASSERT_TRUE(g.Await([&] { return !g.h.engine.IsSceneLoaded("AddSchool"); }));
  EXPECT_EQ(g.h.gm.School, "Christ Church Church of England Primary School");
  // The profile keeps the name without its town, so either of the two rows would store the same
  // text.
  EXPECT_EQ(ReadRecord<Profile>(g.ProfileJson(code))->school, "Christ Church Church of England Primary School");
}

TEST(AddSchool, BackClosesAndChangesNothing) {
  ServerGame g;
  g.h.LoadOnTop("AddSchool");
  Search(g.h, "oak");
  // A row is chosen first, to show that Back discards even a choice that was ready to send.
  g.h.Tagged("SchoolRow")[0]->Get<Button>()->Press();
  ASSERT_TRUE(g.h.Press("ASBackButton"));
  g.h.Frames(1);
  EXPECT_FALSE(g.h.engine.IsSceneLoaded("AddSchool"));
  EXPECT_FALSE(g.h.gm.School);
}

}  // namespace
}  // namespace brontix
