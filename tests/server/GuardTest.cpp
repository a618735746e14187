// The key, bad input, the body cap, settings and the process's own life.
#include <signal.h>

#include <fstream>
#include <map>
#include <optional>

#include "server/PgConnection.h"
#include "server/SqliteConnection.h"
#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using GuardTest = ServerTest;

// Replies with a meaning of their own, which an error message must not be mistaken for. The whole
// body is compared, so a message that merely contains one of these words is allowed.
bool IsReplyWord(const std::string& body) {
  return body == "SWEAR" || body == "Error" || body == "FAILURE" || body == "Missing";
}

// Everything a bad request could have touched, as the game would read it.
struct World {
  // The level id is filled in after construction, because adding a level needs the first player's
  // id.
  std::string a, b, level;
  // Joins the bodies of eight read requests into one string, so two snapshots are equal only if
  // every one of those replies is. Take both with the same ids and a working key.
  std::string Snapshot(const Api& api) const {
    std::string s;
    // The /users entry asks for the same device that the /new forms in these tests name, so a
    // player created by a refused request would show up here.
    for (const auto& [path, fields] : std::vector<std::pair<std::string, Fields>>{
             {"/users", {{"uuid", "11111111-1111-4111-8111-111111111111"}}},
             {"/user", {{"id", a}}},
             {"/user", {{"id", b}}},
             {"/stats", {{"id", a}}},
             {"/level", {{"id", level}}},
             {"/levels", {{"page", "0"}, {"sortby", "timestamp"}}},
             {"/newsfeed", {{"id", b}}},
             {"/globalleaderboard", {}}})
      s += path + ": " + api.Post(path, fields).body + "\n";
    return s;
  }
};

TEST_F(GuardTest, WrongOrMissingKeyIsForbiddenAndChangesNothing) {
  // The players and the level are real, so the forms below are sound in all but their key and a
  // 403 can only come from that.
  World w{NewPlayer("ANNA"), NewPlayer("BEN"), ""};
  w.level = *AddLevel(w.a).levelid;
  const std::string before = w.Snapshot(*api_);
  const Fields newPlayer = {{"uuid", "11111111-1111-4111-8111-111111111111"}, {"name", "EVERAPTOR"}, {"age", "1"}, {"dinotype", "0"},
                            {"dinocolor", "AA5500"}, {"countrycode", "GB"}, {"country", "UK"}, {"test", "EVE"}};
  // The scores are high enough to show in the snapshot if the save were taken.
  const Fields save = SaveForm(w.a, 999, w.level, 999, "5", {});
  // Besides a missing key, the near misses are the right one in lower case, cut short and with a
  // letter added, and another of the same length. Comparing only a prefix, or ignoring case, would
  // let one through.
  const std::optional<std::string> keys[] = {std::nullopt, "", "brontixdev", "BRONTIX", "BRONTIXDEVX", "XXXXXXXXXX"};
  for (const auto& key : keys) {
    for (const auto& [path, fields] : {std::pair{"/new", newPlayer}, std::pair{"/save", save},
                                       std::pair{"/like", Fields{{"levelid", w.level}, {"playerid", w.b}}},
                                       std::pair{"/globalleaderboard", Fields{}}}) {
      // The key is put in by hand and sent with PostRaw, so that nothing adds the right one. With
      // no value the field is left out altogether.
      Fields all;
      if (key) all.emplace_back("apikey", *key);
      all.insert(all.end(), fields.begin(), fields.end());
      EXPECT_EQ(api_->PostRaw(path, Api::Encode(all)).status, 403) << path << " key " << key.value_or("(none)");
    }
  }
  EXPECT_EQ(w.Snapshot(*api_), before);
}

// One row changes a single field of the sound form for its path, so the refusal can be put down to
// that field.
struct BadCase {
  const char* path;
  const char* field;
  std::optional<std::string> value;  // nothing: the field is left out
};

TEST_F(GuardTest, BadInputIsA400WithAShortMessageAndChangesNothing) {
  World w{NewPlayer("ANNA"), NewPlayer("BEN"), ""};
  w.level = *AddLevel(w.a).levelid;
  const std::string pubA = PublicId(w.a), pubB = PublicId(w.b);
  // Ben must already follow Anna, or the sound /removefriend form would have nothing to remove
  // when it is sent at the end.
  Post("/addfriend", {{"id", w.b}, {"friendid", pubA}});
  Save(w.a, 100, w.level, 50);
  const std::string before = w.Snapshot(*api_);

  // One form per path that the server accepts as it stands. A path used in the table of bad cases
  // needs an entry here, since the lookup throws on an unknown one.
  const std::map<std::string, Fields> valid = {
      {"/new", {{"uuid", "11111111-1111-4111-8111-111111111111"}, {"name", "EVERAPTOR"}, {"age", "1"}, {"dinotype", "0"}, {"dinocolor", "AA5500"},
                {"countrycode", "GB"}, {"country", "UK"}, {"test", "EVE"}}},
      {"/users", {{"uuid", "11111111-1111-4111-8111-111111111111"}}},
      {"/user", {{"id", w.a}}},
      {"/setschool", {{"id", w.a}, {"school", "Abbey Grange Church of England Academy"}}},
      {"/addlevel", {{"id", w.a}, {"timestables", "3,7"}, {"problemtime", "10"}, {"problemtypes", "1"},
                     {"lives", "3"}, {"levelname", "New"}, {"leveldescription", "d"}, {"theme", "0"}, {"calc", "0"},
                     {"keys", "0"}, {"playername", "A"}, {"timestamp", "1"}}},
      {"/levels", {{"page", "0"}, {"sortby", "playcount"}}},
      {"/level", {{"id", w.level}}},
      {"/like", {{"levelid", w.level}, {"playerid", w.b}}},
      {"/save", SaveForm(w.a, 500, w.level, 400, "3.5", {})},
      {"/stats", {{"id", w.a}}},
      {"/addfriend", {{"id", w.a}, {"friendid", pubB}}},
      {"/removefriend", {{"id", w.b}, {"friendid", pubA}}},
      {"/getfriend", {{"id", pubA}}},
      {"/friendsleaderboard", {{"id", w.a}}},
      {"/followedby", {{"id", w.a}}},
      {"/newsfeed", {{"id", w.a}}},
  };
  // A grid row holds twelve numbers. The table tries eleven for corrects0 and, by adding one to
  // this string, thirteen for incorrects5.
  const std::string twelve = "1,1,1,1,1,1,1,1,1,1,1,1";
  // Several values are ones a lenient parser would take: nan, inf, 0x10 and 1e9 are all valid to
  // strtod, and 3000000000 overflows a signed 32-bit integer. The byte ff cannot occur in UTF-8.
  // Public and secret ids are swapped to show that neither works in place of the other, and
  // friendid with Anna's own public id is her trying to follow herself.
  const BadCase cases[] = {
      {"/new", "uuid", std::nullopt},
      {"/new", "age", "abc"},
      {"/new", "age", "-1"},
      {"/new", "age", "1.5"},
      {"/new", "age", "99999999999"},
      {"/new", "dinotype", ""},
      {"/new", "dinocolor", "GG0000"},
      {"/new", "dinocolor", "#AA550"},
      {"/new", "test", ""},
      {"/new", "test", std::nullopt},
      {"/new", "name", "BAD\xff"},
      {"/users", "uuid", std::nullopt},
      {"/user", "id", "NOSUCHID"},
      {"/setschool", "id", "NOSUCHID"},
      {"/setschool", "school", std::nullopt},
      {"/addlevel", "id", "NOSUCHID"},
      {"/addlevel", "id", "XAWLNJIT"},
      {"/addlevel", "timestables", ""},
      {"/addlevel", "timestables", "0"},
      {"/addlevel", "timestables", "13"},
      {"/addlevel", "timestables", "3,,7"},
      {"/addlevel", "timestables", "3, 7"},
      {"/addlevel", "problemtypes", "0"},
      {"/addlevel", "problemtypes", "5"},
      {"/addlevel", "lives", "0"},
      {"/addlevel", "problemtime", "0"},
      {"/addlevel", "theme", "-1"},
      {"/addlevel", "calc", "x"},
      {"/addlevel", "keys", "-2"},
      {"/addlevel", "levelname", ""},
      {"/addlevel", "timestamp", "soon"},
      {"/addlevel", "leveldescription", std::nullopt},
      {"/levels", "sortby", "name"},
      {"/levels", "sortby", "PLAYCOUNT"},
      {"/levels", "sortby", "playcount; DROP TABLE levels"},
      {"/levels", "page", "-1"},
      {"/levels", "page", "x"},
      {"/levels", "page", std::nullopt},
      {"/level", "id", "NOSUCHID"},
      {"/like", "levelid", "NOSUCHID"},
      {"/like", "playerid", "NOSUCHID"},
      {"/save", "id", "NOSUCHID"},
      {"/save", "score", "12x"},
      {"/save", "score", "3000000000"},
      {"/save", "levelscore", std::nullopt},
      {"/save", "playtime", "nan"},
      {"/save", "playtime", "inf"},
      {"/save", "playtime", "-1"},
      {"/save", "playtime", "1e9"},
      {"/save", "playtime", "0x10"},
      {"/save", "timestamp", "-5"},
      {"/save", "corrects0", "1,1,1,1,1,1,1,1,1,1,1"},
      {"/save", "incorrects5", twelve + ",1"},
      {"/save", "correcttimes11", "1,1,1,1,1,1,1,1,1,1,1,-1"},
      {"/save", "corrects3", "a,1,1,1,1,1,1,1,1,1,1,1"},
      {"/save", "correcttimes11", std::nullopt},
      {"/stats", "id", "NOSUCHID"},
      {"/addfriend", "friendid", "NOSUCHID"},
      {"/addfriend", "friendid", pubA},
      // Each kind of id only where it belongs.
      {"/addfriend", "friendid", w.b},
      {"/addfriend", "id", pubA},
      {"/removefriend", "friendid", w.a},
      {"/getfriend", "id", w.a},
      {"/user", "id", pubA},
      {"/save", "id", pubA},
      {"/like", "playerid", pubB},
      {"/setschool", "id", pubA},
      {"/newsfeed", "id", pubA},
      // Schools only from the list.
      {"/setschool", "school", "Hill School"},
      {"/setschool", "school", "declined"},
      // Levels only as the editor makes them.
      {"/addlevel", "lives", "100000"},
      {"/addlevel", "lives", "4"},
      {"/addlevel", "problemtime", "7"},
      {"/addlevel", "problemtypes", "9"},
      {"/addlevel", "theme", "6"},
      {"/addlevel", "calc", "4"},
      {"/addlevel", "keys", "4"},
      {"/addlevel", "timestables", "3,3"},
      {"/addlevel", "levelname", std::string(31, 'a')},
      {"/addlevel", "leveldescription", std::string(121, 'a')},
      // Scores only as the answers earn them.
      {"/save", "levelscore", "-1"},
      {"/save", "levelscore", "2001"},
      {"/new", "name", std::string(41, 'A')},
      {"/removefriend", "id", "NOSUCHID"},
      {"/friendsleaderboard", "id", "NOSUCHID"},
      {"/followedby", "id", std::nullopt},
      {"/newsfeed", "id", "NOSUCHID"},
  };
  for (const auto& c : cases) {
    Fields fields;
    bool found = false;
    // Rebuilds the form in its original order, replacing or dropping just the named field.
    for (const auto& [k, v] : valid.at(c.path)) {
      if (k == c.field) {
        found = true;
        if (c.value) fields.emplace_back(k, *c.value);
      } else {
        fields.emplace_back(k, v);
      }
    }
    // A mistyped field name would otherwise send the sound form unchanged, which would alter the
    // data and upset the snapshot for reasons hard to trace.
    ASSERT_TRUE(found) << c.path << " " << c.field;
    const Reply r = Post(c.path, fields);
    const std::string what = std::string(c.path) + " " + c.field + "=" + c.value.value_or("(none)");
    EXPECT_EQ(r.status, 400) << what << ": " << r.body;
    EXPECT_FALSE(r.body.empty()) << what;
    // Holds the message to something short, so a long dump of the input or of an internal error
    // would fail here.
    EXPECT_LT(r.body.size(), 100u) << what;
    EXPECT_FALSE(IsReplyWord(r.body)) << what;
  }
  // This must come before the sound forms are sent, since those do change the data.
  EXPECT_EQ(w.Snapshot(*api_), before);
  // The valid forms themselves do go through, so the table tests what it claims.
  for (const auto& [path, fields] : valid) EXPECT_EQ(Post(path, fields).status, 200) << path;
}

TEST_F(GuardTest, OversizedBodyIsRefusedUnread) {
  const std::string big(9000, 'A');
  const Reply r = Post("/new", {{"uuid", "11111111-1111-4111-8111-111111111111"}, {"name", big}, {"age", "1"}, {"dinotype", "0"},
                                {"dinocolor", "AA5500"}, {"countrycode", "GB"}, {"country", "UK"}, {"test", "EVE"}});
  EXPECT_EQ(r.status, 400);
  EXPECT_FALSE(IsReplyWord(r.body));
  // No player is made in this test, so the device's list is empty unless the oversized form got
  // through.
  EXPECT_TRUE(Read<Users>(Post("/users", {{"uuid", "11111111-1111-4111-8111-111111111111"}})).users.empty());
}

TEST_F(GuardTest, GeolocationStandInAnswersTheDefaultCountry) {
  const Reply r = api_->Get("/json/?fields=countryCode,country");
  EXPECT_EQ(r.status, 200);
  const auto geo = Read<GeoData>(r);
  // The fixture's server runs with its default country; the settings test below shows a file
  // changing it.
  EXPECT_EQ(geo.countryCode, "GB");
  EXPECT_EQ(geo.country, "United Kingdom");
}

TEST_F(GuardTest, SigtermStopsCleanlyAndTheDataStays) {
  const std::string id = NewPlayer("ANNA");
  // Stop returns the exit status, and 0 means the server ended in its own way and was not killed
  // by the signal.
  EXPECT_EQ(Stop(SIGTERM), 0);
  Start();
  // Start opens the same database again, so the player can only come from what the first run
  // stored. NewPlayer adds RAPTOR to the name it is given.
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", id}})).name, "ANNARAPTOR");
}

// A stop that arrives before the accept loop has begun used to be lost: the server ran on.
TEST_F(GuardTest, SigtermRightAfterStartUpStillStops) {
  // Whether the signal lands before the accept loop depends on timing, so one round proves little.
  // All rounds share one database file, and from the second on the server opens an existing one.
  for (int i = 0; i < 20; ++i) {
    ServerProcess quick({dir_.File("quick.db"), {}, {}});
    ASSERT_TRUE(quick.Started());
    ASSERT_EQ(quick.Stop(SIGTERM), 0) << "round " << i;
  }
}

TEST_F(GuardTest, NewerSchemaIsRefusedAtStart) {
  // The fixture's server has to be down before the version is changed beneath it, and its database
  // is the one reopened below.
  EXPECT_EQ(Stop(SIGTERM), 0);
  // Postgres keeps the schema version in a table, SQLite in its user_version field. The braces
  // close the connection before the next server starts. The 99 must stay above the server's real
  // schema version, or nothing would be refused.
  if (OnPostgres()) {
    server::PgConnection c(db_);
    c.Exec("UPDATE brontix_schema SET version = 99");
  } else {
    server::SqliteConnection c(db_);
    c.Exec("PRAGMA user_version = 99");
  }
  ServerProcess refused({db_, {}, {}});
  EXPECT_FALSE(refused.Started());
  // The status is 1 even though SIGTERM is asked for, because the process gave up by itself at
  // start; a server stopped while running gives 0.
  EXPECT_EQ(refused.Stop(SIGTERM), 1);
}

// Two servers sharing a port would split the players between two databases.
TEST_F(GuardTest, SecondServerOnTheSamePortIsRefused) {
  // It gets a database of its own, so the port is the only thing the two servers share and the
  // only ground for refusal.
  ServerProcess second({dir_.File("other.db"), {"--port", std::to_string(server_->Port())}, {}});
  EXPECT_FALSE(second.Started());
  EXPECT_EQ(second.Stop(SIGTERM), 1);
}

// Flags win over the environment, which wins over the file; the key is never printed.
TEST(ServerSettings, KeyAndCountryComeFromFlagEnvironmentOrFile) {
  // This test does without the fixture, since each case needs a server started with its own flags
  // and environment.
  TempDir dir;
  {
    // The inner block closes the stream, so the file is fully written before a server reads it.
    std::ofstream f(dir.File("server.conf"));
    f << "# school server\napi-key = FILEKEY123\ncountry-code = FR\ncountry = France\n";
  }
  // The last member is the key that must be accepted, given these flags and this environment.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string works;
  } cases[] = {
      {{"--settings", dir.File("server.conf")}, {}, "FILEKEY123"},
      {{"--settings", dir.File("server.conf")}, {{"BRONTIX_API_KEY", "ENVKEY1234"}}, "ENVKEY1234"},
      {{"--api-key", "FLAGKEY123"}, {{"BRONTIX_API_KEY", "ENVKEY1234"}}, "FLAGKEY123"},
      {{}, {{"BRONTIX_SERVER_SETTINGS", dir.File("server.conf")}}, "FILEKEY123"},
      {{}, {}, kKey},
  };
  for (const auto& c : cases) {
    // The server is stopped and replaced on each pass, so no setting carries over from one case to
    // the next.
    ServerProcess s({dir.File("s.db"), c.args, c.env});
    ASSERT_TRUE(s.Started());
    EXPECT_EQ(s.FirstLine().find(c.works), std::string::npos) << s.FirstLine();
    // All four keys are tried in every case and just one may work: a stronger source replaces the
    // weaker one's key and does not add a second.
    for (const std::string& key : {std::string(kKey), std::string("FILEKEY123"), std::string("ENVKEY1234"),
                                  std::string("FLAGKEY123")}) {
      const Reply r = Api(s.Port(), key).Post("/globalleaderboard", {});
      EXPECT_EQ(r.status, key == c.works ? 200 : 403) << key << " with " << c.works;
    }
    const auto geo = Read<GeoData>(Api(s.Port(), "").Get("/json/?fields=countryCode,country"));
    // The second case takes its key from the environment but still names the file, so its country
    // is France: settings are overridden one at a time, not as a set. The flag case names no file
    // and keeps GB.
    const bool fromFile = c.works == "FILEKEY123" || c.works == "ENVKEY1234";
    EXPECT_EQ(geo.countryCode, fromFile ? "FR" : "GB");
  }
}

}  // namespace
}  // namespace brontix::test
