// The top-score box: its pieces of the holder's name, its trailing and leading cycles and
// the voice-over.
#include "tests/play2/Play2Fixture.h"

namespace brontix {
namespace {

// Puts the box into a small fixture scene, steps the harness clock, and compares the lines its
// label passes through with the cycle expected. The level parameters go in before the scene loads,
// because the box picks its first line as it starts. A test then sets h.gm.LevelScore directly and
// calls Recycle(), which makes the box compare the scores afresh: level with the best or above it
// the leading lines run, below it the trailing ones.
class TopScoreBoxTest : public Play2Fixture {
 protected:
  void LoadBox(const std::string& holder, int best) {
    h.gm.SetLevelParams(SharedLevel(holder, best));
    LoadFixture([](Engine& e) {
      Object* top = e.Create("TopScoreBox");
      e.Create("TopScoreText", top)->Add<Label>("");
      auto* box = top->Add<TopScoreBox>();
      Object* voice = e.Create("VoiceOver");
      voice->Add<SoundSource>();
      box->VoiceOver = voice->GetRef<SoundSource>();  // as the play screen's builder does
    });
  }
  // The box's lines over the given game seconds, each change once.
  std::vector<std::string> Lines(double seconds) {
    std::vector<std::string> out;
    int frames = static_cast<int>(seconds * 60);
    for (int f = 0; f < frames; ++f) {
      // The label is read before the frame is stepped, so the first entry is what already shows
      // and a change made by the last frame is left out. A text that comes back after another one
      // counts again.
      std::string t = h.Text("TopScoreText");
      if (out.empty() || out.back() != t) out.push_back(t);
      h.Frames(1);
    }
    return out;
  }
};

TEST(TopScoreBoxChop, CutsIntoPiecesOfAtMostElevenCharacters) {
  struct Case {
    std::string value;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", {}},
      {"Stegosaurus", {"Stegosaurus"}},
      {"Pachycephalo", {"Pachycephal", "o"}},
      {"Pachycephalosaurus Rex", {"Pachycephal", "osaurus Rex"}},
      {"Pachycephalosaurus Rexy", {"Pachycephal", "osaurus Rex", "y"}},
      {"Zoë Brontë Smith", {"Zoë Brontë ", "Smith"}},  // letters, not bytes
  };
  // "Zoë Brontë " is eleven letters but thirteen bytes in UTF-8, so a cut at byte 11 would split
  // the second ë.
  for (const Case& c : cases) EXPECT_EQ(TopScoreBox::Chop(c.value, 11), c.pieces) << c.value;
  EXPECT_EQ(TopScoreBox::Chop("abcde", 2), (std::vector<std::string>{"ab", "cd", "e"}));
  EXPECT_TRUE(TopScoreBox::Chop("abc", 0).empty());
}

TEST_F(TopScoreBoxTest, TwelveCharacterHolderShowsInTwoPiecesWhileTrailing) {
  LoadBox("Pachycephalo", 900);
  // Four seconds of the score, one for each of the four phrases, and one more to see the score
  // come round.
  EXPECT_EQ(Lines(4 + 4 + 1),
            (std::vector<std::string>{"900", "TOP SCORER:", "Pachycephal", "o", "WITH:", "900"}));
  EXPECT_EQ(sound("VoiceOver").plays, 0);
}

// The main menu's quick level was never shared: no record to show or to beat.
TEST_F(TopScoreBoxTest, AQuickLevelHasNoBox) {
  Level quick;
  quick.problemtypes = 3;
  quick.timestables = {3, 7};
  h.gm.SetLevelParams(quick);
  LoadFixture([](Engine& e) {
    Object* top = e.Create("TopScoreBox");
    e.Create("TopScoreText", top)->Add<Label>("");
    top->Add<TopScoreBox>();
  });
  h.Frames(2);
  EXPECT_EQ(h.Find("TopScoreBox"), nullptr);
}

TEST_F(TopScoreBoxTest, NamelessHolderGivesOnlyTheTwoFixedLines) {
  h.gm.SetLevelParams(SharedLevel("", 900));
  h.gm.CurrentLevel.topscore.name.reset();
  LoadFixture([](Engine& e) {
    Object* top = e.Create("TopScoreBox");
    e.Create("TopScoreText", top)->Add<Label>("");
    top->Add<TopScoreBox>();
  });
  EXPECT_EQ(Lines(4 + 2 + 1), (std::vector<std::string>{"900", "TOP SCORER:", "WITH:", "900"}));
}

TEST_F(TopScoreBoxTest, ATieLeadsAndTheVoiceOverPlaysOnceHoweverOftenTheLeadComesBack) {
  LoadBox("Stego", 40);
  // One name piece makes the cycle 4 + 3 = 7 seconds long. The 420 samples stop just short of its
  // end, so no second "40" is listed.
  EXPECT_EQ(Lines(7), (std::vector<std::string>{"40", "TOP SCORER:",
                                                "Stego", "WITH:"}));
  h.gm.LevelScore = 40;
  box()->Recycle();
  EXPECT_EQ(h.Text("TopScoreText"), "40");
  // The label would read "40" when trailing too, so it is the voice-over that proves a tie counts
  // as leading.
  EXPECT_EQ(sound("VoiceOver").plays, 1);
  EXPECT_FALSE(box()->hasNotPlayedVoiceover);
  EXPECT_EQ(Lines(6.5), (std::vector<std::string>{"40", "YOU ARE", "LEADING WITH", "40"}));
  h.gm.LevelScore = 10;
  box()->Recycle();
  EXPECT_EQ(h.Text("TopScoreText"), "40");  // the best again, trailing
  h.gm.LevelScore = 60;
  box()->Recycle();
  EXPECT_EQ(h.Text("TopScoreText"), "60");
  EXPECT_EQ(sound("VoiceOver").plays, 1);
  // Each Recycle() has to replace the running cycle; two at once would both write to the label.
  EXPECT_EQ(box()->RoutineCount(), 1u);
}

TEST_F(TopScoreBoxTest, BestOfZeroLeadsFromTheStart) {
  // A level score of 0 against a best of 0 is already a tie.
  LoadBox("Stego", 0);
  EXPECT_EQ(h.Text("TopScoreText"), "0");
  EXPECT_EQ(sound("VoiceOver").plays, 1);
}

TEST_F(TopScoreBoxTest, OnAnOfficialLevelTheBoxRemovesItself) {
  h.gm.SetLevelParams(MakeLevel());
  LoadFixture([](Engine& e) {
    Object* top = e.Create("TopScoreBox");
    e.Create("TopScoreText", top)->Add<Label>("");
    top->Add<TopScoreBox>();
  });
  EXPECT_EQ(h.Find("TopScoreBox"), nullptr);
}

}  // namespace
}  // namespace brontix
