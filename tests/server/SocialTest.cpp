// Following, leaderboards, another player's profile and the news feed.
#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using SocialTest = ServerTest;

// Keeps the server's order, so comparing the result with a list checks the ranking as well as the
// members. Each row must carry an id, since it is dereferenced unchecked.
std::vector<std::string> LeaderIds(const Leaderboard& b) {
  std::vector<std::string> ids;
  for (const auto& l : b.leaderboard) ids.push_back(*l.id);
  return ids;
}

TEST_F(SocialTest, FollowingIsIdempotentAndShowsOnBothSides) {
  const std::string a = NewPlayer("ANNA");
  const std::string b = NewPlayer("BEN");
  const std::string pa = PublicId(a), pb = PublicId(b);
  // The second follow changes nothing but must still answer 200; a duplicate entry would break the
  // whole-list comparisons below.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Post("/addfriend", {{"id", a}, {"friendid", pb}}).status, 200);
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", a}})).friends, std::vector<std::string>{pb});
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", b}})).followedby, std::vector<std::string>{pa});

  const auto friends = Read<Leaderboard>(Post("/friendsleaderboard", {{"id", a}}));
  ASSERT_EQ(friends.leaderboard.size(), 1u);
  EXPECT_EQ(friends.leaderboard[0].id, pb);
  // The row describes Ben, not the asker: Anna follows him, so he has one follower, and he follows
  // nobody.
  EXPECT_EQ(friends.leaderboard[0].followers, 1);
  EXPECT_EQ(friends.leaderboard[0].following, 0);
  EXPECT_EQ(friends.leaderboard[0].rpglevel, "1");
  EXPECT_EQ(LeaderIds(Read<Leaderboard>(Post("/followedby", {{"id", b}}))), std::vector<std::string>{pa});

  // The second round removes a follow that is already gone, and that counts as success too.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Post("/removefriend", {{"id", a}, {"friendid", pb}}).status, 200);
  EXPECT_TRUE(Read<Profile>(Post("/user", {{"id", a}})).friends.empty());
  EXPECT_TRUE(Read<Leaderboard>(Post("/followedby", {{"id", b}})).leaderboard.empty());
}

TEST_F(SocialTest, FollowByFriendCode) {
  const std::string a = NewPlayer("ANNA");
  const std::string b = NewPlayer("BEN");
  const std::string pa = PublicId(a), pb = PublicId(b);
  // Unknown, one's own, and the other's secret code instead of their friend code.
  for (const std::string& code : {std::string("NOSUCHID"), pa, b})
    EXPECT_EQ(Post("/addfriendfromcode", {{"id", a}, {"friendid", code}}).body, "FAILURE") << code;
  // The three refused codes must not have left a follow behind.
  EXPECT_TRUE(Read<Profile>(Post("/user", {{"id", a}})).friends.empty());

  std::string lower = pb;
  // The shift is right for the letters A to Z only ('B' becomes 'b'), so the test relies on friend
  // codes made of capitals.
  for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
  const Reply r = Post("/addfriendfromcode", {{"id", a}, {"friendid", lower}});
  EXPECT_EQ(r.status, 200);
  // This route reports a refusal in the body, as seen above, so the status alone would not prove
  // the follow.
  EXPECT_NE(r.body, "FAILURE");
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", a}})).friends, std::vector<std::string>{pb});
}

TEST_F(SocialTest, GetFriendGivesThePublicProfileWithCountry) {
  const std::string a = NewPlayer("ANNA");
  const Level l = AddLevel(a);
  Save(a, 321, "OFFICIAL1", 321);
  const std::string pa = PublicId(a);
  const auto f = Read<Friend>(Post("/getfriend", {{"id", pa}}));
  EXPECT_EQ(f.id, pa);
  EXPECT_EQ(f.name, "ANNARAPTOR");
  EXPECT_EQ(f.score, 321);
  EXPECT_EQ(f.countrycode, "GB");
  EXPECT_EQ(f.country, "United Kingdom");
  EXPECT_EQ(f.timePlayed, 12);
  ASSERT_EQ(f.levels.size(), 1u);
  EXPECT_EQ(f.levels[0].levelid, l.levelid);
  // Unknown players fail at the HTTP level, which this caller checks.
  EXPECT_EQ(Post("/getfriend", {{"id", "NOSUCHID"}}).status, 400);
}

TEST_F(SocialTest, GlobalLeaderboardIsTheTop25ByScore) {
  std::vector<std::string> ids;
  // Scores run from 0 to 2900 in steps of 100, with no ties, so the expected order is exact.
  for (int i = 0; i < 30; ++i) {
    ids.push_back(NewPlayer(std::string("P").append(LettersFor(i))));
    Save(ids.back(), 100 * i, "OFFICIAL1", 100 * i);
  }
  const auto board = Read<Leaderboard>(Post("/globalleaderboard", {}));
  ASSERT_EQ(board.leaderboard.size(), 25u);
  // Place 0 is the last player made, with 2900, and place 24 is ids[5], with 500. The five lowest,
  // 0 to 400, must be missing.
  for (size_t k = 0; k < 25; ++k) {
    EXPECT_EQ(board.leaderboard[k].id, PublicId(ids[29 - k]));
    EXPECT_EQ(board.leaderboard[k].score, static_cast<int>(100 * (29 - k)));
  }
}

TEST_F(SocialTest, NewsFeedShowsFollowedPlayersNewestFirst) {
  const std::string me = NewPlayer("ANNA");
  const std::string ben = NewPlayer("BEN");
  const std::string stranger = NewPlayer("CAT");
  Post("/addfriend", {{"id", me}, {"friendid", PublicId(ben)}});
  // Following someone is not news in itself, so what appears later comes from the levels and saves
  // below.
  EXPECT_TRUE(Read<Feed>(Post("/newsfeed", {{"id", me}})).news.empty());

  const std::string mine = *AddLevel(me, "Mine").levelid;
  const std::string his = *AddLevel(ben, "Ben Sums").levelid;
  AddLevel(stranger, "Not Followed");
  // Ben scores on Anna's level, which ties the news to who played and not to who made the level.
  Save(ben, 500, mine, 200);
  // A higher score by someone Anna does not follow. It must add no item, nor change Ben's 200 in
  // the feed.
  Save(stranger, 500, mine, 300);

  const auto feed = Read<Feed>(Post("/newsfeed", {{"id", me}}));
  // Exactly two items: Anna's own level and both of Cat's doings are left out.
  ASSERT_EQ(feed.news.size(), 2u);
  EXPECT_EQ(feed.news[0].type, "TOPSCORE");
  // The id of a top score item is the level's, as it is for a new level, and not the player's.
  EXPECT_EQ(feed.news[0].id, mine);
  EXPECT_EQ(feed.news[0].name, "BENRAPTOR");
  EXPECT_EQ(feed.news[0].text, "Took the top score on Mine with 200 points");
  // The sentence's parts too, for the game to write it in the child's language.
  EXPECT_EQ(feed.news[0].levelname, "Mine");
  EXPECT_EQ(feed.news[0].score, 200);
  EXPECT_EQ(feed.news[1].levelname, "Ben Sums");
  EXPECT_EQ(feed.news[1].type, "NEWLEVEL");
  EXPECT_EQ(feed.news[1].id, his);
  EXPECT_EQ(feed.news[1].text, "Made a new level called Ben Sums");
  // Rejects a time that was left at zero.
  EXPECT_GT(feed.news[1].timestamp, 1600000000);
  // Equal times are allowed because the two events may happen within one tick of the server's
  // clock.
  EXPECT_GE(feed.news[0].timestamp, feed.news[1].timestamp);
}

TEST_F(SocialTest, NewsFeedHoldsAtMost50) {
  const std::string me = NewPlayer("ANNA");
  const std::string ben = NewPlayer("BEN");
  Post("/addfriend", {{"id", me}, {"friendid", PublicId(ben)}});
  std::string last;
  // Makes L0 to L54 and keeps the id of L54. With room for 50 the feed must still begin with the
  // newest, so a cut that dropped the latest levels would fail.
  for (int i = 0; i < 55; ++i) last = *AddLevel(ben, std::string("L").append(std::to_string(i))).levelid;
  const auto feed = Read<Feed>(Post("/newsfeed", {{"id", me}}));
  ASSERT_EQ(feed.news.size(), 50u);
  EXPECT_EQ(feed.news[0].id, last);
}

}  // namespace
}  // namespace brontix::test
