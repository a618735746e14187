#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "tests/social/SocialFixture.h"

namespace brontix {
namespace {

class News : public SocialFixture {
 protected:
  static std::string FeedJson(const std::vector<NewsItem>& items) {
    nlohmann::json a = nlohmann::json::array();
    for (const NewsItem& n : items)
      a.push_back({{"id", n.id.value_or("")},
                   {"text", n.text.value_or("")},
                   {"timestamp", n.timestamp},
                   {"type", n.type.value_or("")},
                   {"name", n.name.value_or("")}});
    return nlohmann::json{{"news", a}}.dump();
  }
  static NewsItem Item(const std::string& type, const std::string& level, int64_t when = 1551744000) {
    return NewsItem{level, "Did something on " + level, when, type, "STEGOSAURUS"};
  }
  // Opens the screen and answers "/newsfeed" once its pause is over.
  void Open(const std::string& reply, bool fail = false) {
    h.Load("NewsFeed");
    // The feed is asked for only after a second under the overlay.
    h.Seconds(0.9);
    ASSERT_EQ(Sent("/newsfeed"), 0u);
    ASSERT_TRUE(Loaded("Loading"));
    h.Seconds(0.1);
    h.Frames(1);
    ASSERT_EQ(Sent("/newsfeed"), 1u);
    if (fail) FakeHttp::Fail(Last("/newsfeed"));
    else FakeHttp::Reply(Last("/newsfeed"), reply);
    h.Frames(2);
  }
  std::vector<Object*> Rows() const {
    std::vector<Object*> rows;
    for (auto& child : h.Find("Content")->children()) rows.push_back(child.get());
    return rows;
  }
  static std::string Label(Object* row, const char* part) {
    return row->FindDescendant(part)->Get<brontix::Label>()->text;
  }
  static std::string Picture(Object* row) { return row->FindDescendant("EventImage")->Get<Image>()->picture; }
};

TEST_F(News, RowsShowWhoWhatWhenAndAPictureForTheirKind) {
  TimeZone utc("UTC0");
  Open(FeedJson({Item("TOPSCORE", "L1"), Item("NEWLEVEL", "L2"), Item("BIRTHDAY", "L3")}));
  EXPECT_EQ(Last("/newsfeed")->Field("id"), kMe);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Label(rows[0], "UpperText"), "STEGOSAURUS");
  EXPECT_EQ(Label(rows[0], "LowerText"), "Did something on L1 on 05\u00A0March\u00A02019");
  EXPECT_EQ(Picture(rows[0]), "art/ui/event_topscore");
  EXPECT_EQ(Picture(rows[1]), "art/ui/event_newlevel");
  EXPECT_EQ(Picture(rows[2]), "art/ui/event_news");  // the template's own
  for (Object* row : rows) EXPECT_NE(row->Get<Button>(), nullptr);
  EXPECT_FALSE(Loaded("Loading"));
}

TEST_F(News, TheEpochIsDatedInTheDevicesZone) {
  // The date's own spaces do not break: a wrapped date moves to the next line whole.
  for (auto [zone, date] : {std::pair{"UTC0", "01\u00A0January\u00A01970"},
                            std::pair{"JST-9", "01\u00A0January\u00A01970"},
                            std::pair{"EST5", "31\u00A0December\u00A01969"}}) {
    SCOPED_TRACE(zone);
    TimeZone tz(zone);
    Open(FeedJson({Item("NEWLEVEL", "L1", 0)}));
    EXPECT_EQ(Label(Rows()[0], "LowerText"), std::string("Did something on L1 on ") + date);
    http.requests.clear();
  }
}

TEST_F(News, NoNewsIsOneRowThatDoesNothing) {
  Open(FeedJson({}));
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Label(rows[0], "UpperText"), "No News Yet!");
  EXPECT_EQ(Label(rows[0], "LowerText"), "Follow more dinosaurs and keep checking in regularly for updates!");
  EXPECT_EQ(rows[0]->Get<Button>(), nullptr);
}

TEST_F(News, NewsThatCannotBeFetchedIsNotCalledNoNews) {
  for (bool network : {true, false}) {
    SCOPED_TRACE(network ? "network" : "unreadable");
    Open("Internal error", network);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Label(rows[0], "UpperText"), "Unable To Load News");
    EXPECT_EQ(rows[0]->Get<Button>(), nullptr);
    EXPECT_FALSE(Loaded("Loading"));
    http.requests.clear();
  }
}

TEST_F(News, ATapFetchesTheLevelOnceAndOpensItsDialog) {
  Open(FeedJson({Item("BIRTHDAY", "lvl-77")}));
  Object* row = Rows()[0];
  row->Get<Button>()->Press();
  row->Get<Button>()->Press();
  EXPECT_TRUE(h.Until([&] { return Loaded("Loading"); }, 2));
  h.Seconds(0.9);
  EXPECT_EQ(Sent("/level"), 0u);  // a second's pause before the level is asked for
  h.Seconds(0.1);
  h.Frames(1);
  ASSERT_EQ(Sent("/level"), 1u);
  EXPECT_EQ(Fields(*Last("/level")), (std::vector<std::string>{"apikey", "id", "me"}));
  EXPECT_EQ(Last("/level")->Field("id"), "lvl-77");
  Level l = Stego(1).levels[0];
  l.levelid = "lvl-77";
  FakeHttp::Reply(Last("/level"), LevelJson(l));
  h.Frames(2);
  EXPECT_TRUE(Loaded("LevelModal"));
  EXPECT_FALSE(Loaded("Loading"));
  EXPECT_EQ(h.gm.CurrentLevel.levelid, "lvl-77");
  EXPECT_EQ(h.engine.LoadedScenes(), (std::vector<std::string>{"NewsFeed", "LevelModal"}));
}

TEST_F(News, ALevelThatCannotBeFetchedOpensNoDialog) {
  for (const char* reply : {"", "{}"}) {  // "": no answer at all
    SCOPED_TRACE(*reply ? reply : "network");
    Open(FeedJson({Item("NEWLEVEL", "gone")}));
    h.gm.toastQueue.clear();
    h.gm.CurrentLevel.levelname = "Kept";
    Rows()[0]->Get<Button>()->Press();
    h.Seconds(1);
    h.Frames(1);
    if (*reply) FakeHttp::Reply(Last("/level"), reply);
    else FakeHttp::Fail(Last("/level"));
    h.Frames(2);
    EXPECT_FALSE(Loaded("LevelModal"));
    EXPECT_FALSE(Loaded("Loading"));
    EXPECT_EQ(h.gm.CurrentLevel.levelname, "Kept");
    EXPECT_TRUE(Toasted("Unable to load level"));
    http.requests.clear();
  }
}

TEST_F(News, CloseGoesToTheMainMenu) {
  Open(FeedJson({}));
  ASSERT_TRUE(h.Press("CloseButton"));
  h.Frames(1);
  EXPECT_EQ(h.Scene(), "MainMenu");
}

}  // namespace
}  // namespace brontix
