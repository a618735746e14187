/*
 * Runs the news screen on a headless game against a fake server and checks its rows, their wording
 * and dates, and what a tap on one leads to. A reply goes to Open, which loads the scene, waits
 * out its pause and answers the request; Rows, Label and Picture then read back what the screen
 * built. Requests gather in the fixture's shared http.requests and Open counts those sent to
 * "/newsfeed", so a test that opens the screen in a loop clears that list after each round. Taps
 * go on to "/level", answered by the test itself.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/TableCatalogue.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "tests/social/SocialFixture.h"

namespace brontix {
namespace {

class News : public SocialFixture {
 protected:
  static std::string FeedJson(const std::vector<NewsItem>& items) {
    // Starts as an array, so that no items at all become {"news":[]} and not null.
    nlohmann::json a = nlohmann::json::array();
    for (const NewsItem& n : items) {
      // An unset optional goes out as an empty string, while levelname and score are left out
      // altogether when there is no levelname.
      nlohmann::json item{{"id", n.id.value_or("")},
                          {"text", n.text.value_or("")},
                          {"timestamp", n.timestamp},
                          {"type", n.type.value_or("")},
                          {"name", n.name.value_or("")}};
      // As a server that sends the sentence's parts does.
      if (n.levelname) item["levelname"] = *n.levelname, item["score"] = n.score;
      a.push_back(item);
    }
    return nlohmann::json{{"news", a}}.dump();
  }
  // An item as an older server sends it: the sentence only.
  static NewsItem Item(const std::string& type, const std::string& level, int64_t when = 1551744000) {
    // The default time is midnight UTC at the start of 5 March 2019. Any zone behind UTC would
    // show 4 March, so tests that check this date set UTC0 first.
    return NewsItem{level, "Did something on " + level, when, type, "STEGOSAURUS", std::nullopt, 0};
  }
  // Keeps the server's own sentence, "Did something on L1", beside the parts, so the text shown
  // tells which of the two the game used.
  static NewsItem WithParts(const std::string& type, const std::string& levelname, int score) {
    NewsItem item = Item(type, "L1");
    item.levelname = levelname;
    item.score = score;
    return item;
  }
  // Opens the screen and answers "/newsfeed" once its pause is over.
  void Open(const std::string& reply, bool fail = false) {
    h.Load("NewsFeed");
    // The feed is asked for only after a second under the overlay.
    h.Seconds(0.9);
    ASSERT_EQ(Sent("/newsfeed"), 0u);
    ASSERT_TRUE(Loaded("Loading"));
    // Completes the second: 0.9 + 0.1. The request is then looked for one frame later.
    h.Seconds(0.1);
    h.Frames(1);
    ASSERT_EQ(Sent("/newsfeed"), 1u);
    // With fail set, the reply text is not used.
    if (fail) FakeHttp::Fail(Last("/newsfeed"));
    else FakeHttp::Reply(Last("/newsfeed"), reply);
    h.Frames(2);
  }
  // The pointers belong to the scene's objects, so fetch them again after each Open.
  std::vector<Object*> Rows() const {
    std::vector<Object*> rows;
    for (auto& child : h.Find("Content")->children()) rows.push_back(child.get());
    return rows;
  }
  static std::string Label(Object* row, const char* part) {
    // Qualified, because inside this class the plain name Label means this function. The part must
    // exist in the row: nothing here checks for null.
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

// In these zone strings the sign counts hours behind UTC. Time 0 is therefore 09:00 on 1 January
// in JST-9, but 19:00 on 31 December 1969 in EST5.
TEST_F(News, TheEpochIsDatedInTheDevicesZone) {
  // The date's own spaces do not break: a wrapped date moves to the next line whole.
  for (auto [zone, date] : {std::pair{"UTC0", "01\u00A0January\u00A01970"},
                            std::pair{"JST-9", "01\u00A0January\u00A01970"},
                            std::pair{"EST5", "31\u00A0December\u00A01969"}}) {
    SCOPED_TRACE(zone);
    // Lives for one round only, so the old zone is back before the next one is set.
    TimeZone tz(zone);
    Open(FeedJson({Item("NEWLEVEL", "L1", 0)}));
    EXPECT_EQ(Label(Rows()[0], "LowerText"), std::string("Did something on L1 on ") + date);
    // Open expects no request before the pause ends and exactly one after it; one left from this
    // round would break both counts.
    http.requests.clear();
  }
}

// The game's own sentence needs both a kind it knows and a levelname. BIRTHDAY with parts fails
// the first and TOPSCORE without parts the second, so both show the server's text.
TEST_F(News, TheGameWritesTheLineFromItsPartsAndKeepsTheServersForAKindItDoesNotKnow) {
  TimeZone utc("UTC0");
  const std::string on = " on 05\u00A0March\u00A02019";
  struct Case {
    NewsItem item;
    std::string shown;
  } cases[] = {
      {WithParts("TOPSCORE", "Dino Dash", 120), "Took the top score on Dino Dash with 120 points" + on},
      {WithParts("TOPSCORE", "Dino Dash", 1), "Took the top score on Dino Dash with 1 point" + on},
      {WithParts("NEWLEVEL", "Dino Dash", 0), "Made a new level called Dino Dash" + on},
      // A name is shown as the child wrote it, never filled as a placeholder.
      {WithParts("TOPSCORE", "{n} {date}", 7), "Took the top score on {n} {date} with 7 points" + on},
      {WithParts("BIRTHDAY", "Dino Dash", 0), "Did something on L1" + on},
      {Item("TOPSCORE", "L1"), "Did something on L1" + on},
  };
  std::vector<NewsItem> items;
  for (const Case& c : cases) items.push_back(c.item);
  Open(FeedJson(items));
  auto rows = Rows();
  // Stops here on a wrong count, since the loop below indexes rows and cases together.
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Label(rows[i], "LowerText"), cases[i].shown) << i;
}

TEST_F(News, TheLineAndItsDateAreInTheShownLanguage) {
  TimeZone utc("UTC0");
  auto es = std::make_shared<TableCatalogue>();
  es->language = "es";
  // Sentences are looked up by their English text, and a plural by its singular form with a list
  // of translations: a score of 3 takes the second.
  es->texts = {{"{what} on {date}", {"{what} el {date}"}},
               {NC_("date", "{day} {month} {year}"), {"{day} de {month} de {year}"}},
               {NC_("in a date", "March"), {"marzo"}},
               {"Made a new level called {level}", {"Ha creado un nivel nuevo llamado {level}"}},
               {"Took the top score on {level} with {n} point",
                {"Ha conseguido el récord de {level} con {n} punto", "Ha conseguido el récord de {level} con {n} puntos"}}};
  h.gm.translations = es;
  Open(FeedJson({WithParts("NEWLEVEL", "Dino Dash", 0), WithParts("TOPSCORE", "Dino Dash", 3)}));
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  // The date pattern in the table has plain spaces; they come out non-breaking, the ones around
  // "de" included.
  const std::string date = "05\u00A0de\u00A0marzo\u00A0de\u00A02019";
  EXPECT_EQ(Label(rows[0], "LowerText"), "Ha creado un nivel nuevo llamado Dino Dash el " + date);
  EXPECT_EQ(Label(rows[1], "LowerText"), "Ha conseguido el récord de Dino Dash con 3 puntos el " + date);
  EXPECT_EQ(Label(rows[1], "UpperText"), "STEGOSAURUS");
}

// An empty feed still gives one row, so a count of one does not by itself mean one piece of news.
TEST_F(News, NoNewsIsOneRowThatDoesNothing) {
  Open(FeedJson({}));
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Label(rows[0], "UpperText"), "No News Yet!");
  EXPECT_EQ(Label(rows[0], "LowerText"), "Follow more dinosaurs and keep checking in regularly for updates!");
  EXPECT_EQ(rows[0]->Get<Button>(), nullptr);
}

// The first round fails the request and the second answers with text that is not JSON; both must
// end in the same row.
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
  // A second press before any frame has run; the count of "/level" requests below must still be
  // one.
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
  // The dialog opens on top of the news, which stays loaded beneath it.
  EXPECT_EQ(h.engine.LoadedScenes(), (std::vector<std::string>{"NewsFeed", "LevelModal"}));
}

// The second reply, "{}", is readable JSON that names no level, and counts as a failure too.
TEST_F(News, ALevelThatCannotBeFetchedOpensNoDialog) {
  for (const char* reply : {"", "{}"}) {  // "": no answer at all
    SCOPED_TRACE(*reply ? reply : "network");
    Open(FeedJson({Item("NEWLEVEL", "gone")}));
    // Emptied so that the toast found below comes from this round, and the marked name shows
    // whether a failed fetch overwrites the current level.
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
