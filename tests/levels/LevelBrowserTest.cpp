/*
 * Drives the level list through its buttons and checks the rows, the tab colours, the requests
 * sent and the game's own lists. Most tests follow one path: open the browser, press a tab to get
 * its pending "/levels" request, answer or fail that request by hand, step a few frames, then read
 * the rows. Because replies are given by hand, a test can hold one back and press something else
 * first, which is how late pages are tried. Frames must be stepped after a reply before the screen
 * is read.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "levels/LevelBrowser.h"
#include "levels/LevelRow.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "tests/levels/LevelsFixture.h"

namespace brontix {
namespace {

using Browser = LevelsFixture;

// Loads the scene directly instead of through OpenBrowser, so that the overlay can be seen: it is
// still up after one frame and gone after three.
TEST_F(Browser, OpensOnTheOfficialLevelsInResourceOrder) {
  h.Load("Levels");
  h.Frames(1);
  EXPECT_TRUE(Loaded("Loading"));
  h.Frames(2);
  EXPECT_FALSE(Loaded("Loading"));

  auto* browser = h.Find("LevelBrowserContainer")->Get<LevelBrowser>();
  EXPECT_EQ(Tint("Official"), browser->SelectedColor);
  for (const char* tab : {"SortPlayCount", "SortLikes", "SortNewest"})
    EXPECT_EQ(Tint(tab), browser->DeselectedColor) << tab;

  const auto& official = h.gm.OfficialLevels.levels;
  // Guards the comparison below, which would also hold if both lists were empty.
  ASSERT_GE(official.size(), 12u);
  std::vector<std::string> expected;
  for (const Level& l : official) expected.push_back(*l.levelname);
  EXPECT_EQ(RowNames(), expected);
  EXPECT_FALSE(h.Shown("ShowMore"));
  // The official list comes from levels the game already holds, so opening the browser needs no
  // server.
  EXPECT_TRUE(http.requests.empty());

  // An official row shows its name and its theme's picture, nothing else.
  Object* row = h.Tagged("LevelBrowserBox").at(1);
  EXPECT_EQ(row->FindDescendant("LevelCreator")->Get<Label>()->text, "");
  EXPECT_EQ(row->FindDescendant("LikesCountText")->Get<Label>()->text, "");
  EXPECT_EQ(row->FindChild("LevelImage")->Get<Image>()->picture,
            h.gm.GetTheme(official[1].theme).Background);
}

// An empty page leaves show-more on screen, unlike the pages of two or three levels in other
// tests. The player can then ask again, for instance after levels have been shared.
TEST_F(Browser, EmptyFirstPageShowsNoRowsButOffersMore) {
  OpenBrowser();
  FakeHttp::Request* r = PressTab("SortNewest");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->url, h.gm.ServerURL + "/levels");
  // The fields are compared by position as well as by value. "me" comes last and is present only
  // with a user id, so the first three keep their places either way.
  ASSERT_EQ(r->form.fields.size(), h.gm.UserID ? 4u : 3u);
  EXPECT_EQ(r->form.fields[0], (std::pair<std::string, std::string>{"apikey", h.gm.apiKey}));
  EXPECT_EQ(r->form.fields[1], (std::pair<std::string, std::string>{"page", "0"}));
  EXPECT_EQ(r->form.fields[2], (std::pair<std::string, std::string>{"sortby", "timestamp"}));
  // A signed-in player's code, so a school's class-only server lists the class's levels.
  if (h.gm.UserID) EXPECT_EQ(r->form.fields[3], (std::pair<std::string, std::string>{"me", *h.gm.UserID}));
  EXPECT_TRUE(Loaded("Loading"));

  FakeHttp::Reply(r, Page({}));
  h.Frames(3);
  EXPECT_TRUE(RowNames().empty());
  EXPECT_TRUE(h.Shown("ShowMore"));
  EXPECT_FALSE(Loaded("Loading"));
  EXPECT_EQ(Tint("SortNewest"), h.Find("LevelBrowserContainer")->Get<LevelBrowser>()->SelectedColor);
  EXPECT_EQ(Tint("Official"), h.Find("LevelBrowserContainer")->Get<LevelBrowser>()->DeselectedColor);
}

TEST_F(Browser, TenThenThreeLevels) {
  OpenBrowser();
  FakeHttp::Reply(PressTab("SortLikes"), Page(Named("A", 10)));
  h.Frames(3);
  ASSERT_EQ(RowNames().size(), 10u);
  ASSERT_TRUE(h.Shown("ShowMore"));
  Object* content = h.Find("Content");
  // New rows have to go in ahead of the button. If they were simply appended, show-more would end
  // up in the middle of the list after the second page.
  EXPECT_EQ(content->children().back().get(), h.Find("ShowMore")) << "show-more comes after the rows";

  FakeHttp::Request* second = PressShowMore();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Field("page"), "1");
  EXPECT_EQ(second->Field("sortby"), "likescount");
  FakeHttp::Reply(second, Page(Named("B", 3)));
  h.Frames(3);

  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) expected.push_back("A" + std::to_string(i));
  for (int i = 0; i < 3; ++i) expected.push_back("B" + std::to_string(i));
  EXPECT_EQ(RowNames(), expected);
  // Three levels after a page of ten mark the end of the list, so the button goes away.
  EXPECT_FALSE(h.Shown("ShowMore"));
  // The pages add up in UserLevels, 10 + 3 = 13, in step with the rows on screen.
  EXPECT_EQ(h.gm.UserLevels.levels.size(), 13u);
}

TEST_F(Browser, SharedRowShowsCreatorAndLikes) {
  OpenBrowser();
  FakeHttp::Reply(PressTab("SortPlayCount"), Page({Shared("Zed", {"X", "Y", "Z"})}));
  h.Frames(3);
  Object* row = h.Tagged("LevelBrowserBox").at(0);
  EXPECT_EQ(row->FindDescendant("LevelName")->Get<Label>()->text, "Zed");
  EXPECT_EQ(row->FindDescendant("LevelCreator")->Get<Label>()->text, "MAKER Zed");
  EXPECT_EQ(row->FindDescendant("LikesCountText")->Get<Label>()->text, "3");
  EXPECT_EQ(row->FindChild("LevelImage")->Get<Image>()->picture, h.gm.GetTheme(2).Background);
}

// Two pages are loaded first, so the next show-more would have asked for page 2. A new sort has to
// drop both that count and the 20 rows, leaving just C0 and C1.
TEST_F(Browser, AnotherSortStartsAgainAtPageZero) {
  OpenBrowser();
  FakeHttp::Reply(PressTab("SortPlayCount"), Page(Named("A", 10)));
  h.Frames(3);
  FakeHttp::Reply(PressShowMore(), Page(Named("B", 10)));
  h.Frames(3);
  ASSERT_EQ(RowNames().size(), 20u);

  FakeHttp::Request* r = PressTab("SortLikes");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Field("page"), "0");
  EXPECT_EQ(r->Field("sortby"), "likescount");
  FakeHttp::Reply(r, Page(Named("C", 2)));
  h.Frames(3);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"C0", "C1"}));
}

// Whatever is pressed while a page is on its way, the page never lands in the new list.
struct LatePress {
  const char* name;
  const char* press;  // the second tab, or "ShowMore"
};

// Lets the test library print the case by its name when a test fails, in place of the raw bytes of
// the struct.
void PrintTo(const LatePress& p, std::ostream* os) { *os << p.name; }

class LateReply : public LevelsFixture, public ::testing::WithParamInterface<LatePress> {};

// Holds back the first reply, presses something else, then lets the old page arrive. The stale
// page has ten levels, so if it were accepted it would show both as extra rows and as a show-more
// button. The "ShowMore" case takes its own path, because there the page under way is still wanted
// and must be added exactly once.
TEST_P(LateReply, NeverAppendsAStalePage) {
  const LatePress& c = GetParam();
  OpenBrowser();
  FakeHttp::Request* first = PressTab("SortPlayCount");
  ASSERT_NE(first, nullptr);
  if (std::string(c.press) == "ShowMore") {
    // Page 0 arrives; page 1 is asked for and, while it is under way, show-more is tapped again.
    FakeHttp::Reply(first, Page(Named("A", 10)));
    h.Frames(3);
    first = PressShowMore();
    ASSERT_NE(first, nullptr);
    // The button still accepts the tap; what must not happen is a second request for page 1.
    EXPECT_TRUE(h.Press("ShowMore"));
    h.Frames(5);
    // The two are page 0 and page 1, since answered requests stay in the record.
    EXPECT_EQ(http.To("/levels").size(), 2u) << "the second tap asks for nothing";
    FakeHttp::Reply(first, Page(Named("B", 10)));
    h.Frames(3);
    EXPECT_EQ(RowNames().size(), 20u);
    FakeHttp::Request* third = PressShowMore();
    ASSERT_NE(third, nullptr);
    // Page 2 shows that the ignored tap did not move the page count on; had it counted, this would
    // ask for page 3 and skip ten levels.
    EXPECT_EQ(third->Field("page"), "2");
    return;
  }
  h.Press(c.press);
  h.Frames(5);
  // The earlier request answers late, with a full page.
  FakeHttp::Reply(first, Page(Named("Stale", 10)));
  h.Frames(3);
  // Collected after the stale reply has landed. Entry 0 is the request answered late, and entry 1,
  // if there is one, is what the second press asked for.
  auto later = http.To("/levels");
  if (std::string(c.press) == "Official") {
    // Going back to the official tab sends nothing, so the late request stays the only one.
    EXPECT_EQ(later.size(), 1u);
    EXPECT_EQ(RowNames().size(), h.gm.OfficialLevels.levels.size());
    EXPECT_EQ(RowNames().front(), *h.gm.OfficialLevels.levels.front().levelname);
    EXPECT_FALSE(h.Shown("ShowMore"));
  } else {
    ASSERT_EQ(later.size(), 2u);
    // Pressing the same tab again also starts over at page 0, though its first request was still
    // unanswered.
    EXPECT_EQ(later[1]->Field("page"), "0");
    FakeHttp::Reply(later[1], Page(Named("New", 3)));
    h.Frames(3);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"New0", "New1", "New2"}));
    EXPECT_FALSE(h.Shown("ShowMore"));
  }
  // Covers both endings: three levels after a new sort, and no stale ones after the official tab.
  // The ten stale levels would break the limit even if no row showed them.
  EXPECT_TRUE(h.gm.UserLevels.levels.size() <= 3u);
  EXPECT_FALSE(Loaded("Loading")) << "no overlay is left behind";
}

INSTANTIATE_TEST_SUITE_P(Presses, LateReply,
                         ::testing::Values(LatePress{"OtherSort", "SortLikes"},
                                           LatePress{"SameSortAgain", "SortPlayCount"},
                                           LatePress{"Official", "Official"},
                                           LatePress{"ShowMoreTwice", "ShowMore"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Offline, the press is remembered rather than dropped. Thirty frames pass with the overlay up and
// nothing sent, and the request goes out once the connection is back, without a second press.
TEST_F(Browser, WaitsForTheNetworkBeforeAsking) {
  OpenBrowser();
  h.gm.IsConnected = false;
  h.Press("SortNewest");
  h.Frames(30);
  EXPECT_TRUE(http.requests.empty());
  EXPECT_TRUE(Loaded("Loading"));
  h.gm.IsConnected = true;
  EXPECT_TRUE(h.Until([&] { return !http.To("/levels").empty(); }, 5));
}

// A school's class-only server tells a child in no class why the list is empty.
TEST_F(Browser, TheClassOnlyNoteIsToldOnce) {
  OpenBrowser();
  // Toasts may already be waiting, so the test counts from here instead of from zero.
  const size_t before = h.gm.toastQueue.size();
  FakeHttp::Reply(PressTab("SortNewest"), R"({"levels":[],"note":"Join your class to see your friends"})");
  h.Frames(3);
  ASSERT_EQ(h.gm.toastQueue.size(), before + 1);
  EXPECT_EQ(h.gm.toastQueue.back().ToastText, "Join your class to see your friends");
  FakeHttp::Reply(PressTab("SortLikes"), Page({}));
  h.Frames(3);
  EXPECT_EQ(h.gm.toastQueue.size(), before + 1) << "an open server's reply has no note";
}

// A failure must not advance the page: page 1 fails and is asked for again as page 1. A reply that
// can't be parsed is handled alike, and the ten rows stay in both cases.
TEST_F(Browser, AFailedPageKeepsTheListAndCanBeAskedAgain) {
  OpenBrowser();
  FakeHttp::Reply(PressTab("SortPlayCount"), Page(Named("A", 10)));
  h.Frames(3);
  FakeHttp::Fail(PressShowMore());
  h.Frames(3);
  EXPECT_EQ(RowNames().size(), 10u);
  EXPECT_TRUE(h.Shown("ShowMore"));
  ASSERT_FALSE(h.gm.toastQueue.empty());
  EXPECT_EQ(h.gm.toastQueue.back().ToastText, "Unable to load levels");

  FakeHttp::Request* again = PressShowMore();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Field("page"), "1");
  FakeHttp::Reply(again, "not json");
  h.Frames(3);
  EXPECT_EQ(RowNames().size(), 10u);

  // A failed first page behind a tab leaves no overlay up.
  FakeHttp::Fail(PressTab("SortNewest"));
  h.Frames(3);
  EXPECT_FALSE(Loaded("Loading"));
  // Unlike a failed show-more, a tab press has already cleared the old list, so no rows remain.
  // Show-more then serves as the retry and asks for page 0.
  EXPECT_TRUE(RowNames().empty());
  FakeHttp::Request* retry = PressShowMore();
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->Field("page"), "0");
}

TEST_F(Browser, RowsOpenTheirDialogs) {
  OpenBrowser();
  const Level& third = h.gm.OfficialLevels.levels.at(2);
  ASSERT_TRUE(h.Tagged("LevelBrowserBox").at(2)->Get<Button>()->Press());
  h.Frames(1);
  EXPECT_EQ(h.gm.CurrentLevel, third);
  EXPECT_TRUE(Loaded("OfficialLevelModal"));
  EXPECT_FALSE(Loaded("LevelModal"));
}

// The score and the first answer count are set to leftovers beforehand, so the zeros below prove
// that opening a row resets the play state.
TEST_F(Browser, SharedRowOpensLevelModalWithAFreshLevel) {
  OpenBrowser();
  FakeHttp::Reply(PressTab("SortPlayCount"), Page(Named("A", 2)));
  h.Frames(3);
  h.gm.LevelScore = 40;
  h.gm.Corrects[0][0] = 3;
  h.Tagged("LevelBrowserBox").at(1)->Get<Button>()->Press();
  h.Frames(1);
  EXPECT_EQ(h.gm.CurrentLevel.levelname, "A1");
  EXPECT_EQ(h.gm.LevelScore, 0);
  EXPECT_EQ(h.gm.Corrects[0][0], 0);
  EXPECT_TRUE(Loaded("LevelModal"));
}

TEST_F(Browser, ARowAnswersATapFromTheFrameItShows) {
  OpenBrowser();
  FakeHttp::Reply(PressTab("SortNewest"), Page(Named("A", 1)));
  // One frame instead of the usual three: a row whose button became ready a frame after it
  // appeared would fail here.
  h.Frames(1);  // the reply lands and the rows are made in this frame
  ASSERT_EQ(RowNames(), std::vector<std::string>{"A0"});
  ASSERT_TRUE(h.Tagged("LevelBrowserBox").at(0)->Get<Button>()->Press());
  h.Frames(1);
  EXPECT_TRUE(Loaded("LevelModal"));
}

TEST_F(Browser, CloseGoesBackToTheMainMenu) {
  OpenBrowser();
  ASSERT_TRUE(h.Press("CloseButton"));
  h.Frames(1);
  EXPECT_EQ(h.Scene(), "MainMenu");
}

}  // namespace
}  // namespace brontix
