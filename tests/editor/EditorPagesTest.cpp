/*
 * Drives the level editor with its arrow buttons and checks what each page shows, says and stores.
 * Tests move with Turn when only the result matters, and with a bare press plus counted frames
 * when the moment of the change matters. Leaving a page is what reads its choice, so choices are
 * compared after the turn.
 */
#include <gtest/gtest.h>

#include "levels/SelectableButton.h"
#include "platform/Media.h"
#include "tests/editor/EditorFixture.h"

namespace brontix {

namespace {
using Pages = std::vector<int>;

TEST_F(EditorFixture, OpensOnTheWelcomePageWithItsVoice) {
  Open();
  EXPECT_EQ(ShownPages(), Pages{0});
  EXPECT_EQ(voice().clip, "voice/editor0");
  EXPECT_EQ(voice().plays, 1);
  EXPECT_FALSE(h.Shown("LeftButton"));
  EXPECT_FALSE(h.Shown("ShareButton"));
  EXPECT_TRUE(h.Shown("RightButton"));
  EXPECT_EQ(h.Text("Instructions"), editor().Descriptions[0]);
}

TEST_F(EditorFixture, APageChangeLandsAfterAQuarterSecond) {
  Open();
  h.Press("RightButton");
  // Fifteen frames make the quarter second, so after 14 the old page must still be up and one more
  // frame brings the new one.
  h.Frames(14);
  EXPECT_EQ(ShownPages(), Pages{0});
  h.Frames(1);
  EXPECT_EQ(ShownPages(), Pages{1});
  EXPECT_EQ(editor().Page, 1);
  EXPECT_EQ(voice().clip, "voice/editor1");
  EXPECT_EQ(h.Text("Instructions"), editor().Descriptions[1]);
}

TEST_F(EditorFixture, TheTablesPageHoldsThePlayerUntilATableIsChosen) {
  Open();
  Turn("RightButton");
  for (const char* arrow : {"RightButton", "LeftButton"}) {
    // Counted afresh on each pass, because a refused turn plays the page's clip again and so
    // raises the count for the next arrow.
    const int plays = voice().plays;
    Turn(arrow);
    EXPECT_EQ(editor().Page, 1) << arrow;
    EXPECT_EQ(ShownPages(), Pages{1}) << arrow;
    EXPECT_EQ(voice().clip, "voice/editor1") << arrow;
    EXPECT_EQ(voice().plays, plays + 1) << arrow;
  }
  h.Press("Table3");
  Turn("LeftButton");
  EXPECT_EQ(editor().Page, 0);
}

TEST_F(EditorFixture, ADoubleTapMovesOnePage) {
  Open();
  h.Press("RightButton");
  // The second press falls inside the first one's 15-frame wait. The full second after it would
  // give a queued second change time to land.
  h.Frames(5);
  h.Press("RightButton");
  h.Seconds(1);
  EXPECT_EQ(editor().Page, 1);
  EXPECT_EQ(ShownPages(), Pages{1});
}

TEST_F(EditorFixture, ArrowsAndShareFollowThePage) {
  Open();
  struct Expect {
    bool left, right, share;
  };
  const Expect first{true, true, false}, last{true, false, true};
  // GoTo carries on from the page already shown, so the loop walks the pages in order. Page 0 is
  // left out because its left arrow is hidden.
  for (int page = 1; page <= CreateLevel::kLastPage; ++page) {
    GoTo(page);
    const Expect want = page == CreateLevel::kLastPage ? last : first;
    EXPECT_EQ(h.Shown("LeftButton"), want.left) << page;
    EXPECT_EQ(h.Shown("RightButton"), want.right) << page;
    EXPECT_EQ(h.Shown("ShareButton"), want.share) << page;
    EXPECT_EQ(h.Text("Instructions"), editor().Descriptions[page]) << page;
    EXPECT_EQ(voice().clip, "voice/editor" + std::to_string(page)) << page;
  }
  // The hidden arrow cannot be pressed, so Press reports false and the page stays the last one.
  EXPECT_FALSE(h.Press("RightButton"));
  Turn("LeftButton");
  EXPECT_EQ(editor().Page, 7);
  EXPECT_TRUE(h.Shown("RightButton"));
  EXPECT_FALSE(h.Shown("ShareButton"));
}

TEST_F(EditorFixture, LeavingAPageReadsItsChoiceAndGoingBackShowsItAgain) {
  Open();
  GoTo(2);
  h.Press("Time10");
  Turn("RightButton");
  EXPECT_EQ(editor().ProblemTime, 10);
  Turn("LeftButton");
  auto* ten = h.engine.Find<SelectableButton>("Time10");
  auto* thirty = h.engine.Find<SelectableButton>("Time30");
  EXPECT_EQ(ten->state, 1);
  EXPECT_EQ(thirty->state, 0);
  h.Press("Time45");
  Turn("RightButton");
  EXPECT_EQ(editor().ProblemTime, 45);
  // The lives page's choice is still the designed one, and is read on leaving it backwards too.
  h.Press("Lives5");
  Turn("LeftButton");
  EXPECT_EQ(editor().Lives, 5);
}

TEST_F(EditorFixture, LeavingTheLivesAndTypePagesReplaysTheirVoiceAtOnce) {
  Open();
  GoTo(3);
  // A bare press, not Turn, so the clip can be read before the page change lands.
  h.Press("RightButton");
  EXPECT_EQ(voice().clip, "voice/editor3");
  h.Seconds(CreateLevel::kPageDelay);
  EXPECT_EQ(voice().clip, "voice/editor4");
  h.Press("LeftButton");
  EXPECT_EQ(voice().clip, "voice/editor4");
}

TEST_F(EditorFixture, TablesAreReadInTheEditorsOrderNotTheTapOrder) {
  Open();
  GoTo(1);
  for (const char* t : {"Table7", "Table12", "Table3"}) h.Press(t);
  // The second press takes 12 out again, leaving 7 and 3, which are read as 3, 7.
  h.Press("Table12");  // off again
  Turn("RightButton");
  EXPECT_EQ(editor().TimesTables, (std::vector<int>{3, 7}));
}

TEST_F(EditorFixture, TilesDefaultToTheFirstEntryAndAClickChoosesAnother) {
  Open();
  GoTo(5);
  EXPECT_EQ(h.Tagged("SelectableImage").size(), h.gm.ThemeBackgrounds.size());
  Turn("RightButton");
  EXPECT_EQ(editor().Theme, 0);
  // An exact count also shows that the theme tiles are gone; had they stayed, they would add to
  // this number.
  EXPECT_EQ(h.Tagged("SelectableImage").size(), h.gm.Calculators.size());
  h.Press("CALCTile2");
  Turn("RightButton");
  EXPECT_EQ(editor().Calc, 2);
  h.Press("KEYTile1");
  Turn("RightButton");
  EXPECT_EQ(editor().Keys, 1);
}

TEST_F(EditorFixture, ExitReturnsToTheMainMenu) {
  Open();
  GoTo(2);
  h.Press("ExitLevelEditor");
  h.Frames(1);
  EXPECT_EQ(h.Scene(), "MainMenu");
  EXPECT_TRUE(http.requests.empty());
}

}  // namespace
}  // namespace brontix
