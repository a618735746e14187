// Shared levels: "/addlevel", "/levels" paging and order, "/level", "/like".
#include <set>

#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using LevelsTest = ServerTest;

// Only the name and the tables are chosen here; the problem time, lives, theme, calc and timestamp
// expected below are what AddLevel sends when it isn't told otherwise, so changing its defaults
// breaks this test.
TEST_F(LevelsTest, AddedLevelComesBackAsStored) {
  const std::string id = NewPlayer("ANNA");
  const Level l = AddLevel(id, "Dino Dash", "3,7");
  // An ASSERT, since the next lines dereference the optional and must not run without a value.
  ASSERT_TRUE(l.levelid.has_value());
  EXPECT_EQ(l.levelid->size(), 8u);
  // Others see the creator's public id, never the secret code.
  EXPECT_EQ(l.userid, PublicId(id));
  EXPECT_NE(l.userid, id);
  EXPECT_EQ(l.playername, "ANNARAPTOR");
  EXPECT_EQ(l.timestables, (std::vector<int>{3, 7}));
  EXPECT_EQ(l.problemtime, 10);
  EXPECT_EQ(l.lives, 3);
  EXPECT_EQ(l.theme, 2);
  EXPECT_EQ(l.calc, 1);
  EXPECT_EQ(l.timestamp, 1700000000);
  EXPECT_EQ(l.playcount, 0);
  EXPECT_EQ(l.likescount, 0);
  EXPECT_TRUE(l.likeslist.empty());
  EXPECT_FALSE(l.topscore.name.has_value());
  // Whole levels are compared, so the reply to "/addlevel", a later "/level" and the creator's own
  // list in "/user" must agree in each field that Level's equality covers.
  EXPECT_EQ(Read<Level>(Post("/level", {{"id", *l.levelid}})), l);
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", id}})).levels, std::vector<Level>{l});
}

TEST_F(LevelsTest, BlockedNameOrDescriptionIsRefused) {
  const std::string id = NewPlayer("ANNA");
  // One pair has the blocked word in the name and the other in the description, so each field is
  // tested alone; the second also mixes upper and lower case inside a longer word.
  for (const auto& [name, description] : {std::pair{"Shit Sums", "fine"}, std::pair{"Fine", "so fuCKing hard"}}) {
    const Reply r = Post("/addlevel", {{"id", id}, {"timestables", "2"}, {"problemtime", "5"}, {"problemtypes", "4"},
                                       {"lives", "1"}, {"levelname", name}, {"leveldescription", description},
                                       {"theme", "0"}, {"calc", "0"}, {"keys", "0"}, {"playername", "A"},
                                       {"timestamp", "1"}});
    EXPECT_EQ(r.body, "SWEAR");
  }
  // A refused level must leave no trace, and the empty list shows that neither attempt was stored.
  EXPECT_TRUE(Read<Levels>(Post("/levels", {{"page", "0"}, {"sortby", "timestamp"}})).levels.empty());
}

// 25 levels, all tied on likes: three pages of 10, 10 and 5 that hold every level
// exactly once, then an empty page.
TEST_F(LevelsTest, PagesOfTenNeitherRepeatNorSkipOnTies) {
  const std::string id = NewPlayer("ANNA");
  std::set<std::string> made;
  // All 25 also share one timestamp and none is played, so each of the three sort orders below is
  // one big tie and the server has to break it the same way for every page.
  for (int i = 0; i < 25; ++i)
    made.insert(*AddLevel(id, "Level " + std::to_string(i), "3,7", 1700000000).levelid);
  for (const char* sort : {"likescount", "playcount", "timestamp"}) {
    std::vector<std::string> seen;
    size_t sizes[4];
    // Page 3 starts past the last level and must come back as an empty list, which Read still has
    // to parse.
    for (int page = 0; page < 4; ++page) {
      const auto got = Read<Levels>(Post("/levels", {{"page", std::to_string(page)}, {"sortby", sort}}));
      sizes[page] = got.levels.size();
      for (const auto& l : got.levels) seen.push_back(*l.levelid);
    }
    EXPECT_EQ(sizes[0], 10u);
    EXPECT_EQ(sizes[1], 10u);
    EXPECT_EQ(sizes[2], 5u);
    EXPECT_EQ(sizes[3], 0u);
    // Equal sets show that no level was skipped or invented; the size check after it catches
    // repeats, which a set would hide: 25 levels with one shown twice would make 26 seen.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()), made) << sort;
    EXPECT_EQ(seen.size(), made.size()) << sort;
  }
}

TEST_F(LevelsTest, OrdersHighestFirst) {
  const std::string a = NewPlayer("ANNA");
  const std::string b = NewPlayer("BEN");
  const std::string one = *AddLevel(a, "One").levelid;
  const std::string two = *AddLevel(a, "Two").levelid;
  const std::string three = *AddLevel(a, "Three").levelid;
  // Two plays for "Two", one for "One" and none for "Three", so the order by plays differs from
  // both the order of adding and its reverse.
  Save(b, 0, two);
  Save(b, 0, two);
  Save(b, 0, one);
  Post("/like", {{"levelid", three}, {"playerid", a}});
  auto order = [&](const char* sort) {
    std::vector<std::string> ids;
    for (const auto& l : Read<Levels>(Post("/levels", {{"page", "0"}, {"sortby", sort}})).levels)
      ids.push_back(*l.levelid);
    return ids;
  };
  EXPECT_EQ(order("playcount"), (std::vector<std::string>{two, one, three}));
  // Ties fall back to the newest first.
  EXPECT_EQ(order("likescount"), (std::vector<std::string>{three, two, one}));
  // The three levels carry the same default timestamp, so this order comes from the tie-break
  // alone: the one added last is first.
  EXPECT_EQ(order("timestamp"), (std::vector<std::string>{three, two, one}));
}

// "Newest" goes by the level's own time, not by when the server stored it.
TEST_F(LevelsTest, NewestComesFirstByTheLevelsTime) {
  const std::string a = NewPlayer("ANNA");
  // The stamps run against the order of adding: sorting by when they were stored would give
  // Newest, Oldest, Middle instead.
  const std::string middle = *AddLevel(a, "Middle", "3", 1700000500).levelid;
  const std::string oldest = *AddLevel(a, "Oldest", "3", 1700000100).levelid;
  const std::string newest = *AddLevel(a, "Newest", "3", 1700000900).levelid;
  std::vector<std::string> ids;
  for (const auto& l : Read<Levels>(Post("/levels", {{"page", "0"}, {"sortby", "timestamp"}})).levels)
    ids.push_back(*l.levelid);
  EXPECT_EQ(ids, (std::vector<std::string>{newest, middle, oldest}));
}

TEST_F(LevelsTest, LikeFlipsAndTheCountFollowsTheList) {
  const std::string a = NewPlayer("ANNA");
  const std::string b = NewPlayer("BEN");
  const std::string level = *AddLevel(a).levelid;
  const std::string pa = PublicId(a), pb = PublicId(b);
  // Sends one like and then reads the level afresh. The likers' page is asked for because a plain
  // "/level" names only the asker's own like, and no asker is given here.
  auto like = [&](const std::string& who) {
    EXPECT_EQ(Post("/like", {{"levelid", level}, {"playerid", who}}).status, 200);
    return Read<Level>(Post("/level", {{"id", level}, {"likespage", "0"}}));
  };
  Level l = like(b);
  EXPECT_EQ(l.likeslist, std::vector<std::string>{pb});
  EXPECT_EQ(l.likescount, 1);
  l = like(a);
  // The list keeps the order in which the likes came, Ben's before Anna's.
  EXPECT_EQ(l.likeslist, (std::vector<std::string>{pb, pa}));
  EXPECT_EQ(l.likescount, 2);
  // Ben's second like takes his own entry out and leaves Anna's in place.
  l = like(b);
  EXPECT_EQ(l.likeslist, std::vector<std::string>{pa});
  EXPECT_EQ(l.likescount, 1);
  l = like(a);
  EXPECT_TRUE(l.likeslist.empty());
  EXPECT_EQ(l.likescount, 0);
}

// Every level reply counts the likes and names only the asker's own; the likers themselves
// come a page at a time, however many there are.
TEST_F(LevelsTest, RepliesShowTheAskersOwnLikeAndTheLikersComeInPages) {
  const std::string a = NewPlayer("ANNA"), b = NewPlayer("BEN"), c = NewPlayer("CARL");
  const std::string level = *AddLevel(a).levelid;
  const std::string pa = PublicId(a), pb = PublicId(b);
  ASSERT_EQ(Post("/like", {{"levelid", level}, {"playerid", b}}).status, 200);
  // Gives a blank level for an empty list, so a missing level fails the levelid check below
  // instead of reading past the end.
  const auto firstOf = [](const std::vector<Level>& levels) { return levels.empty() ? Level{} : levels.front(); };
  struct Case {
    const char* what;
    Level got;
    std::vector<std::string> likes;
  };
  // Every request is sent while this array is filled, from top to bottom, before anything is
  // checked. The "me" field carries the secret code while the expected lists hold public ids. Anna
  // has not liked her own level, so "/user" shows her an empty list beside a count of 1.
  const Case cases[] = {
      {"/level as the liker", Read<Level>(Post("/level", {{"id", level}, {"me", b}})), {pb}},
      {"/level as another", Read<Level>(Post("/level", {{"id", level}, {"me", c}})), {}},
      {"/level as nobody", Read<Level>(Post("/level", {{"id", level}})), {}},
      {"/levels as the liker",
       firstOf(Read<Levels>(Post("/levels", {{"page", "0"}, {"sortby", "timestamp"}, {"me", b}})).levels), {pb}},
      {"/levels as another",
       firstOf(Read<Levels>(Post("/levels", {{"page", "0"}, {"sortby", "timestamp"}, {"me", c}})).levels), {}},
      {"/getfriend as the liker", firstOf(Read<Friend>(Post("/getfriend", {{"id", pa}, {"me", b}})).levels), {pb}},
      {"/user of the creator", firstOf(Read<Profile>(Post("/user", {{"id", a}})).levels), {}},
      {"/save by the liker", Save(b, 0, level, 10).updatedlevel, {pb}},
  };
  for (const Case& k : cases) {
    // The levelid is optional, and comparing it with a string is simply false when it is empty, so
    // no ASSERT is needed first.
    EXPECT_EQ(k.got.levelid, level) << k.what;
    EXPECT_EQ(k.got.likescount, 1) << k.what;
    EXPECT_EQ(k.got.likeslist, k.likes) << k.what;
  }

  // 101 likers: a page of 100 in the order they liked, then the one left.
  std::vector<std::string> likers{pb};
  for (int i = 0; i < 100; ++i) {
    // Three-letter names that never repeat: i = 0 gives KAA, 27 gives KBB and 99 gives KDV. The
    // casts are needed because braces don't allow narrowing from int to char.
    const std::string name = {'K', static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)};
    const std::string p = NewPlayer(name, "device-" + std::to_string(i));
    ASSERT_EQ(Post("/like", {{"levelid", level}, {"playerid", p}}).status, 200);
    likers.push_back(PublicId(p));
  }
  const Level page0 = Read<Level>(Post("/level", {{"id", level}, {"likespage", "0"}}));
  const Level page1 = Read<Level>(Post("/level", {{"id", level}, {"likespage", "1"}}));
  EXPECT_EQ(page0.likescount, 101);
  // Entries 0 to 99 are Ben and the first 99 players of the loop; the last player, entry 100, is
  // alone on page 1. The count stays the full 101, whatever the page holds.
  EXPECT_EQ(page0.likeslist, std::vector<std::string>(likers.begin(), likers.begin() + 100));
  EXPECT_EQ(page1.likeslist, std::vector<std::string>{likers.back()});
  // A negative page is refused outright, not treated as the first page.
  EXPECT_EQ(Post("/level", {{"id", level}, {"likespage", "-1"}}).status, 400);
}

}  // namespace
}  // namespace brontix::test
