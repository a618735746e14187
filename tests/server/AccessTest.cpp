// What a stranger can reach: secret codes stay with their own player, public ids
// act as nobody, guessing is throttled, and a player can be deleted for good.
#include <signal.h>

#include <nlohmann/json.hpp>
#include <set>

#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using AccessTest = ServerTest;

// Anna has made a level that Ben liked and holds its top score; Ben follows
// Anna and Anna follows Ben; Anna has a school.
struct Pair {
  // anna and ben are secret codes, which the routes accept as the acting player; the two public
  // ids only name a player to others. level is the first of Anna's two levels.
  std::string anna, ben, annaPublic, benPublic, level;
};

class Stranger : public ServerTest {
 protected:
  Pair Make() {
    Pair p;
    p.anna = NewPlayer("ANNA", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa");
    p.ben = NewPlayer("BEN", "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb");
    p.annaPublic = PublicId(p.anna);
    p.benPublic = PublicId(p.ben);
    p.level = *AddLevel(p.anna, "Anna Adds").levelid;
    EXPECT_EQ(Post("/setschool", {{"id", p.anna}, {"school", "Abbey Grange Church of England Academy"}}).status, 200);
    EXPECT_EQ(Post("/addfriend", {{"id", p.ben}, {"friendid", p.annaPublic}}).status, 200);
    EXPECT_EQ(Post("/addfriend", {{"id", p.anna}, {"friendid", p.benPublic}}).status, 200);
    EXPECT_EQ(Post("/like", {{"levelid", p.level}, {"playerid", p.ben}}).status, 200);
    EXPECT_EQ(Post("/like", {{"levelid", p.level}, {"playerid", p.anna}}).status, 200);
    Save(p.anna, 0, p.level, 150);
    Save(p.anna, 0, "OFFICIAL1", 900);
    AddLevel(p.anna, "Second Go");
    return p;
  }

  // Every reply Ben can fetch about the world, with every id he is shown.
  std::vector<std::string> WhatBenSees(const Pair& p, bool annaIsThere = true) {
    // Ten bodies with Anna there, eight without: once she is deleted, her public profile and her
    // level answer 400, which would fail the status check in get.
    std::vector<std::string> bodies;
    auto get = [&](const char* path, const Fields& f) {
      const Reply r = Post(path, f);
      EXPECT_EQ(r.status, 200) << path << ": " << r.body;
      bodies.push_back(r.body);
    };
    get("/globalleaderboard", {});
    get("/friendsleaderboard", {{"id", p.ben}});
    get("/followedby", {{"id", p.ben}});
    get("/newsfeed", {{"id", p.ben}});
    get("/user", {{"id", p.ben}});
    if (annaIsThere) {
      get("/getfriend", {{"id", p.annaPublic}});
      get("/level", {{"id", p.level}});
    }
    for (const char* sort : {"playcount", "likescount", "timestamp"})
      get("/levels", {{"page", "0"}, {"sortby", sort}});
    return bodies;
  }
};

TEST_F(Stranger, NoReplyAnotherPlayerFetchesHoldsTheSecretCodeAgeOrSchool) {
  const Pair p = Make();
  for (const std::string& body : WhatBenSees(p)) {
    EXPECT_EQ(body.find(p.anna), std::string::npos) << body;
    EXPECT_EQ(body.find("aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"), std::string::npos) << body;
    EXPECT_EQ(body.find("Abbey Grange"), std::string::npos) << body;
  }
  // The public profile leaves age and school out altogether.
  const auto profile = nlohmann::json::parse(Post("/getfriend", {{"id", p.annaPublic}}).body);
  EXPECT_FALSE(profile.contains("age"));
  EXPECT_FALSE(profile.contains("school"));
  EXPECT_EQ(profile.at("id"), p.annaPublic);
  // Anna's public id is where her code was.
  const auto level = Read<Level>(Post("/level", {{"id", p.level}, {"likespage", "0"}}));
  EXPECT_EQ(level.userid, p.annaPublic);
  EXPECT_EQ(level.topscore.id, p.annaPublic);
  EXPECT_EQ(level.likeslist, (std::vector<std::string>{p.benPublic, p.annaPublic}));
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", p.ben}})).friends, std::vector<std::string>{p.annaPublic});
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", p.ben}})).followedby, std::vector<std::string>{p.annaPublic});
  // Her own profile says which id is hers, so the game can find her in lists.
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", p.anna}})).publicid, p.annaPublic);
}

TEST_F(Stranger, NoIdBenIsShownLinksAnnasDinosaurOrActsAsHer) {
  const Pair p = Make();
  std::set<std::string> shown;
  for (const std::string& body : WhatBenSees(p))
    for (size_t at = 0; (at = body.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", at)) != std::string::npos;) {
      const size_t end = body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", at);
      if (end - at == 8) shown.insert(body.substr(at, 8));
      at = end;
    }
  ASSERT_TRUE(shown.count(p.annaPublic));
  // Every id tried on every route is many guesses: the throttle has its own tests.
  Stop(SIGTERM);
  StartWith({"--guess-limit", "0"});
  const Profile before = Read<Profile>(Post("/user", {{"id", p.anna}}));
  for (const std::string& id : shown) {
    if (id == p.ben) continue;  // his own code, on his own profile
    EXPECT_EQ(Post("/allocate", {{"uuid", "5e5e5e5e-5e5e-4e5e-8e5e-5e5e5e5e5e5e"}, {"id", id}}).body, "Error") << id;
    EXPECT_EQ(Post("/user", {{"id", id}}).status, 400) << id;
    EXPECT_EQ(Post("/save", SaveForm(id, 0, "OFFICIAL1", 500, "5", {})).status, 400) << id;
    EXPECT_EQ(Post("/setschool", {{"id", id}, {"school", "DECLINED"}}).status, 400) << id;
    EXPECT_EQ(Post("/removefriend", {{"id", id}, {"friendid", p.benPublic}}).status, 400) << id;
    EXPECT_EQ(Post("/like", {{"levelid", p.level}, {"playerid", id}}).status, 400) << id;
    // A public id is refused; a word that names nobody is "GONE", which deletes nothing.
    EXPECT_NE(Post("/deleteplayer", {{"uuid", "5e5e5e5e-5e5e-4e5e-8e5e-5e5e5e5e5e5e"}, {"id", id}}).body, "OK") << id;
  }
  EXPECT_TRUE(Read<Users>(Post("/users", {{"uuid", "5e5e5e5e-5e5e-4e5e-8e5e-5e5e5e5e5e5e"}})).users.empty());
  const Profile after = Read<Profile>(Post("/user", {{"id", p.anna}}));
  EXPECT_EQ(after, before);
}

TEST_F(AccessTest, TwentyFailedGuessesAMinuteThenEveryActingRouteAnswers429) {
  const std::string anna = NewPlayer("ANNA");
  for (int i = 0; i < 19; ++i) EXPECT_EQ(Post("/user", {{"id", "NOSUCHID"}}).status, 400);
  // Each kind of failure counts: an unknown id, "Error" from /allocate.
  EXPECT_EQ(Post("/allocate", {{"uuid", "x"}, {"id", "NOSUCHID"}}).body, "Error");
  // The twentieth is spent; from now on even Anna's right code is turned away.
  for (const auto& [path, fields] : std::vector<std::pair<std::string, Fields>>{
           {"/user", {{"id", anna}}},
           {"/allocate", {{"uuid", "x"}, {"id", anna}}},
           {"/addfriendfromcode", {{"id", anna}, {"friendid", "NOSUCHID"}}},
           {"/stats", {{"id", anna}}},
           {"/newsfeed", {{"id", anna}}},
           {"/save", SaveForm(anna, 0, "OFFICIAL1", 10, "5", {})}}) {
    const Reply r = Post(path, fields);
    EXPECT_EQ(r.status, 429) << path;
    EXPECT_FALSE(r.body.empty());
    EXPECT_LT(r.body.size(), 100u);
  }
  // Routes that take no code still answer.
  EXPECT_EQ(Post("/globalleaderboard", {}).status, 200);
  EXPECT_EQ(Post("/levels", {{"page", "0"}, {"sortby", "timestamp"}}).status, 200);
  // Nor does the device list, whose reply holds secret codes.
  EXPECT_EQ(Post("/users", {{"uuid", "11111111-1111-4111-8111-111111111111"}}).status, 429);
}

TEST_F(AccessTest, FollowByCodeMissesCountAsGuesses) {
  const std::string anna = NewPlayer("ANNA");
  Stop(SIGTERM);
  StartWith({"--guess-limit", "3"});
  // The acting id is right and only the friend's code misses, yet each miss counts: three use up
  // the limit of 3, and Anna's own profile is then refused.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Post("/addfriendfromcode", {{"id", anna}, {"friendid", "NOSUCHID"}}).body, "FAILURE");
  EXPECT_EQ(Post("/user", {{"id", anna}}).status, 429);
}

TEST_F(AccessTest, AGuessLimitOfZeroNeverThrottles) {
  Stop(SIGTERM);
  StartWith({"--guess-limit", "0"});
  const std::string anna = NewPlayer("ANNA");
  // Forty misses are twice what the default limit allows. ASSERT stops the loop at the first
  // unexpected answer.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(Post("/user", {{"id", "NOSUCHID"}}).status, 400);
  EXPECT_EQ(Post("/user", {{"id", anna}}).status, 200);
}

TEST_F(Stranger, DeletePlayerRemovesThemFromEveryListAndTakesTheirLevels) {
  const Pair p = Make();
  const std::string cat = NewPlayer("CAT", "cccccccc-cccc-4ccc-8ccc-cccccccccccc");
  Post("/addfriend", {{"id", cat}, {"friendid", p.annaPublic}});
  Save(cat, 0, p.level, 100);  // below Anna's top score
  const std::string second = *Read<Profile>(Post("/user", {{"id", p.anna}})).levels.back().levelid;

  // Only from a device of Anna's.
  EXPECT_EQ(Post("/deleteplayer", {{"uuid", "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb"}, {"id", p.anna}}).status, 400);
  EXPECT_EQ(Post("/deleteplayer", {{"uuid", "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb"}, {"id", p.annaPublic}}).status, 400);
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", p.anna}})).name, "ANNARAPTOR");
  const Reply r = Post("/deleteplayer", {{"uuid", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"}, {"id", p.anna}});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "OK");
  // Asked again, as after a reply lost on its way: done already, and the reply says so.
  const Reply again = Post("/deleteplayer", {{"uuid", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"}, {"id", p.anna}});
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body, "GONE");

  for (const std::string& body : WhatBenSees(p, false)) {
    EXPECT_EQ(body.find(p.annaPublic), std::string::npos) << body;
    EXPECT_EQ(body.find("ANNARAPTOR"), std::string::npos) << body;
    EXPECT_EQ(body.find("Anna Adds"), std::string::npos) << body;
  }
  const Profile ben = Read<Profile>(Post("/user", {{"id", p.ben}}));
  EXPECT_TRUE(ben.friends.empty());
  EXPECT_TRUE(ben.followedby.empty());
  EXPECT_TRUE(Read<Feed>(Post("/newsfeed", {{"id", cat}})).news.empty());
  EXPECT_TRUE(Read<Leaderboard>(Post("/friendsleaderboard", {{"id", cat}})).leaderboard.empty());
  EXPECT_EQ(Post("/level", {{"id", p.level}}).status, 400);
  EXPECT_EQ(Post("/level", {{"id", second}}).status, 400);
  EXPECT_TRUE(Read<Levels>(Post("/levels", {{"page", "0"}, {"sortby", "timestamp"}})).levels.empty());
  EXPECT_EQ(Post("/getfriend", {{"id", p.annaPublic}}).status, 400);
  EXPECT_EQ(Post("/user", {{"id", p.anna}}).status, 400);
  EXPECT_TRUE(Read<Users>(Post("/users", {{"uuid", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"}})).users.empty());
  EXPECT_EQ(Post("/allocate", {{"uuid", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"}, {"id", p.anna}}).body, "Error");
  // Ben and Cat play on.
  EXPECT_EQ(Save(p.ben, 0, "OFFICIAL1", 10).score, 10);
  EXPECT_EQ(Read<Leaderboard>(Post("/globalleaderboard", {})).leaderboard.size(), 2u);
}

TEST_F(Stranger, DeletingALikerTakesTheirLikeAndTopScoreOffOthersLevels) {
  const Pair p = Make();
  const std::string bens = *AddLevel(p.ben, "Bens Best").levelid;
  Post("/like", {{"levelid", bens}, {"playerid", p.anna}});
  Save(p.anna, 0, bens, 300);
  ASSERT_EQ(Read<Level>(Post("/level", {{"id", bens}})).likescount, 1);
  ASSERT_EQ(Post("/deleteplayer", {{"uuid", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"}, {"id", p.anna}}).body, "OK");
  const auto l = Read<Level>(Post("/level", {{"id", bens}}));
  EXPECT_TRUE(l.likeslist.empty());
  EXPECT_EQ(l.likescount, 0);
  EXPECT_FALSE(l.topscore.name.has_value());
  EXPECT_FALSE(l.topscore.id.has_value());
  EXPECT_EQ(l.topscore.score, 0);
}

}  // namespace
}  // namespace brontix::test
