// The server as an operator runs it: older databases, a parent's export and
// deletion, retention, a file it cannot write, HTTPS and what it logs.
#include <cstdlib>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/PgConnection.h"
#include "server/SqliteConnection.h"
#include "tests/server/TeacherFixture.h"

namespace brontix::test {
namespace {

using OperationsTest = TeacherTest;

// Turns a database of this server back into one of the server before public
// ids: the columns, indexes and tables of that step and the later ones are taken out again.
void MakeOld(const std::string& path) {
  // Nor had it the tables check, the fact states, the news index, the device link times or
  // the blocks and reports.
  const std::vector<std::string> steps = {
      "DROP TABLE saveresults", "DROP INDEX devices_by_player", "DROP INDEX news_by_time", "DROP INDEX likes_by_level",
      "DROP TABLE blocks", "DROP TABLE reports", "DROP TABLE hidden_levels", "DROP TABLE renamed",
      "ALTER TABLE devices DROP COLUMN linked", "DROP TABLE checks", "DROP TABLE facts", "DROP TABLE fluency", "DROP TABLE answerbatches",
      "DROP INDEX news_by_level", "DROP INDEX players_by_publicid", "DROP INDEX players_by_seen",
      "DROP INDEX levels_by_topid", "DROP INDEX likes_by_player", "ALTER TABLE players DROP COLUMN publicid",
      "ALTER TABLE players DROP COLUMN seen"};
  if (OnPostgres()) {
    server::PgConnection c(path);
    for (const auto& sql : steps) c.Exec(sql);
    c.Exec("UPDATE brontix_schema SET version = 1");
    return;
  }
  server::SqliteConnection c(path);
  for (const auto& sql : steps) c.Exec(sql);
  c.Exec("PRAGMA user_version = 1");
}

TEST_F(OperationsTest, ADatabaseOfTheServerBeforePublicIdsIsMigratedAndPlaysOn) {
  const std::string anna = NewPlayer("ANNA");
  const std::string ben = NewPlayer("BEN");
  const std::string level = *AddLevel(anna).levelid;
  Post("/addfriend", {{"id", ben}, {"friendid", PublicId(anna)}});
  Post("/like", {{"levelid", level}, {"playerid", ben}});
  Save(ben, 0, level, 120);
  Stop(SIGTERM);
  MakeOld(db_);

  Start();
  const Profile a = Read<Profile>(Post("/user", {{"id", anna}}));
  const Profile b = Read<Profile>(Post("/user", {{"id", ben}}));
  ASSERT_TRUE(a.publicid && b.publicid);
  EXPECT_EQ(a.publicid->size(), 8u);
  EXPECT_NE(*a.publicid, anna);
  EXPECT_NE(*a.publicid, *b.publicid);
  EXPECT_EQ(a.name, "ANNARAPTOR");
  EXPECT_EQ(b.score, 120);
  EXPECT_EQ(b.friends, std::vector<std::string>{*a.publicid});
  EXPECT_EQ(a.followedby, std::vector<std::string>{*b.publicid});
  const auto l = Read<Level>(Post("/level", {{"id", level}, {"likespage", "0"}}));
  EXPECT_EQ(l.userid, a.publicid);
  EXPECT_EQ(l.likeslist, std::vector<std::string>{*b.publicid});
  EXPECT_EQ(l.topscore.id, b.publicid);
  // And on: a play, a follow back, a new player.
  EXPECT_EQ(Save(ben, 0, level, 10).score, 130);
  EXPECT_EQ(Post("/addfriend", {{"id", anna}, {"friendid", *b.publicid}}).status, 200);
  EXPECT_EQ(NewPlayer("CAT").size(), 8u);
  // The ids stay put from one start to the next.
  Stop(SIGTERM);
  Start();
  EXPECT_EQ(PublicId(anna), *a.publicid);
}

TEST_F(OperationsTest, ExportPrintsAllThatIsHeldAndDeletePlayerRemovesIt) {
  const std::string anna = NewPlayer("ANNA", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa");
  const std::string ben = NewPlayer("BEN");
  Post("/setschool", {{"id", anna}, {"school", "DECLINED"}});
  const std::string level = *AddLevel(anna).levelid;
  Post("/addfriend", {{"id", anna}, {"friendid", PublicId(ben)}});
  Post("/like", {{"levelid", level}, {"playerid", anna}});
  ASSERT_EQ(Post("/allocate", {{"uuid", "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb"}, {"id", anna}}).body, "OK");
  ASSERT_EQ(Post("/answers", {{"id", anna}, {"batch", "b1"}, {"timestamp", std::to_string(Now())}, {"answers", "5x5:1:1000:1"}})
                .status,
            200);
  // A class of a teacher's, joined before the play so the class pages count it.
  auto teacher = Teacher("oak@school.org");
  const auto joined = Post("/joinclass", {{"id", anna}, {"code", NewClass(*teacher, "Year 4 Oak")["joincode"]}});
  ASSERT_EQ(joined.status, 200) << joined.body;
  Grids g;
  g.corrects[2][6] = 4;
  g.correcttimes[2][6] = 800;  // 2 s each
  Save(anna, 0, "OFFICIAL1", 40, g);
  SinceLastResult(anna, 600);  // the check below lasts longer than this test
  // A tables check: 25 questions, 2 x 2 to 4 x 4, nothing typed (the PostgreSQL store keeps none yet).
  const char* kind = std::getenv("BRONTIX_TEST_STORE");
  const bool keepsChecks = !(kind && std::string(kind) == "postgresql");
  std::string questions, answers(24, ','), times;
  for (int i = 0; i < 25; ++i) {
    questions += (i ? "," : "") + std::to_string(2 + i / 11) + "x" + std::to_string(2 + i % 11);
    times += (i ? "," : "") + std::string("6000");
  }
  if (keepsChecks)
    ASSERT_EQ(Post("/checkresult", {{"id", anna}, {"checkid", "c1"}, {"timestamp", std::to_string(Now())}, {"practice", "0"},
                                  {"questions", questions}, {"answers", answers}, {"times", times}})
                .status,
            200);
  Stop(SIGTERM);

  const std::string db = "--db " + db_;
  const Ran out = RunServer(db + " --export-player " + anna);
  ASSERT_EQ(out.status, 0) << out.out;
  const auto j = nlohmann::json::parse(out.out);
  EXPECT_EQ(j.at("secretcode"), anna);
  EXPECT_EQ(j.at("name"), "ANNARAPTOR");
  EXPECT_EQ(j.at("age"), 1);
  EXPECT_EQ(j.at("school"), "DECLINED");
  EXPECT_EQ(j.at("score"), 40);
  // The device it was made on counts as linked from the start; one linked later says when.
  ASSERT_EQ(j.at("devices").size(), 2u);
  EXPECT_EQ(j.at("devices").at(0), (nlohmann::json{{"uuid", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"}, {"linked", 0}}));
  EXPECT_EQ(j.at("devices").at(1).at("uuid"), "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb");
  EXPECT_GE(j.at("devices").at(1).at("linked").get<std::int64_t>(), j.at("created").get<std::int64_t>());
  EXPECT_GT(j.at("created").get<std::int64_t>(), 1700000000);
  EXPECT_EQ(j.at("answerbatches"), nlohmann::json::array({"b1"}));
  // What the class pages keep of them: the class and when they joined, and each play.
  ASSERT_EQ(j.at("classes").size(), 1u);
  EXPECT_EQ(j.at("classes").at(0).at("name"), "Year 4 Oak");
  EXPECT_GE(j.at("classes").at(0).at("joined").get<std::int64_t>(), j.at("created").get<std::int64_t>());
  ASSERT_EQ(j.at("plays").size(), 1u);
  EXPECT_EQ(j.at("plays").at(0).at("millis"), 12500);
  EXPECT_EQ(j.at("levels").size(), 1u);
  EXPECT_EQ(j.at("following").size(), 1u);
  EXPECT_EQ(j.at("liked"), nlohmann::json::array({level}));
  EXPECT_EQ(j.at("stats").at("corrects").at("row3").at(6), 4);
  EXPECT_EQ(j.at("news").size(), 1u);
  if (keepsChecks) {
    EXPECT_EQ(j.at("checks").size(), 1u);
    EXPECT_EQ(j.at("checks").at(0).at("questions").size(), 25u);
  }

  EXPECT_EQ(RunServer(db + " --export-player NOSUCHID").status, 1);
  EXPECT_EQ(RunServer(db + " --delete-player NOSUCHID").status, 1);
  EXPECT_EQ(RunServer(db + " --delete-player " + anna).status, 0);
  EXPECT_EQ(RunServer(db + " --export-player " + anna).status, 1);
  Start();
  EXPECT_EQ(Post("/user", {{"id", anna}}).status, 400);
  EXPECT_EQ(Post("/level", {{"id", level}}).status, 400);
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", ben}})).name, "BENRAPTOR");
}

// The two players lie one day either side of the 30-day limit, at 31 and 29 days, so a limit off
// by more than a day fails on one of them.
TEST_F(OperationsTest, RetentionDeletesOnlyPlayersNotSeenForThatLong) {
  const std::string old = NewPlayer("OLD");
  const std::string fresh = NewPlayer("NEW");
  Stop(SIGTERM);
  // The times are written straight into the database while the server is down; "seen" holds
  // seconds since the epoch, and 86400 is one day.
  if (OnPostgres()) {
    server::PgConnection c(db_);
    c.Run("UPDATE players SET seen = extract(epoch from now())::bigint - 31 * 86400 WHERE id = $1", {old});
    c.Run("UPDATE players SET seen = extract(epoch from now())::bigint - 29 * 86400 WHERE id = $1", {fresh});
  } else {
    server::SqliteConnection c(db_);
    // strftime returns text; the subtraction turns it into a number.
    c.Prepare("UPDATE players SET seen = strftime('%s','now') - 31 * 86400 WHERE id = ?").Bind(1, old).Run();
    c.Prepare("UPDATE players SET seen = strftime('%s','now') - 29 * 86400 WHERE id = ?").Bind(1, fresh).Run();
  }
  StartWith({"--retention-days", "30"});
  EXPECT_EQ(Post("/user", {{"id", old}}).status, 400);
  EXPECT_EQ(Post("/user", {{"id", fresh}}).status, 200);
  // Fetching the profile marked the player seen again.
  Stop(SIGTERM);
  // With 29 days still on record, a limit of one day would have deleted this player.
  StartWith({"--retention-days", "1"});
  EXPECT_EQ(Post("/user", {{"id", fresh}}).status, 200);
}

TEST_F(OperationsTest, ADatabaseTheServerCannotWriteIsRefusedAtStart) {
  NewPlayer("ANNA");
  Stop(SIGTERM);
  const std::string db = dir_.File("brontix.db");
  // Root writes whatever the modes say, so the server then runs as nobody.
  const std::string as = geteuid() == 0 ? "runuser -u nobody -- " : "";
  // The file itself read-only; then the file writable in a folder that is not.
  for (const mode_t fileMode : {0444, 0666}) {
    // A writable file is not enough for SQLite, which also creates its journal files beside it;
    // the 0666 round covers that.
    chmod(db.c_str(), fileMode);
    // 0555 takes away writing but keeps reading and searching, so another user can still reach the
    // file and the refusal is about writing.
    chmod(dir_.File("").c_str(), 0555);
    const Ran refused = RunServer("--port 0 --db " + db, as);
    // The modes are put back before anything is checked, so that the next round and the removal of
    // the folder can work.
    chmod(dir_.File("").c_str(), 0700);
    chmod(db.c_str(), 0644);
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("cannot"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("database"), std::string::npos) << refused.out;
    EXPECT_EQ(refused.out.find("listening"), std::string::npos) << refused.out;
  }
}

TEST_F(OperationsTest, HttpsWithACertificateAndKey) {
  ASSERT_TRUE(MakeCertificate(dir_));
  Stop(SIGTERM);
  StartWith({"--tls-cert", dir_.File("cert.pem"), "--tls-key", dir_.File("key.pem")});
  EXPECT_NE(server_->FirstLine().find("HTTPS"), std::string::npos);

  httplib::SSLClient tls("127.0.0.1", server_->Port());
  tls.set_ca_cert_path(dir_.File("cert.pem").c_str());
  tls.enable_server_certificate_verification(true);
  const auto made = tls.Post("/new",
                             Api::Encode({{"apikey", kKey}, {"uuid", "d"}, {"name", "ANNARAPTOR"}, {"age", "1"},
                                          {"dinotype", "0"}, {"dinocolor", "AA5500"}, {"countrycode", "GB"},
                                          {"country", "UK"}, {"test", "ANNA"}}),
                             "application/x-www-form-urlencoded");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->status, 200);
  EXPECT_EQ(made->body.size(), 8u);
  const auto user = tls.Post("/user", Api::Encode({{"apikey", kKey}, {"id", made->body}}),
                             "application/x-www-form-urlencoded");
  ASSERT_TRUE(user);
  EXPECT_EQ(Read<Profile>(Reply{user->status, user->body}).name, "ANNARAPTOR");
  // Plain HTTP gets nothing from it.
  EXPECT_NE(Post("/globalleaderboard", {}).status, 200);
  // A client that does not trust the certificate is refused the connection.
  httplib::SSLClient stranger("127.0.0.1", server_->Port());
  stranger.enable_server_certificate_verification(true);
  stranger.set_ca_cert_path(dir_.File("key.pem").c_str());
  EXPECT_FALSE(stranger.Post("/globalleaderboard", "apikey=BRONTIXDEV", "application/x-www-form-urlencoded"));
}

TEST_F(OperationsTest, MissingCertificateOrKeyStopsTheStart) {
  Stop(SIGTERM);
  const std::string db = " --port 0 --db " + dir_.File("brontix.db");
  // Both options are given but the files do not exist: exit code 1. The next line leaves out the
  // key option altogether, which ends with 2.
  EXPECT_EQ(RunServer(db + " --tls-cert " + dir_.File("none.pem") + " --tls-key " + dir_.File("none.pem")).status, 1);
  EXPECT_EQ(RunServer(db + " --tls-cert " + dir_.File("none.pem")).status, 2);
}

TEST_F(OperationsTest, TheLogHoldsNoSecretCodeNameSchoolOrDeviceId) {
  Stop(SIGTERM);
  StartWith({}, true);
  const std::string anna = NewPlayer("ANNA", "device-4c1d-annas");
  const std::string pub = PublicId(anna);
  Post("/setschool", {{"id", anna}, {"school", "Abbey Grange Church of England Academy"}});
  const std::string level = *AddLevel(anna).levelid;
  Save(anna, 0, level, 50);
  Post("/like", {{"levelid", level}, {"playerid", anna}});
  Post("/allocate", {{"uuid", "0e0e0e0e-0e0e-4e0e-8e0e-0e0e0e0e0e0e"}, {"id", anna}});
  Post("/remove", {{"uuid", "0e0e0e0e-0e0e-4e0e-8e0e-0e0e0e0e0e0e"}, {"id", anna}});
  // Refusals, which are the likeliest to echo what was sent.
  Post("/user", {{"id", pub}});
  Post("/getfriend", {{"id", anna}});
  Post("/setschool", {{"id", anna}, {"school", "Hill School"}});
  Post("/save", SaveForm(anna, 0, level, 1000000, "1", {}));
  Post("/deleteplayer", {{"uuid", "0e0e0e0e-0e0e-4e0e-8e0e-0e0e0e0e0e0e"}, {"id", anna}});
  Post("/deleteplayer", {{"uuid", "device-4c1d-annas"}, {"id", anna}});
  Stop(SIGTERM);
  const std::string log = server_->Output();
  EXPECT_NE(log.find("listening"), std::string::npos);
  for (const std::string& secret : {anna, pub, std::string("ANNARAPTOR"), std::string("Abbey Grange"),
                                    std::string("Hill School"), std::string("device-4c1d-annas"),
                                    std::string("0e0e0e0e-0e0e-4e0e-8e0e-0e0e0e0e0e0e")})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in:\n" << log;
}

}  // namespace
}  // namespace brontix::test
