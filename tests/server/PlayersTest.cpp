// Players and their links to devices: "/new", "/users", "/user", "/remove",
// "/allocate", "/setschool".
#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using PlayersTest = ServerTest;

// The values expected below are what the NewPlayer helper sends when only the typed name is given,
// among them this device id, AA5500 and GB. Changing the helper's defaults breaks this test and
// the others here that look up the same device.
TEST_F(PlayersTest, NewPlayerGetsAnIdAndIsLinkedToTheDevice) {
  const std::string id = NewPlayer("ALEX");
  ASSERT_EQ(id.size(), 8u);
  EXPECT_EQ(id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);

  const auto users = Read<Users>(Post("/users", {{"uuid", "11111111-1111-4111-8111-111111111111"}}));
  // ASSERT rather than EXPECT, because users[0] below must not index an empty list.
  ASSERT_EQ(users.users.size(), 1u);
  EXPECT_EQ(users.users[0].id, id);
  EXPECT_EQ(users.users[0].name, "ALEXRAPTOR");

  const auto p = Read<Profile>(Post("/user", {{"id", id}}));
  EXPECT_EQ(p.name, "ALEXRAPTOR");
  EXPECT_EQ(p.dinocolor, "AA5500");
  EXPECT_EQ(p.age, 1);
  EXPECT_EQ(p.score, 0);
  EXPECT_EQ(p.rpglevel, 1);
  EXPECT_EQ(p.countrycode, "GB");
  EXPECT_FALSE(p.school.has_value());  // never asked yet
  EXPECT_TRUE(p.friends.empty());
  EXPECT_TRUE(p.levels.empty());
}

TEST_F(PlayersTest, BlockedTypedNameIsRefusedWithSwearAndNothingIsMade) {
  // Besides the plain words, "bigShitty" checks that a blocked word is found in mixed case and
  // inside a longer one.
  for (const char* typed : {"SHIT", "bigShitty", "FUCK"}) {
    const Reply r = Post("/new", {{"uuid", "11111111-1111-4111-8111-111111111111"}, {"name", std::string(typed) + "CERATOPS"}, {"age", "0"}, {"dinotype", "1"},
                                  {"dinocolor", "FFFFFF"}, {"countrycode", "GB"}, {"country", "UK"},
                                  {"test", typed}});
    // A blocked name is not an HTTP error: the status stays 200 and only the body tells the client
    // that no player was made.
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "SWEAR") << typed;
  }
  // All three attempts named this device, so an empty list shows that none of them left a link
  // behind.
  EXPECT_TRUE(Read<Users>(Post("/users", {{"uuid", "11111111-1111-4111-8111-111111111111"}})).users.empty());
}

TEST_F(PlayersTest, InjectionTextIsStoredAndShownAsTyped) {
  // A name cannot hold SQL any more; the device id and a level name still hold quotes and dashes.
  const std::string evil = "Robert'); DROP TABLE players;--";
  // Refused by status, unlike a blocked word, which gets 200 and SWEAR.
  EXPECT_EQ(Post("/new", {{"uuid", "11111111-1111-4111-8111-111111111111"}, {"name", evil + "RAPTOR"}, {"age", "1"},
                          {"dinotype", "2"}, {"dinocolor", "AA5500"}, {"countrycode", "GB"}, {"country", "UK"},
                          {"test", evil}})
                .status,
            400);
  const std::string id = NewPlayer("ROBERT");
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", id}})).name, "ROBERTRAPTOR");
  // A device id is a UUID: anything else is refused before it reaches the database.
  EXPECT_EQ(Post("/users", {{"uuid", "dev'; --"}}).status, 400);
  const auto users = Read<Users>(Post("/users", {{"uuid", "11111111-1111-4111-8111-111111111111"}}));
  // Exactly one: the refused name above linked nothing to this device.
  ASSERT_EQ(users.users.size(), 1u);
  EXPECT_EQ(users.users[0].name, "ROBERTRAPTOR");
  // If this were pasted into a statement, its quote would end the string and its dashes would
  // comment out the rest. It must come back unchanged both from AddLevel and from the later
  // /levels listing.
  const std::string evilLevel = "x' OR 'a'-'a DROP levels--";
  EXPECT_EQ(AddLevel(id, evilLevel).levelname, evilLevel);
  const auto levels = Read<Levels>(Post("/levels", {{"page", "0"}, {"sortby", "timestamp"}}));
  ASSERT_EQ(levels.levels.size(), 1u);
  EXPECT_EQ(levels.levels[0].levelname, evilLevel);
}

TEST_F(PlayersTest, RemoveUnlinksButNeverDeletesAndAllocateLinksAgain) {
  // Two players share the device, so that removing one link can be seen to leave the other.
  const std::string a = NewPlayer("ANNA");
  const std::string b = NewPlayer("BEN");
  EXPECT_EQ(Read<Users>(Post("/users", {{"uuid", "11111111-1111-4111-8111-111111111111"}})).users.size(), 2u);

  EXPECT_EQ(Post("/remove", {{"uuid", "11111111-1111-4111-8111-111111111111"}, {"id", a}}).status, 200);
  const auto left = Read<Users>(Post("/users", {{"uuid", "11111111-1111-4111-8111-111111111111"}}));
  ASSERT_EQ(left.users.size(), 1u);
  EXPECT_EQ(left.users[0].id, b);
  // The profile is read by player id, so it still answers once the device link is gone.
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", a}})).name, "ANNARAPTOR");

  // An unknown player is told apart by the body "Error", which is why the next call checks its
  // body as well as its status.
  EXPECT_EQ(Post("/allocate", {{"uuid", "7ab1e700-0000-4000-8000-000000000000"}, {"id", "NOSUCHID"}}).body, "Error");
  const Reply linked = Post("/allocate", {{"uuid", "7ab1e700-0000-4000-8000-000000000000"}, {"id", a}});
  EXPECT_EQ(linked.status, 200);
  EXPECT_NE(linked.body, "Error");
  // Linking twice keeps one link.
  Post("/allocate", {{"uuid", "7ab1e700-0000-4000-8000-000000000000"}, {"id", a}});
  const auto tablet = Read<Users>(Post("/users", {{"uuid", "7ab1e700-0000-4000-8000-000000000000"}}));
  ASSERT_EQ(tablet.users.size(), 1u);
  EXPECT_EQ(tablet.users[0].id, a);
}

TEST_F(PlayersTest, SchoolIsKept) {
  const std::string id = NewPlayer("ANNA");
  EXPECT_EQ(Post("/setschool", {{"id", id}, {"school", "DECLINED"}}).status, 200);
  // The school is optional and a player never asked has none, so this comparison also fails if
  // nothing was stored. DECLINED is kept as an answer like any other.
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", id}})).school, "DECLINED");
}

}  // namespace
}  // namespace brontix::test
