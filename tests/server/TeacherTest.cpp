// The teacher and parent pages' routes against the real server: accounts, sessions, CSRF,
// who may see which class, joining from the game, and the figures on the class page.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <set>
#include <regex>

#include "server/PgConnection.h"
#include "server/SqliteConnection.h"
#include "tests/server/TeacherFixture.h"

namespace brontix::test {
namespace {

using nlohmann::json;

TEST_F(TeacherTest, TheOneTimePasswordOnlyLetsTheTeacherChooseTheirOwn) {
  int status = 0;
  const std::string out =
      RunServer("--db " + db_ + " --add-teacher Ms.Oak@School.org --school 'Oak Primary'", &status);
  ASSERT_EQ(status, 0) << out;
  std::smatch m;
  // The match holds iterators into out, so out must stay alive and unchanged for as long as m[1]
  // is used, which is down to the last failed sign-in.
  ASSERT_TRUE(std::regex_search(out, m, std::regex("password: (\\S+)")));
  Browser b(server_->Port());
  ASSERT_TRUE(b.SignIn("ms.oak@school.org", m[1]));  // e-mails are not case-sensitive
  EXPECT_TRUE(b.GetJson("/teacher/api/me")["mustChangePassword"].get<bool>());
  // The one-time password does open a session, as the call to /me shows, but the class list stays
  // shut with 403 until the password is changed.
  EXPECT_EQ(b.GetJson("/teacher/api/classes", 403)["error"], "Set your own password first");
  // A refused new password must leave the old one in force: the next request gives the same
  // one-time password as "current" and succeeds.
  b.PostJson("/teacher/api/password", {{"current", m[1]}, {"new", "short"}}, 400);
  b.PostJson("/teacher/api/password", {{"current", m[1]}, {"new", "a long secret 1"}});
  // Changing the password signs everyone out, this page too.
  b.GetJson("/teacher/api/me", 401);
  EXPECT_FALSE(b.SignIn("ms.oak@school.org", m[1]));
  ASSERT_TRUE(b.SignIn("ms.oak@school.org", "a long secret 1"));
  EXPECT_FALSE(b.GetJson("/teacher/api/me")["mustChangePassword"].get<bool>());
  // The same account again is refused.
  RunServer("--db " + db_ + " --add-teacher ms.oak@school.org --school X", &status);
  // The second add differs from the first in letter case and in school, and still exits with 1, so
  // the e-mail alone, whatever its case, decides what counts as the same account.
  EXPECT_EQ(status, 1);
}

TEST_F(TeacherTest, TheSessionCookieIsHttpOnlyStrictAndExpires) {
  auto t = Teacher("oak@school.org");
  // Signing in again by hand is needed because Browser keeps just the name=value part of a cookie;
  // the attributes can be read only from the raw reply.
  auto r = t->Post("/teacher/api/signin", {{"email", "oak@school.org"}, {"password", "a long secret 1"}}, false);
  ASSERT_TRUE(r);
  const std::string set = r->get_header_value("Set-Cookie");
  EXPECT_NE(set.find("HttpOnly"), std::string::npos) << set;
  EXPECT_NE(set.find("SameSite=Strict"), std::string::npos) << set;
  EXPECT_NE(set.find("Max-Age="), std::string::npos) << set;
  EXPECT_EQ(set.find("Secure"), std::string::npos) << "plain HTTP: " << set;
}

TEST_F(TeacherTest, WrongPasswordsAreThrottledEvenWhenTheRightOneFollows) {
  // Teacher() signs in twice from this same loopback address. Those successes use up nothing, so
  // both wrong guesses below still get 401 and not 429.
  auto t = Teacher("oak@school.org");
  Browser b(server_->Port());
  // A slip of the fingers is free; the next wrong one makes this address wait.
  for (int i = 0; i < 2; ++i) {
    auto r = b.Post("/teacher/api/signin", {{"email", "oak@school.org"}, {"password", "guess" + std::to_string(i)}}, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 401);
  }
  // The third try has the right password and still gets 429. The wait therefore comes before the
  // password's verdict, and the reply gives no hint that this guess was correct.
  auto r = b.Post("/teacher/api/signin", {{"email", "oak@school.org"}, {"password", "a long secret 1"}}, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 429) << r->body;
  EXPECT_FALSE(r->get_header_value("Retry-After").empty());
}

TEST_F(TeacherTest, ChangesWithoutTheSessionsCsrfTokenAreRefused) {
  auto t = Teacher("oak@school.org");
  struct Case {
    const char* what;
    std::string csrf;
  };
  for (const Case& c : {Case{"missing", ""}, Case{"wrong", std::string(64, 'a')}, Case{"short", "abc"}}) {
    httplib::Params form{{"name", "Year 4"}};
    // Params is a multimap, so the form could hold two csrf entries. Passing false to Post below
    // keeps the browser from adding its real token beside the one under test.
    if (!c.csrf.empty()) form.emplace("csrf", c.csrf);
    auto r = t->Post("/teacher/api/classes/new", form, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403) << c.what;
  }
  // A 403 alone would not prove that nothing was written, so the list is read back. NewClass then
  // succeeds in the same session with the real token, which shows that the token was the only
  // thing wrong before.
  EXPECT_TRUE(t->GetJson("/teacher/api/classes")["classes"].empty());
  NewClass(*t, "Year 4");
  EXPECT_EQ(t->GetJson("/teacher/api/classes")["classes"].size(), 1u);
}

TEST_F(TeacherTest, ATeacherReachesOnlyTheirOwnClasses) {
  auto oak = Teacher("oak@school.org");
  auto elm = Teacher("elm@school.org", "Elm Primary");
  const json c = NewClass(*oak, "Year 4 Oak");
  const std::string id = std::to_string(c["id"].get<int>());
  const std::string child = NewPlayer("SAM");
  Post("/joinclass", {{"id", child}, {"code", c["joincode"]}});
  // The teacher's routes name a child by this member number, not by the player id. It is fetched
  // through Oak's session so that Elm's requests below carry real values and can't fail merely for
  // naming an unknown child.
  const int member = oak->GetJson("/teacher/api/class?classid=" + id)["children"][0]["member"].get<int>();

  EXPECT_TRUE(elm->GetJson("/teacher/api/classes")["classes"].empty());
  // Elm is properly signed in, and PostJson adds her own valid token, so each 403 from here on is
  // about whose class it is. Reads, the CSV and changes are all tried, as each route has to make
  // that check itself.
  elm->GetJson("/teacher/api/class?classid=" + id, 403);
  elm->GetJson("/teacher/api/class.csv?classid=" + id, 403);
  elm->GetJson("/teacher/api/child?classid=" + id + "&member=" + std::to_string(member), 403);
  elm->PostJson("/teacher/api/classes/code", {{"classid", id}}, 403);
  elm->PostJson("/teacher/api/classes/arrangements", {{"classid", id}, {"fluencyseconds", "5"}}, 403);
  elm->PostJson("/teacher/api/classes/remove", {{"classid", id}, {"member", std::to_string(member)}}, 403);
  // Nor without signing in at all.
  Browser stranger(server_->Port());
  // No session at all is 401, while a session of the wrong teacher is 403; the two must stay
  // distinct.
  stranger.GetJson("/teacher/api/class?classid=" + id, 401);
  // The child is still there, so Elm's refused removal had no effect.
  EXPECT_EQ(oak->GetJson("/teacher/api/class?classid=" + id)["children"].size(), 1u);
}

// Five SAMREXes in a class are five children: the teacher names each, and only the teacher
// sees those names (the class page and its CSV), never a game.
TEST_F(TeacherTest, ATeachersOwnNamesForChildrenStayWithTheTeacher) {
  auto oak = Teacher("oak@school.org");
  auto elm = Teacher("elm@school.org", "Elm Primary");
  const json c = NewClass(*oak, "Year 4 Oak");
  const json other = NewClass(*elm, "Year 4 Elm");
  const std::string id = std::to_string(c["id"].get<int>());
  const std::string otherId = std::to_string(other["id"].get<int>());
  // Both children get the same dinosaur name, so only the member number tells their rows apart.
  // The first one also joins Elm's class, to show later that a name given in one class doesn't
  // appear in the other.
  const std::string sam = NewPlayer("SAM"), sam2 = NewPlayer("SAM");
  for (const std::string& p : {sam, sam2}) Post("/joinclass", {{"id", p}, {"code", c["joincode"]}});
  Post("/joinclass", {{"id", sam}, {"code", other["joincode"]}});
  json rows = oak->GetJson("/teacher/api/class?classid=" + id)["children"];
  ASSERT_EQ(rows.size(), 2u);
  // The checks below expect the same child in the same row each time the class is read, so naming
  // a child must not change the order of the rows.
  const std::string first = std::to_string(rows[0]["member"].get<int>());
  const std::string second = std::to_string(rows[1]["member"].get<int>());
  EXPECT_EQ(rows[0]["displayName"], "");

  // The outer spaces are dropped: the page later shows "Sam Jones". The mixed case matters too,
  // because the search of the game's replies for "Sam" is case-sensitive and so doesn't stumble
  // over SAMRAPTOR.
  oak->PostJson("/teacher/api/classes/displayname", {{"classid", id}, {"member", first}, {"name", "  Sam Jones "}});
  oak->PostJson("/teacher/api/classes/displayname", {{"classid", id}, {"member", second}, {"name", "=Sam Lee"}});
  struct Bad {
    std::string name;
    int status;
  };
  // The first name is one letter over the limit of 40, the second holds a line break, and the
  // third is broken UTF-8: 0xC3 starts a two-byte letter, but "(" can't be its second byte.
  for (const Bad& b : {Bad{std::string(41, 'a'), 400}, Bad{"Sam\nLee", 400}, Bad{"\xC3(", 400}})
    oak->PostJson("/teacher/api/classes/displayname", {{"classid", id}, {"member", first}, {"name", b.name}}, b.status);
  // Forty letters in several bytes each still fit.
  std::string forty;
  // Each of these letters takes two bytes, so the name is 80 bytes long. A limit that counted
  // bytes would refuse it.
  for (int i = 0; i < 40; ++i) forty += "\xC3\xA9";
  oak->PostJson("/teacher/api/classes/displayname", {{"classid", id}, {"member", second}, {"name", forty}});
  EXPECT_EQ(oak->GetJson("/teacher/api/class?classid=" + id)["children"][1]["displayName"], forty);
  // Puts back the name that the page and CSV checks below look for.
  oak->PostJson("/teacher/api/classes/displayname", {{"classid", id}, {"member", second}, {"name", "=Sam Lee"}});
  // Three ways to miss: a member named under another teacher's class, another teacher naming a
  // child in this class, and an unknown member of one's own class. The first two are 403 and the
  // last is 404.
  oak->PostJson("/teacher/api/classes/displayname", {{"classid", otherId}, {"member", first}, {"name", "Sam"}}, 403);
  elm->PostJson("/teacher/api/classes/displayname", {{"classid", id}, {"member", first}, {"name", "Mine"}}, 403);
  oak->PostJson("/teacher/api/classes/displayname", {{"classid", id}, {"member", "99999"}, {"name", "Nobody"}}, 404);

  rows = oak->GetJson("/teacher/api/class?classid=" + id)["children"];
  // Still the first name given, so none of the refused requests after it changed anything.
  EXPECT_EQ(rows[0]["displayName"], "Sam Jones");
  EXPECT_EQ(rows[1]["displayName"], "=Sam Lee");
  EXPECT_EQ(rows[0]["name"], rows[1]["name"]) << "the dinosaur names are the same";
  // The other class's teacher sees none of them.
  for (const auto& row : elm->GetJson("/teacher/api/class?classid=" + otherId)["children"])
    EXPECT_EQ(row["displayName"], "");
  auto csv = oak->Get("/teacher/api/class.csv?classid=" + id);
  ASSERT_TRUE(csv);
  // rfind with position 0 can match only at the very start, so this checks that the header row
  // begins the file.
  EXPECT_EQ(csv->body.rfind("Name,Dinosaur,", 0), 0u) << csv->body;
  EXPECT_NE(csv->body.find("\r\nSam Jones,SAMRAPTOR,"), std::string::npos) << csv->body;
  // The JSON above gives "=Sam Lee" as typed; only the CSV puts an apostrophe in front, since a
  // spreadsheet would read a leading "=" as a formula. The leading line break in the search text
  // pins the name to the first column.
  EXPECT_NE(csv->body.find("\r\n'=Sam Lee,SAMRAPTOR,"), std::string::npos) << csv->body;
  // Nothing of them reaches a game.
  for (const std::string& reply : {Post("/myclasses", {{"id", sam}}).body, Post("/joinclass", {{"id", sam2}, {"code", c["joincode"]}}).body})
    EXPECT_EQ(reply.find("Sam"), std::string::npos) << reply;
  // An empty name takes it away again.
  oak->PostJson("/teacher/api/classes/displayname", {{"classid", id}, {"member", first}, {"name", ""}});
  EXPECT_EQ(oak->GetJson("/teacher/api/class?classid=" + id)["children"][0]["displayName"], "");
}

TEST_F(TeacherTest, ChildrenJoinByCodeAndLeaveOrAreRemoved) {
  auto t = Teacher("oak@school.org");
  const json c = NewClass(*t, "Year 4 Oak");
  const std::string id = std::to_string(c["id"].get<int>());
  const std::string code = c["joincode"];
  ASSERT_EQ(code.size(), 8u);
  // I, L and O are left out of the alphabet, which leaves 23 letters.
  EXPECT_EQ(code.find_first_not_of("ABCDEFGHJKMNPQRSTUVWXYZ"), std::string::npos) << "no look-alike letters: " << code;
  const std::string sam = NewPlayer("SAM"), mia = NewPlayer("MIA");

  // Z is in the alphabet and the length is right, so this code is well formed and fails only
  // because no class has it.
  EXPECT_EQ(Post("/joinclass", {{"id", sam}, {"code", "ZZZZZZZZ"}}).body, "FAILURE");
  std::string lower = code;
  // Plain arithmetic is enough because the check above found nothing but capitals: 'K' - 'A' + 'a'
  // is 'k'. The join must then work with the small letters.
  for (char& ch : lower) ch = static_cast<char>(ch - 'A' + 'a');
  const json joined = json::parse(Post("/joinclass", {{"id", sam}, {"code", lower}}).body);
  EXPECT_EQ(joined["name"], "Year 4 Oak");
  EXPECT_EQ(joined["fluencyseconds"], 3);
  Post("/joinclass", {{"id", sam}, {"code", code}});  // twice is once
  Post("/joinclass", {{"id", mia}, {"code", code}});
  // An unknown player is an error status, unlike an unknown code, which is answered with the word
  // FAILURE. The count of two on the next line also shows that Sam's second join added no row.
  EXPECT_EQ(Post("/joinclass", {{"id", "NOSUCHID"}, {"code", code}}).status, 400);
  EXPECT_EQ(t->GetJson("/teacher/api/class?classid=" + id)["children"].size(), 2u);

  // Arrangements reach the game with its classes.
  t->PostJson("/teacher/api/classes/arrangements",
              {{"classid", id}, {"fluencyseconds", "0"}, {"calm", "1"}, {"audio", "1"}, {"nextbutton", "1"},
               {"timealert", "1"}, {"largetext", "1"}, {"keyboardonly", "1"}});
  // Zero was accepted just before, but 11 is out of range. The game still reads 0 afterwards, so
  // the refused request did not replace the stored value.
  t->PostJson("/teacher/api/classes/arrangements", {{"classid", id}, {"fluencyseconds", "11"}}, 400);
  const json mine = json::parse(Post("/myclasses", {{"id", sam}}).body);
  ASSERT_EQ(mine["classes"].size(), 1u);
  EXPECT_EQ(mine["classes"][0]["fluencyseconds"], 0);
  EXPECT_TRUE(mine["classes"][0]["calm"].get<bool>());
  EXPECT_TRUE(mine["classes"][0]["nextbutton"].get<bool>());
  for (const char* flag : {"audio", "timealert", "largetext", "keyboardonly"})
    EXPECT_TRUE(mine["classes"][0][flag].get<bool>()) << flag;
  EXPECT_TRUE(t->GetJson("/teacher/api/class?classid=" + id)["class"]["arrangements"]["keyboardonly"].get<bool>());

  // One child's own access settings go to that child's game only.
  json children = t->GetJson("/teacher/api/class?classid=" + id)["children"];
  // Sam joined first and is expected in the first row. The check further down that Sam's game, and
  // not Mia's, receives the settings would fail if this were the wrong child.
  const std::string samMember = std::to_string(children[0]["member"].get<int>());
  EXPECT_EQ(children[0]["access"]["font"], "andika") << "the usual way until set";
  httplib::Params access{{"classid", id},          {"member", samMember},   {"font", "opendyslexic"},
                         {"scanseconds", "1"},     {"moretime", "150"},     {"highcontrast", "1"},
                         {"switchplay", "1"}};
  EXPECT_EQ(t->PostJson("/teacher/api/classes/access", access)["access"]["moretime"], 150);
  for (auto [field, bad] : {std::pair{"font", "comic"}, {"scanseconds", "4"}, {"moretime", "x2"}, {"member", "999999"}}) {
    // Each round starts from the form that was just accepted and spoils one field, so a refusal
    // can come only from that field. The old value has to be erased first, because a multimap
    // would otherwise send both.
    httplib::Params wrong = access;
    wrong.erase(field);
    wrong.emplace(field, bad);
    t->PostJson("/teacher/api/classes/access", wrong, std::string(field) == "member" ? 404 : 400);
  }
  const json samClass = json::parse(Post("/myclasses", {{"id", sam}}).body)["classes"][0];
  EXPECT_EQ(samClass["access"]["font"], "opendyslexic");
  EXPECT_EQ(samClass["access"]["scanseconds"], 1);
  EXPECT_TRUE(samClass["access"]["highcontrast"].get<bool>());
  // The class as a whole has large text switched on, but the child's own settings leave it off.
  // The two are kept apart and the class's value doesn't leak into "access".
  EXPECT_FALSE(samClass["access"]["largetext"].get<bool>());
  // For a child with no settings of their own the key is missing altogether, not present with
  // default values.
  EXPECT_FALSE(json::parse(Post("/myclasses", {{"id", mia}}).body)["classes"][0].contains("access"));

  EXPECT_EQ(Post("/leaveclass", {{"id", sam}, {"classid", id}}).body, "OK");
  // Leaving a class one is no longer in is reported as FAILURE, not quietly accepted.
  EXPECT_EQ(Post("/leaveclass", {{"id", sam}, {"classid", id}}).body, "FAILURE");
  EXPECT_TRUE(json::parse(Post("/myclasses", {{"id", sam}}).body)["classes"].empty());
  const json rows = t->GetJson("/teacher/api/class?classid=" + id)["children"];
  ASSERT_EQ(rows.size(), 1u);
  // Sam has left, so the one remaining row is Mia's.
  t->PostJson("/teacher/api/classes/remove", {{"classid", id}, {"member", std::to_string(rows[0]["member"].get<int>())}});
  EXPECT_TRUE(t->GetJson("/teacher/api/class?classid=" + id)["children"].empty());

  // A new code shuts out the old one.
  const std::string fresh = t->PostJson("/teacher/api/classes/code", {{"classid", id}})["joincode"];
  EXPECT_NE(fresh, code);
  EXPECT_EQ(Post("/joinclass", {{"id", mia}, {"code", code}}).body, "FAILURE");
  // Being removed doesn't bar a child for good: Mia gets back in with the new code.
  EXPECT_NE(Post("/joinclass", {{"id", mia}, {"code", fresh}}).body, "FAILURE");
}

// A child deleted for good, from the game or by the command line, leaves every class page.
TEST_F(TeacherTest, ADeletedChildLeavesTheClass) {
  auto t = Teacher("elm@school.org");
  const json c = NewClass(*t, "Year 3 Elm");
  const std::string id = std::to_string(c["id"].get<int>());
  // Sam gets a known uuid because the game's delete route below asks for the uuid together with
  // the player id.
  const std::string sam = NewPlayer("SAM", "5a5a5a5a-5a5a-4a5a-8a5a-5a5a5a5a5a5a"), mia = NewPlayer("MIA"), kit = NewPlayer("KIT");
  for (const auto& p : {sam, mia, kit}) Post("/joinclass", {{"id", p}, {"code", c["joincode"]}});
  // Gives Sam a result on record, so that the count on the plays table has something to prove.
  Save(sam, 0, "OFFICIAL1", 10);
  ASSERT_EQ(t->GetJson("/teacher/api/class?classid=" + id)["children"].size(), 3u);
  ASSERT_EQ(Post("/deleteplayer", {{"uuid", "5a5a5a5a-5a5a-4a5a-8a5a-5a5a5a5a5a5a"}, {"id", sam}}).body, "OK");
  int status = 0;
  // The command runs as a separate process on the same database while the server is up, and the
  // server's next reply must already reflect it.
  RunServer("--db " + db_ + " --delete-player " + mia, &status);
  EXPECT_EQ(status, 0);
  const json rows = t->GetJson("/teacher/api/class?classid=" + id)["children"];
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["name"], "KITRAPTOR");
  // Not only hidden: nothing of theirs stays in the class tables.
  for (const std::string& gone : {sam, mia})
    for (const char* table : {"class_members", "plays"}) {
      // A table name can't be a bound parameter, so it is joined into the text from the fixed list
      // above; the player id is bound. Only the placeholder differs between the databases: $1 for
      // PostgreSQL and ? for SQLite.
      const std::string sql = std::string("SELECT COUNT(*) FROM ") + table + " WHERE playerid = ";
      if (OnPostgres()) {
        server::PgConnection db(db_);
        EXPECT_EQ(db.Run(sql + "$1", {gone}).Int(0, 0), 0) << table;
      } else {
        server::SqliteConnection db(db_);
        auto q = db.Prepare(sql + "?");
        q.Bind(1, gone);
        // COUNT(*) gives one row even when nothing matches, so a failed step means that the query
        // itself went wrong, not that the table is empty.
        ASSERT_TRUE(q.Step());
        EXPECT_EQ(q.Int(0), 0) << table;
      }
    }
}

TEST_F(TeacherTest, TheClassPageCountsTheChildrensPlays) {
  auto t = Teacher("oak@school.org");
  const json c = NewClass(*t, "Year 4 Oak");
  const std::string id = std::to_string(c["id"].get<int>());
  const std::string sam = NewPlayer("SAM"), mia = NewPlayer("MIA"), odd = NewPlayer("ODD");
  // A name kept from before names were letters only may still look like a formula.
  RunSql("UPDATE players SET name = '=1+1RAPTOR' WHERE id = '" + odd + "'");
  for (const auto& p : {sam, mia, odd}) Post("/joinclass", {{"id", p}, {"code", c["joincode"]}});
  // 7 x 8: Sam 1 right 3 wrong, Mia 0 right 1 wrong; 6 x 7: 3 right 1 wrong; 2 x 2: 4 right.
  Grids s{}, m{};
  // The grids count from zero, so [6][7] is 7 x 8 and [5][6] is 6 x 7.
  s.corrects[6][7] = 1, s.incorrects[6][7] = 3;
  s.corrects[5][6] = 3, s.incorrects[5][6] = 1;
  s.corrects[1][1] = 4;
  s.correcttimes[6][7] = 150, s.correcttimes[5][6] = 600, s.correcttimes[1][1] = 400;
  m.incorrects[6][7] = 1;
  SinceLastResult(sam, 300);  // Sam's two plays last longer than the test
  Post("/save", SaveForm(sam, 40, "OFFICIAL1", 40, "90", s));
  Post("/save", SaveForm(sam, 60, "OFFICIAL1", 20, "30.5", {}));
  Post("/save", SaveForm(mia, 0, "OFFICIAL1", 0, "45", m));

  const json page = t->GetJson("/teacher/api/class?classid=" + id);
  ASSERT_EQ(page["children"].size(), 3u);
  std::map<std::string, json> byName;
  for (const auto& row : page["children"]) byName[row["name"]] = row;
  EXPECT_EQ(byName["SAMRAPTOR"]["weekSeconds"], 120);  // 90 + 30.5, whole seconds
  EXPECT_EQ(byName["MIARAPTOR"]["weekSeconds"], 45);
  EXPECT_GT(byName["SAMRAPTOR"]["lastSeen"].get<std::int64_t>(), 0);
  // 7 x 8 comes first with 3 + 1 = 4 wrong and 1 + 0 = 1 right over both children. 6 x 7 follows
  // with 1 wrong and 3 right, so it is behind both by count and by share of wrong answers.
  EXPECT_EQ(page["hardest"][0]["a"], 7);
  EXPECT_EQ(page["hardest"][0]["b"], 8);
  EXPECT_EQ(page["hardest"][0]["wrong"], 4);
  EXPECT_EQ(page["hardest"][0]["right"], 1);
  EXPECT_EQ(page["hardest"][1]["a"], 6);
  EXPECT_EQ(page["hardest"].size(), 2u);  // 2 x 2 was never wrong
  const json cells = page["heatmap"]["cells"];
  // The plays moved the fact states of Sam and Mia: the class heatmap shows fluency, the
  // share of those children fluent in each fact (none yet, after one day).
  EXPECT_EQ(page["heatmap"]["kind"], "fluency");
  // The heatmap is one flat list with twelve cells to a row: 6 * 12 + 7 = 79 is 7 x 8, and 1 * 12
  // + 1 = 13 is 2 x 2. Even 2 x 2, with four right answers, is not fluent yet.
  EXPECT_DOUBLE_EQ(cells[6 * 12 + 7].get<double>(), 0.0);
  EXPECT_DOUBLE_EQ(cells[1 * 12 + 1].get<double>(), 0.0);
  EXPECT_EQ(byName["SAMRAPTOR"]["fluent"], 0);
  EXPECT_EQ(byName["MIARAPTOR"]["fluent"], 0);
  ASSERT_TRUE(byName.count("=1+1RAPTOR"));
  // Null and 0 mean different things here: Sam and Mia have answered but are fluent in nothing,
  // while this child has no answers to judge.
  EXPECT_TRUE(byName["=1+1RAPTOR"]["fluent"].is_null()) << "nothing answered, nothing to count";

  // The CSV holds the same rows, and a name that looks like a formula stays text.
  auto csv = t->Get("/teacher/api/class.csv?classid=" + id);
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  const std::string fluent = "0";
  // The row starts with an empty cell because the teacher gave no name of her own. Sam's level is
  // taken from the page instead of being written out, so the test checks that the two agree.
  EXPECT_NE(csv->body.find("\r\n,SAMRAPTOR," + std::to_string(byName["SAMRAPTOR"]["level"].get<int>()) + ",2," + fluent + ",,"), std::string::npos) << csv->body;
  EXPECT_NE(csv->body.find("\r\n,MIARAPTOR,1,0," + fluent + ",,"), std::string::npos) << csv->body;
  // The null count becomes an empty cell, not a 0, and the stored name gets the apostrophe in
  // front just as a teacher's own name does.
  EXPECT_NE(csv->body.find("\r\n,'=1+1RAPTOR,1,0,,,,\r\n"), std::string::npos) << csv->body;
}

TEST_F(TeacherTest, TheChildPageShowsThePractisedFactStatesAndWhatIsDue) {
  const std::string sam = NewPlayer("SAM");
  // The time is read once, so the two batches lie exactly three days apart.
  const std::int64_t now = Now();
  Answers(sam, "before", now - 3 * 86400, "6x7:1:1500:1;8x7:1:1500:1");
  // After this batch 6 x 7 has been right and quick on two separate days, 8 x 7 was right before
  // but wrong now, and 3 x 4 has a single right answer that took 5000 ms. These three give the
  // states 3, 1 and 2 below.
  Answers(sam, "today", now, "6x7:3:1500:1;8x7:2:4000:0;3x4:1:5000:1");
  // A parent has no account and doesn't sign in; the child's player id serves as the code.
  Browser parent(server_->Port());
  const json child = parent.PostJson("/parent/api/child", {{"code", sam}}, 200);
  ASSERT_TRUE(child["facts"].is_array()) << child.dump();
  const json& facts = child["facts"];
  // Facts are stored by row: the fact a x b is at (a - 1) * 12 + (b - 1), so 6 x 7 is at 66 and 3
  // x 4 at 27. The order of the factors matters, as 7 x 6 has a cell of its own.
  EXPECT_EQ(facts[5 * 12 + 6], 3) << "6 x 7 fluent";
  EXPECT_EQ(facts[7 * 12 + 6], 1) << "8 x 7 needs practice";
  EXPECT_EQ(facts[2 * 12 + 3], 2) << "3 x 4 right but slow";
  EXPECT_EQ(facts[0], 0) << "1 x 1 not met";
  // Collecting the pairs in a set lets the test ask whether a fact is due without depending on the
  // order of the list.
  std::set<std::pair<int, int>> due;
  for (const auto& f : child["due"]) due.insert({f["a"].get<int>(), f["b"].get<int>()});
  EXPECT_TRUE(due.count({8, 7})) << child["due"].dump();
  EXPECT_FALSE(due.count({6, 7}));
  EXPECT_FALSE(due.count({3, 4})) << "slow at its first answer: waiting to be taught, not due";
}

// A fluent fact left unanswered for 30 days shows as needing a check on the child page, the
// class page and in the CSV; a fluent fact answered since, or one not fluent, does not.
TEST_F(TeacherTest, AFluentFactUnansweredFor30DaysNeedsACheckOnThePages) {
  // This comes first so that the teacher, the class and the answers below all belong to the server
  // whose clock can be moved.
  StartOnMovableClock();
  auto t = Teacher("oak@school.org");
  const json c = NewClass(*t, "Year 4 Oak");
  const std::string id = std::to_string(c["id"].get<int>());
  const std::string sam = NewPlayer("SAM");
  Post("/joinclass", {{"id", sam}, {"code", c["joincode"]}});
  const std::int64_t now = Now();
  // 6 x 7 and 3 x 4 fluent today, 8 x 7 right but slow; 3 x 4 answered again 20 days on.
  Answers(sam, "before", now - 3 * 86400, "6x7:1:1500:1;3x4:1:1500:1;8x7:1:5000:1");
  Answers(sam, "today", now, "6x7:1:1500:1;3x4:1:1500:1;8x7:1:5000:1");
  MoveClock("+" + std::to_string(20 * 86400));
  // The test's own Now() doesn't follow the server's clock, so the 20 days are added to the
  // batch's time by hand.
  Answers(sam, "later", now + 20 * 86400, "3x4:1:1500:1");
  // The offset counts from the real time, not from the last move: the clock ends 31 days on, not
  // 51. So 6 x 7 was last answered 31 days ago, past the limit of 30, and 3 x 4 only 31 - 20 = 11
  // days ago.
  MoveClock("+" + std::to_string(31 * 86400));

  Browser parent(server_->Port());
  const json facts = parent.PostJson("/parent/api/child", {{"code", sam}}, 200)["facts"];
  ASSERT_TRUE(facts.is_array());
  EXPECT_EQ(facts[5 * 12 + 6], 4) << "6 x 7 fluent, needs a check";
  EXPECT_EQ(facts[2 * 12 + 3], 3) << "3 x 4 answered 11 days ago: fluent";
  EXPECT_EQ(facts[7 * 12 + 6], 2) << "8 x 7 never fluent: right but slow";

  // The teacher's session has run out in 31 days.
  ASSERT_TRUE(t->SignIn("oak@school.org", "a long secret 1"));
  const json row = t->GetJson("/teacher/api/class?classid=" + id)["children"][0];
  // The two are 6 x 7 and 3 x 4. The check count is a part of the fluent count, not a separate
  // group, so the two must not be added up.
  EXPECT_EQ(row["fluent"], 2) << "a fact needing a check is still fluent";
  EXPECT_EQ(row["needsCheck"], 1);
  auto csv = t->Get("/teacher/api/class.csv?classid=" + id);
  ASSERT_TRUE(csv);
  EXPECT_NE(csv->body.find(",Last seen (UTC),Fluent facts needing a check\r\n"), std::string::npos) << csv->body;
  EXPECT_NE(csv->body.find(",2,,"), std::string::npos) << csv->body;
  // Sam is the only child, so the last four bytes of the file, ",1" and the line break, are the
  // final column of his row.
  EXPECT_EQ(csv->body.substr(csv->body.size() - 4), ",1\r\n") << csv->body;
}

TEST_F(TeacherTest, AParentSeesTheirChildWithTheSecretCodeOnly) {
  const std::string sam = NewPlayer("SAM");
  Grids g{};
  // [2][3] is 3 x 4, with two right and none wrong, hence the accuracy of 1.0 at 2 * 12 + 3 = 27
  // below.
  g.corrects[2][3] = 2;
  g.correcttimes[2][3] = 300;
  Post("/save", SaveForm(sam, 10, "OFFICIAL1", 10, "20", g));
  Browser parent(server_->Port());
  const json child = parent.PostJson("/parent/api/child", {{"code", sam}}, 200);
  EXPECT_EQ(child["name"], "SAMRAPTOR");
  EXPECT_DOUBLE_EQ(child["accuracy"][2 * 12 + 3].get<double>(), 1.0);
  EXPECT_FALSE(child.contains("age"));
  // The whole reply is searched as text, so the code can't turn up under any key.
  EXPECT_EQ(child.dump().find(sam), std::string::npos) << "the code is not echoed back";
  parent.PostJson("/parent/api/child", {{"code", "ZZZZZZZZ"}}, 404);
  // Guessing codes is throttled per address.
  int refused = 0;
  for (int i = 0; i < 25; ++i) {
    auto r = parent.Post("/parent/api/child", {{"code", "QQQQQQQ" + std::string(1, static_cast<char>('A' + i))}});
    if (r && r->status == 429) ++refused;
  }
  // The exact guess at which the refusals start is left open; the test asks only that they start
  // within these 25.
  EXPECT_GT(refused, 0);
  // Sam's real code worked before the guessing and is now refused too, so a throttled address
  // can't tell a right code from a wrong one.
  auto r = parent.Post("/parent/api/child", {{"code", sam}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 429);
  // One budget of guesses per address: the game's routes are shut to it as well.
  EXPECT_EQ(Post("/allocate", {{"uuid", "22222222-2222-4222-8222-222222222222"}, {"id", sam}}).status, 429);
}

TEST_F(TeacherTest, PagesAreServedWithTheirTypesAndNothingElseIs) {
  // A bare client with no cookie: the pages themselves load without signing in, and only the calls
  // behind them ask for a session.
  httplib::Client c("127.0.0.1", server_->Port());
  struct Case {
    const char* path;
    int status;
    const char* type;
  };
  for (const Case& k : {Case{"/teacher/", 200, "text/html; charset=utf-8"},
                        Case{"/teacher/class.html", 200, "text/html; charset=utf-8"},
                        Case{"/teacher/portal.js", 200, "text/javascript; charset=utf-8"},
                        Case{"/parent/", 200, "text/html; charset=utf-8"},
                        Case{"/parent/portal.css", 200, "text/css; charset=utf-8"},
                        Case{"/teacher/../server.db", 404, nullptr},
                        Case{"/teacher/nothing.html", 404, nullptr}}) {
    auto r = c.Get(k.path);
    ASSERT_TRUE(r) << k.path;
    EXPECT_EQ(r->status, k.status) << k.path;
    // The missing paths have no type to compare, so for them the status alone is checked. Each
    // page that is served must also carry the content policy, whatever other directives follow it.
    if (k.type) {
      EXPECT_EQ(r->get_header_value("Content-Type"), k.type) << k.path;
      EXPECT_NE(r->get_header_value("Content-Security-Policy").find("default-src 'self'"), std::string::npos);
    }
  }
}

TEST_F(TeacherTest, RemovingATeacherRemovesTheirClasses) {
  auto t = Teacher("oak@school.org");
  const json c = NewClass(*t, "Year 4 Oak");
  int status = 0;
  // Capitals in the address still find the account, as they do at sign-in.
  RunServer("--db " + db_ + " --remove-teacher OAK@school.org", &status);
  EXPECT_EQ(status, 0);
  // The cookie was valid a moment ago. Removing the account from another process must end the open
  // session at once, without a restart of the server.
  t->GetJson("/teacher/api/me", 401);
  const std::string sam = NewPlayer("SAM");
  EXPECT_EQ(Post("/joinclass", {{"id", sam}, {"code", c["joincode"]}}).body, "FAILURE");
  RunServer("--db " + db_ + " --remove-teacher oak@school.org", &status);
  // The second removal finds no such account and exits with 1, which also confirms that the first
  // one really removed it.
  EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace brontix::test
