// A child removes and blocks followers, reports names and levels, and grown-ups act on the
// reports: against the real server and, for the operator, the real command line.
#include <signal.h>

#include <nlohmann/json.hpp>

#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using SafetyTest = ServerTest;
using json = nlohmann::json;

// Keeps the board's order and gives an entry without an id as "", so comparing the result with a
// vector checks order, count and ids at once.
std::vector<std::string> Ids(const Leaderboard& board) {
  std::vector<std::string> out;
  for (const auto& l : board.leaderboard) out.push_back(l.id.value_or(""));
  return out;
}

// Two players who start with no tie between them. `child` and `stranger` hold the secret codes
// that "/new" returned, and the `Pub` strings hold the ids others see. In the requests below the
// caller goes by secret code and the other player by public id, so swapping the two kinds makes an
// unknown player.
class Two : public ServerTest {
 protected:
  // The base must run first: it starts the server and makes the client that `NewPlayer` and
  // `PublicId` post through.
  void SetUp() override {
    ServerTest::SetUp();
    child = NewPlayer("ANNA");
    stranger = NewPlayer("EVIL");
    childPub = PublicId(child);
    strangerPub = PublicId(stranger);
  }
  // `who` is a secret code. A reply that does not read as a board fails the test inside `Read`, so
  // an error text cannot pass for the empty board that many checks below expect.
  Leaderboard Board(const char* path, const std::string& who) const { return Read<Leaderboard>(Post(path, {{"id", who}})); }
  // Hands back the raw reply without a check, since some callers expect "OK" and others a 400.
  Reply Follow(const std::string& who, const std::string& whomPub) const {
    return Post("/addfriend", {{"id", who}, {"friendid", whomPub}});
  }
  std::string child, stranger, childPub, strangerPub;
};

using FollowersTest = Two;

TEST_F(FollowersTest, ARemovedFollowerNoLongerFollows) {
  ASSERT_EQ(Follow(stranger, childPub).body, "OK");
  ASSERT_EQ(Ids(Board("/followedby", child)), std::vector<std::string>{strangerPub});
  EXPECT_EQ(Post("/removefollower", {{"id", child}, {"followerid", strangerPub}}).body, "OK");
  EXPECT_TRUE(Board("/followedby", child).leaderboard.empty());
  // The same follow seen from its other end: it must go from the follower's own list as well as
  // from the child's.
  EXPECT_TRUE(Board("/friendsleaderboard", stranger).leaderboard.empty());
  // Removing is not blocking: they may follow again.
  EXPECT_EQ(Follow(stranger, childPub).body, "OK");

  // In turn: an unknown follower, an unknown caller, the child as her own follower, and no
  // follower at all. The stranger follows again by now, so the second form can fail only for its
  // caller.
  for (const Fields& bad : {Fields{{"id", child}, {"followerid", "NOSUCHID"}},
                            Fields{{"id", "NOSUCHID"}, {"followerid", strangerPub}},
                            Fields{{"id", child}, {"followerid", childPub}}, Fields{{"id", child}}})
    EXPECT_EQ(Post("/removefollower", bad).status, 400);
}

TEST_F(FollowersTest, ABlockEndsFollowsBothWaysAndKeepsTheBlockedPlayerOut) {
  // Both directions are set up first, so that the empty boards after the block show that each
  // follow was ended.
  ASSERT_EQ(Follow(stranger, childPub).body, "OK");
  ASSERT_EQ(Follow(child, strangerPub).body, "OK");
  EXPECT_EQ(Post("/block", {{"id", child}, {"playerid", strangerPub}}).body, "OK");
  EXPECT_TRUE(Board("/followedby", child).leaderboard.empty());
  EXPECT_TRUE(Board("/friendsleaderboard", child).leaderboard.empty());
  EXPECT_TRUE(Board("/friendsleaderboard", stranger).leaderboard.empty());

  // No way back in: neither by id nor by friend code.
  EXPECT_EQ(Follow(stranger, childPub).status, 400);
  // This route refuses with the word "FAILURE" in the body, where "/addfriend" answers 400. The
  // board is read next to show that no follow was stored behind the refusal.
  EXPECT_EQ(Post("/addfriendfromcode", {{"id", stranger}, {"friendid", childPub}}).body, "FAILURE");
  EXPECT_TRUE(Board("/friendsleaderboard", stranger).leaderboard.empty());
  // Gives the feed something to leave out while the block stands. No other level is added in this
  // test, yet the feed must hold one item after the unblock and the new follow.
  AddLevel(child, "Anna's race");
  EXPECT_TRUE(Read<Feed>(Post("/newsfeed", {{"id", stranger}})).news.empty());

  const json blocked = json::parse(Post("/blocked", {{"id", child}}).body);
  ASSERT_EQ(blocked["blocked"].size(), 1u);
  EXPECT_EQ(blocked["blocked"][0]["id"], strangerPub);
  EXPECT_EQ(blocked["blocked"][0]["name"], "EVILRAPTOR");
  // The list belongs to the one who blocked: the blocked player's own list stays empty and gives
  // no hint of the block.
  EXPECT_EQ(json::parse(Post("/blocked", {{"id", stranger}}).body)["blocked"].size(), 0u);

  EXPECT_EQ(Post("/unblock", {{"id", child}, {"playerid", strangerPub}}).body, "OK");
  EXPECT_EQ(json::parse(Post("/blocked", {{"id", child}}).body)["blocked"].size(), 0u);
  EXPECT_EQ(Follow(stranger, childPub).body, "OK");
  EXPECT_EQ(Read<Feed>(Post("/newsfeed", {{"id", stranger}})).news.size(), 1u);

  // A player can block neither herself nor an id that nobody has.
  EXPECT_EQ(Post("/block", {{"id", child}, {"playerid", childPub}}).status, 400);
  EXPECT_EQ(Post("/block", {{"id", child}, {"playerid", "NOSUCHID"}}).status, 400);
}

class ReportsTest : public Two {
 protected:
  // `by` is the reporter's secret code. `target` depends on `kind`: a public id for "name", a
  // level id for "level".
  Reply ReportOf(const std::string& by, const std::string& kind, const std::string& target,
                 const std::string& reason = "contact") const {
    return Post("/report", {{"id", by}, {"kind", kind}, {"target", target}, {"reason", reason}});
  }
  // Reads the first page in each of three orders and tags every id with its order, as in
  // "ID/playcount". Two listed levels therefore give 2 x 3 = 6 entries, and a level left behind in
  // one list shows which list it was.
  std::vector<std::string> ListedLevels() const {
    std::vector<std::string> out;
    for (const char* sort : {"timestamp", "playcount", "likescount"})
      for (const auto& l : Read<Levels>(Post("/levels", {{"page", "0"}, {"sortby", sort}})).levels)
        out.push_back(l.levelid.value_or("") + "/" + sort);
    return out;
  }
};

TEST_F(ReportsTest, BadReportsAreRefused) {
  const std::string level = *AddLevel(stranger).levelid;
  // Each form has one fault, in turn: unknown reason, unknown kind, unknown player, unknown level,
  // the child's own name, unknown reporter, no reason.
  const Fields bad[] = {
      {{"id", child}, {"kind", "name"}, {"target", strangerPub}, {"reason", "because"}},
      {{"id", child}, {"kind", "face"}, {"target", strangerPub}, {"reason", "rude"}},
      {{"id", child}, {"kind", "name"}, {"target", "NOSUCHID"}, {"reason", "rude"}},
      {{"id", child}, {"kind", "level"}, {"target", "NOSUCHLEVEL"}, {"reason", "rude"}},
      {{"id", child}, {"kind", "name"}, {"target", childPub}, {"reason", "rude"}},
      {{"id", "NOSUCHID"}, {"kind", "level"}, {"target", level}, {"reason", "rude"}},
      {{"id", child}, {"kind", "level"}, {"target", level}},
  };
  // The failure text takes kind and target by position, so each form must keep them as its second
  // and third fields.
  for (const auto& f : bad) EXPECT_EQ(Post("/report", f).status, 400) << f[1].second << " " << f[2].second;
  // One child sends all five reasons for one level, so this also shows that a repeated report is
  // answered "OK" and not refused.
  for (const char* reason : {"rude", "contact", "mean", "scary", "other"})
    EXPECT_EQ(ReportOf(child, "level", level, reason).body, "OK") << reason;
}

TEST_F(ReportsTest, ThreeDifferentReportersHideALevelFromEveryList) {
  const std::string level = *AddLevel(stranger, "Snappy sums").levelid;
  const std::string other = *AddLevel(stranger, "Fine sums").levelid;
  const std::string third = NewPlayer("BEN"), fourth = NewPlayer("CAT");
  // BEN follows the maker so that the level could reach his feed; without this the feed check at
  // the end would prove nothing.
  ASSERT_EQ(Follow(third, strangerPub).body, "OK");
  // One child reporting again and again counts once.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReportOf(child, "level", level).body, "OK");
  EXPECT_EQ(ReportOf(third, "level", level).body, "OK");
  // Five reports have come but from only two players, ANNA and BEN, so both levels still stand in
  // all three lists: 2 x 3 = 6.
  EXPECT_EQ(ListedLevels().size(), 6u);
  EXPECT_EQ(Post("/level", {{"id", level}}).status, 200);

  // CAT is the third different reporter, and this one report tips the level over.
  EXPECT_EQ(ReportOf(fourth, "level", level).body, "OK");
  EXPECT_EQ(ListedLevels(), (std::vector<std::string>{other + "/timestamp", other + "/playcount",
                                                      other + "/likescount"}));
  EXPECT_EQ(Post("/level", {{"id", level}}).status, 400);
  const auto profile = Read<Friend>(Post("/getfriend", {{"id", strangerPub}}));
  ASSERT_EQ(profile.levels.size(), 1u);
  EXPECT_EQ(profile.levels[0].levelid, other);
  // The maker's own profile loses the level too, not just the views that others get.
  const auto own = Read<Profile>(Post("/user", {{"id", stranger}}));
  EXPECT_EQ(own.levels.size(), 1u);
  for (const auto& item : Read<Feed>(Post("/newsfeed", {{"id", third}})).news) EXPECT_NE(item.id, level);
}

TEST_F(ReportsTest, ThreeReportsOfANameGiveTheSafeNameAndTheReportedNeverLearnWho) {
  const std::string third = NewPlayer("BEN"), fourth = NewPlayer("CAT");
  const std::string benPub = PublicId(third);
  // The level carries its maker's name, which lets the test check further down that the new name
  // reaches levels made before the change.
  AddLevel(stranger, "Evil race");
  for (const auto& by : {child, third}) EXPECT_EQ(ReportOf(by, "name", strangerPub, "rude").body, "OK");
  // Two reporters are not enough: the name still stands.
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", stranger}})).name, "EVILRAPTOR");
  EXPECT_EQ(ReportOf(fourth, "name", strangerPub, "rude").body, "OK");

  // The first sign-in after the rename, kept whole because only this reply carries "renamed".
  // `PublicId` posts to "/user" as well, so calling it for the stranger between the third report
  // and here would use the notice up.
  const Reply signIn = Post("/user", {{"id", stranger}});
  const json first = json::parse(signIn.body);
  EXPECT_EQ(first["name"], "RAPTOR");
  EXPECT_EQ(first["renamed"], true);
  EXPECT_FALSE(json::parse(Post("/user", {{"id", stranger}}).body).contains("renamed")) << "said once";
  EXPECT_EQ(Read<Friend>(Post("/getfriend", {{"id", strangerPub}})).levels.at(0).playername, "RAPTOR");
  // Nothing the reported player can read names a reporter.
  for (const Reply& r : {signIn, Post("/followedby", {{"id", stranger}}), Post("/newsfeed", {{"id", stranger}})})
    for (const auto& who : {child, third, fourth, childPub, benPub, std::string("ANNARAPTOR"), std::string("BENRAPTOR")})
      EXPECT_EQ(r.body.find(who), std::string::npos) << who << " in " << r.body;
}

TEST_F(ReportsTest, TheOperatorListsReportsHidesLevelsAndRenamesPlayers) {
  const std::string level = *AddLevel(stranger, "Snappy sums").levelid;
  // One report of each kind stays below the three that act by themselves, so whatever changes
  // below is the operator's doing.
  ASSERT_EQ(ReportOf(child, "level", level, "contact").body, "OK");
  ASSERT_EQ(ReportOf(child, "name", strangerPub, "rude").body, "OK");
  const std::string db = "--db " + db_;

  const Ran listed = RunServer(db + " --reports");
  ASSERT_EQ(listed.status, 0) << listed.out;
  EXPECT_NE(listed.out.find(level), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("Snappy sums"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find(strangerPub), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("EVILRAPTOR"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("contact"), std::string::npos) << listed.out;
  // `child` is the secret code, which is all that is needed to act as that player.
  EXPECT_EQ(listed.out.find(child), std::string::npos) << "a reporter's code is never shown";

  // On the running server, as a grown-up would.
  const Ran hidden = RunServer(db + " --hide-level " + level);
  EXPECT_EQ(hidden.status, 0) << hidden.out;
  EXPECT_TRUE(Read<Levels>(Post("/levels", {{"page", "0"}, {"sortby", "timestamp"}})).levels.empty());
  // An unknown level must end in exit status 1, so that a mistyped id does not look like success.
  EXPECT_EQ(RunServer(db + " --hide-level NOSUCHLEVEL").status, 1);

  const Ran renamed = RunServer(db + " --rename-player " + strangerPub);
  EXPECT_EQ(renamed.status, 0) << renamed.out;
  EXPECT_NE(renamed.out.find("RAPTOR"), std::string::npos) << renamed.out;
  EXPECT_EQ(RunServer(db + " --rename-player NOSUCHID").status, 1);
  // Must be the first "/user" for the stranger since the rename, as "renamed" is told once. An
  // operator's rename is announced just like one that reports brought about.
  const json signIn = json::parse(Post("/user", {{"id", stranger}}).body);
  EXPECT_EQ(signIn["name"], "RAPTOR");
  EXPECT_EQ(signIn["renamed"], true);

  // Both were acted on: nothing is open any more.
  const Ran after = RunServer(db + " --reports");
  EXPECT_EQ(after.status, 0);
  EXPECT_NE(after.out.find("No open reports"), std::string::npos) << after.out;
}

// A deleted player's blocks go with them; the one who blocked is untouched.
TEST_F(FollowersTest, DeletingABlockedPlayerLeavesTheBlockListClean) {
  ASSERT_EQ(Post("/block", {{"id", child}, {"playerid", strangerPub}}).body, "OK");
  // The uuid is the one `NewPlayer` uses by default, so the request comes from the device the
  // stranger was made on.
  ASSERT_EQ(Post("/deleteplayer", {{"id", stranger}, {"uuid", "11111111-1111-4111-8111-111111111111"}}).body, "OK");
  EXPECT_EQ(json::parse(Post("/blocked", {{"id", child}}).body)["blocked"].size(), 0u);
}

}  // namespace
}  // namespace brontix::test
