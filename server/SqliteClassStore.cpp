/*
 * Stores teachers, their sessions, classes, memberships and players' play records in SQLite.
 * Changes go through the writer and plain lookups borrow a reader from the pool; the constructor
 * brings the tables up to date first, so the other methods can count on the full schema. Methods
 * that must report success run their statement and then ask `Changes()` on the same connection,
 * inside the same writer unit. Players are known here only by a text id with no foreign key, so
 * their rows go only when a method here deletes them.
 */
#include "server/SqliteClassStore.h"

#include <stdexcept>

namespace brontix::server {
namespace {

using Query = SqliteConnection::Query;

// Each step takes the class tables from the version before it to its own number. The
// version lives in a row of its own: PRAGMA user_version belongs to the game's tables.
const char* const kMigrations[] = {
    R"SQL(
CREATE TABLE teachers(
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  school TEXT NOT NULL,
  passwordhash TEXT NOT NULL,
  mustchange INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE teacher_sessions(
  tokenhash TEXT PRIMARY KEY,
  teacherid INTEGER NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
  csrf TEXT NOT NULL,
  expires INTEGER NOT NULL
);
CREATE TABLE classes(
  id INTEGER PRIMARY KEY,
  teacherid INTEGER NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  joincode TEXT NOT NULL UNIQUE,
  fluencyseconds INTEGER NOT NULL DEFAULT 3,
  calm INTEGER NOT NULL DEFAULT 0,
  audio INTEGER NOT NULL DEFAULT 0,
  nextbutton INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX classes_by_teacher ON classes(teacherid, id);
CREATE TABLE class_members(
  id INTEGER PRIMARY KEY,
  classid INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
  playerid TEXT NOT NULL,
  joined INTEGER NOT NULL,
  UNIQUE(classid, playerid)
);
CREATE INDEX class_members_by_player ON class_members(playerid);
CREATE TABLE plays(
  seq INTEGER PRIMARY KEY,
  playerid TEXT NOT NULL,
  at INTEGER NOT NULL,
  millis INTEGER NOT NULL
);
CREATE INDEX plays_by_player ON plays(playerid, at);
)SQL",
    // 2: each player's clock of play counted, and their refused results a week.
    R"SQL(
CREATE TABLE play_clocks(
  playerid TEXT PRIMARY KEY,
  until INTEGER NOT NULL
);
CREATE TABLE refused_results(
  playerid TEXT NOT NULL,
  week INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY(playerid, week)
);
)SQL",
};
// A stored version is used as an index into the array, so steps are only ever added at the end.
// This stops the build when a step is added without raising the version, or the other way round.
static_assert(std::size(kMigrations) == SqliteClassStore::kSchemaVersion);

// Plays older than this are never asked for ("this week"), so they go.
constexpr std::int64_t kKeepPlaysSeconds = 8 * 86400;

// The order is a contract with `ReadClass`, which reads by position: a new column goes at the end
// of both, and into the list written out in `ClassesJoinedBy`.
constexpr const char* kClassColumns =
    "id, teacherid, name, joincode, fluencyseconds, calm, audio, nextbutton";

ClassInfo ReadClass(const Query& q) {
  ClassInfo c;
  c.id = q.Int64(0);
  c.teacherId = q.Int64(1);
  c.name = q.Text(2);
  c.joinCode = q.Text(3);
  c.arrangements.fluencySeconds = q.Int(4);
  c.arrangements.calm = q.Int(5) != 0;
  c.arrangements.audio = q.Int(6) != 0;
  c.arrangements.nextButton = q.Int(7) != 0;
  return c;
}

// Expects id, email, school, passwordhash, mustchange in that order, as both teacher lookups
// select them.
Teacher ReadTeacher(const Query& q) {
  Teacher t;
  t.id = q.Int64(0);
  t.email = q.Text(1);
  t.school = q.Text(2);
  t.passwordHash = q.Text(3);
  t.mustChangePassword = q.Int(4) != 0;
  return t;
}

// Uses up the query: it is stepped to its end, and no match gives an empty vector.
std::vector<ClassInfo> ReadClasses(Query& q) {
  std::vector<ClassInfo> out;
  while (q.Step()) out.push_back(ReadClass(q));
  return out;
}

}  // namespace

SqliteClassStore::SqliteClassStore(SqliteWriter& writer, SqlitePool& readers) : writer_(writer), pool_(readers) {
  writer_.Run([&](SqliteConnection& c) {
    c.Exec("CREATE TABLE IF NOT EXISTS class_schema(version INTEGER NOT NULL)");
    // Stays 0 when the version table is still empty, so a new database runs the steps from the
    // first one.
    int version = 0;
    {
      // The inner scope ends this query, and with it the open read, before the tables are changed
      // below.
      auto q = c.Prepare("SELECT version FROM class_schema");
      if (q.Step()) version = q.Int(0);
    }
    // Checked before anything is changed, so tables with a higher version are left as they are.
    if (version > kSchemaVersion)
      throw std::runtime_error("the class tables are from a newer server (version " + std::to_string(version) + ")");
    // Step v leads from version v to v + 1. A database at version 1 skips `kMigrations[0]`, runs
    // `kMigrations[1]` and ends at 2.
    for (int v = version; v < kSchemaVersion; ++v) c.Exec(kMigrations[v]);
    if (version != kSchemaVersion) {
      // The table has no key to update by, so the old row is deleted first; two rows would make
      // the SELECT above pick either.
      c.Exec("DELETE FROM class_schema");
      c.Prepare("INSERT INTO class_schema(version) VALUES(?)").Bind(1, kSchemaVersion).Run();
    }
  });
}

bool SqliteClassStore::AddTeacher(const std::string& email, const std::string& school, const std::string& hash) {
  return writer_.Run([&](SqliteConnection& c) {
    // The email is UNIQUE, so a second teacher with the same one is ignored, changes no row and
    // gives false; the first keeps their password. New teachers start with mustchange set, which
    // `SetPassword` clears.
    auto q = c.Prepare("INSERT OR IGNORE INTO teachers(email, school, passwordhash, mustchange) VALUES(?, ?, ?, 1)");
    q.Bind(1, email).Bind(2, school).Bind(3, hash).Run();
    return c.Changes() == 1;
  });
}

std::optional<Teacher> SqliteClassStore::FindTeacher(const std::string& email) {
  // The reader is declared before the query, so the query goes first and its statement is reset
  // while the connection is still held. The other lookups keep the same order.
  auto c = pool_.Reader();
  auto q = c->Prepare("SELECT id, email, school, passwordhash, mustchange FROM teachers WHERE email = ?");
  q.Bind(1, email);
  if (!q.Step()) return std::nullopt;
  return ReadTeacher(q);
}

std::optional<Teacher> SqliteClassStore::TeacherById(std::int64_t id) {
  auto c = pool_.Reader();
  auto q = c->Prepare("SELECT id, email, school, passwordhash, mustchange FROM teachers WHERE id = ?");
  q.Bind(1, id);
  if (!q.Step()) return std::nullopt;
  return ReadTeacher(q);
}

void SqliteClassStore::SetPassword(std::int64_t teacherId, const std::string& hash) {
  return writer_.Run([&](SqliteConnection& c) {
    // Sessions already open are not touched here; `EndSessionsOf` ends them. An unknown id changes
    // nothing and is not reported.
    c.Prepare("UPDATE teachers SET passwordhash = ?, mustchange = 0 WHERE id = ?").Bind(1, hash).Bind(2, teacherId).Run();
  });
}

bool SqliteClassStore::RemoveTeacher(const std::string& email) {
  return writer_.Run([&](SqliteConnection& c) {
    // The teacher's sessions and classes go by ON DELETE CASCADE, and the class members with the
    // classes. SQLite does this only on a connection with foreign_keys on, as `Setup` in
    // SqliteDatabase.cpp turns it on.
    c.Prepare("DELETE FROM teachers WHERE email = ?").Bind(1, email).Run();
    // Rows removed by the cascade are not counted, so this is 1 however many classes the teacher
    // had.
    return c.Changes() == 1;
  });
}

void SqliteClassStore::AddSession(const std::string& tokenHash, const TeacherSession& s) {
  return writer_.Run([&](SqliteConnection& c) {
    // Expired sessions go whenever a new one comes, so the table never grows without end.
    c.Prepare("DELETE FROM teacher_sessions WHERE expires <= ?").Bind(1, s.expires - 86400 * 30).Run();
    c.Prepare("INSERT INTO teacher_sessions(tokenhash, teacherid, csrf, expires) VALUES(?, ?, ?, ?)")
        .Bind(1, tokenHash).Bind(2, s.teacherId).Bind(3, s.csrf).Bind(4, s.expires).Run();
  });
}

std::optional<TeacherSession> SqliteClassStore::FindSession(const std::string& tokenHash, std::int64_t now) {
  auto c = pool_.Reader();
  // The expiry is tested here, so a stored row past its time is not found, whether or not
  // `AddSession` has removed it yet. A session that expires exactly at `now` is already over.
  auto q = c->Prepare("SELECT teacherid, csrf, expires FROM teacher_sessions WHERE tokenhash = ? AND expires > ?");
  q.Bind(1, tokenHash).Bind(2, now);
  if (!q.Step()) return std::nullopt;
  return TeacherSession{q.Int64(0), q.Text(1), q.Int64(2)};
}

void SqliteClassStore::EndSession(const std::string& tokenHash) {
  return writer_.Run([&](SqliteConnection& c) {
    c.Prepare("DELETE FROM teacher_sessions WHERE tokenhash = ?").Bind(1, tokenHash).Run();
  });
}

void SqliteClassStore::EndSessionsOf(std::int64_t teacherId) {
  return writer_.Run([&](SqliteConnection& c) {
    c.Prepare("DELETE FROM teacher_sessions WHERE teacherid = ?").Bind(1, teacherId).Run();
  });
}

std::optional<ClassInfo> SqliteClassStore::CreateClass(std::int64_t teacherId, const std::string& name,
                                                       const std::string& joinCode) {
  // Gives nullopt when the join code is taken, so the caller can try another. An unknown teacher
  // is different: OR IGNORE does not cover foreign keys, so with those on the insert throws.
  return writer_.Run([&](SqliteConnection& c) -> std::optional<ClassInfo> {
    c.Prepare("INSERT OR IGNORE INTO classes(teacherid, name, joincode) VALUES(?, ?, ?)")
        .Bind(1, teacherId).Bind(2, name).Bind(3, joinCode).Run();
    if (c.Changes() != 1) return std::nullopt;
    // Read back on the writer's connection, in the same unit, to return the new id and the column
    // defaults, such as 3 fluency seconds and the switches off.
    auto q = c.Prepare(std::string("SELECT ") + kClassColumns + " FROM classes WHERE joincode = ?");
    q.Bind(1, joinCode);
    if (!q.Step()) return std::nullopt;
    return ReadClass(q);
  });
}

std::vector<ClassInfo> SqliteClassStore::ClassesOf(std::int64_t teacherId) {
  auto c = pool_.Reader();
  auto q = c->Prepare(std::string("SELECT ") + kClassColumns + " FROM classes WHERE teacherid = ? ORDER BY id");
  q.Bind(1, teacherId);
  return ReadClasses(q);
}

std::optional<ClassInfo> SqliteClassStore::FindClass(std::int64_t classId) {
  auto c = pool_.Reader();
  auto q = c->Prepare(std::string("SELECT ") + kClassColumns + " FROM classes WHERE id = ?");
  q.Bind(1, classId);
  if (!q.Step()) return std::nullopt;
  return ReadClass(q);
}

std::optional<ClassInfo> SqliteClassStore::ClassByCode(const std::string& joinCode) {
  auto c = pool_.Reader();
  auto q = c->Prepare(std::string("SELECT ") + kClassColumns + " FROM classes WHERE joincode = ?");
  q.Bind(1, joinCode);
  if (!q.Step()) return std::nullopt;
  return ReadClass(q);
}

bool SqliteClassStore::SetJoinCode(std::int64_t classId, const std::string& joinCode) {
  return writer_.Run([&](SqliteConnection& c) {
    // A code used by another class is ignored and the old one stays. False therefore means either
    // a clash or an unknown class; setting the code the class already has counts as a change and
    // gives true.
    c.Prepare("UPDATE OR IGNORE classes SET joincode = ? WHERE id = ?").Bind(1, joinCode).Bind(2, classId).Run();
    return c.Changes() == 1;
  });
}

void SqliteClassStore::SetArrangements(std::int64_t classId, const ClassArrangements& a) {
  return writer_.Run([&](SqliteConnection& c) {
    c.Prepare("UPDATE classes SET fluencyseconds = ?, calm = ?, audio = ?, nextbutton = ? WHERE id = ?")
        .Bind(1, a.fluencySeconds).Bind(2, a.calm ? 1 : 0).Bind(3, a.audio ? 1 : 0).Bind(4, a.nextButton ? 1 : 0)
        .Bind(5, classId).Run();
  });
}

void SqliteClassStore::Join(std::int64_t classId, const std::string& playerId, std::int64_t now) {
  return writer_.Run([&](SqliteConnection& c) {
    // Joining again is ignored by UNIQUE(classid, playerid), so the first joining time and member
    // id are kept.
    c.Prepare("INSERT OR IGNORE INTO class_members(classid, playerid, joined) VALUES(?, ?, ?)")
        .Bind(1, classId).Bind(2, playerId).Bind(3, now).Run();
  });
}

bool SqliteClassStore::Leave(std::int64_t classId, const std::string& playerId) {
  return writer_.Run([&](SqliteConnection& c) {
    c.Prepare("DELETE FROM class_members WHERE classid = ? AND playerid = ?").Bind(1, classId).Bind(2, playerId).Run();
    return c.Changes() == 1;
  });
}

bool SqliteClassStore::RemoveMember(std::int64_t classId, std::int64_t memberId) {
  return writer_.Run([&](SqliteConnection& c) {
    // The class must match too, so a member id from another class removes nothing and gives false.
    c.Prepare("DELETE FROM class_members WHERE classid = ? AND id = ?").Bind(1, classId).Bind(2, memberId).Run();
    return c.Changes() == 1;
  });
}

std::vector<ClassMember> SqliteClassStore::Members(std::int64_t classId) {
  auto c = pool_.Reader();
  auto q = c->Prepare("SELECT id, playerid, joined FROM class_members WHERE classid = ? ORDER BY id");
  q.Bind(1, classId);
  std::vector<ClassMember> out;
  while (q.Step()) out.push_back(ClassMember{q.Int64(0), q.Text(1), q.Int64(2)});
  return out;
}

std::vector<ClassInfo> SqliteClassStore::ClassesJoinedBy(const std::string& playerId) {
  auto c = pool_.Reader();
  // The columns of `kClassColumns` with a prefix, since class_members has an id as well and a bare
  // one would be ambiguous. Sorted by membership id, so in the order the player joined.
  auto q = c->Prepare(
      "SELECT c.id, c.teacherid, c.name, c.joincode, c.fluencyseconds, c.calm, c.audio, c.nextbutton "
      "FROM classes c JOIN class_members m ON m.classid = c.id WHERE m.playerid = ? ORDER BY m.id");
  q.Bind(1, playerId);
  return ReadClasses(q);
}

void SqliteClassStore::RecordPlay(const std::string& playerId, std::int64_t at, std::int64_t millis) {
  return writer_.Run([&](SqliteConnection& c) {
    // Only this player's old rows are cleared, measured from the new play's time; a play exactly 8
    // days older stays.
    c.Prepare("DELETE FROM plays WHERE playerid = ? AND at < ?").Bind(1, playerId).Bind(2, at - kKeepPlaysSeconds).Run();
    c.Prepare("INSERT INTO plays(playerid, at, millis) VALUES(?, ?, ?)").Bind(1, playerId).Bind(2, at).Bind(3, millis).Run();
  });
}

PlayActivity SqliteClassStore::Activity(const std::string& playerId, std::int64_t since) {
  auto c = pool_.Reader();
  // One pass gives both answers, and they cover different spans: the sum counts plays from `since`
  // on, the maximum looks at all kept plays. With plays of 5000 ms at 100 and 7000 ms at 200 and
  // since = 150, the result is 7000 and 200. An aggregate returns a row even without plays, and
  // COALESCE makes both values 0 then.
  auto q = c->Prepare(
      "SELECT COALESCE(SUM(CASE WHEN at >= ? THEN millis ELSE 0 END), 0), COALESCE(MAX(at), 0) "
      "FROM plays WHERE playerid = ?");
  q.Bind(1, since).Bind(2, playerId);
  PlayActivity a;
  if (q.Step()) {
    a.millisSince = q.Int64(0);
    a.lastSeen = q.Int64(1);
  }
  return a;
}

void SqliteClassStore::StartPlayClock(const std::string& playerId, std::int64_t at) {
  writer_.Run([&](SqliteConnection& c) {
    // Replaces a clock that is already there, where the insert in `BookPlay` leaves it alone.
    c.Prepare("INSERT OR REPLACE INTO play_clocks(playerid, until) VALUES(?, ?)").Bind(1, playerId).Bind(2, at).Run();
  });
}

bool SqliteClassStore::BookPlay(const std::string& playerId, std::int64_t millis, std::int64_t now,
                                std::int64_t latest, std::int64_t unknown) {
  return writer_.Run([&](SqliteConnection& c) {
    // A player without a clock gets one starting at `unknown`. This row stays even if the booking
    // is then refused.
    c.Prepare("INSERT OR IGNORE INTO play_clocks(playerid, until) VALUES(?, ?)").Bind(1, playerId).Bind(2, unknown).Run();
    // Test and update are one statement, so no other booking can slip between them. With until
    // 1000, millis 500 and latest 1600, the end 1500 fits: at now = 1200 the clock becomes 1500,
    // at now = 1550 it is raised to 1550, so idle time is not saved up for later. With latest 1400
    // no row matches and the clock stays at 1000.
    c.Prepare("UPDATE play_clocks SET until = MAX(until + ?1, ?2) WHERE playerid = ?3 AND until + ?1 <= ?4")
        .Bind(1, millis)
        .Bind(2, now)
        .Bind(3, playerId)
        .Bind(4, latest)
        .Run();
    // Counts the UPDATE alone, as the latest change: true when the play was booked, false when it
    // would have passed `latest`.
    return c.Changes() == 1;
  });
}

void SqliteClassStore::UnbookPlay(const std::string& playerId, std::int64_t millis) {
  writer_.Run([&](SqliteConnection& c) {
    // Subtracts instead of restoring an earlier value, so plays booked in between still count.
    // Without a clock it does nothing.
    c.Prepare("UPDATE play_clocks SET until = until - ? WHERE playerid = ?").Bind(1, millis).Bind(2, playerId).Run();
  });
}

void SqliteClassStore::CountRefused(const std::string& playerId, std::int64_t week) {
  writer_.Run([&](SqliteConnection& c) {
    // Older weeks are never shown.
    c.Prepare("DELETE FROM refused_results WHERE playerid = ? AND week < ?").Bind(1, playerId).Bind(2, week).Run();
    // The first refusal of a week inserts 1 and later ones add to it, with no separate read.
    c.Prepare(
         "INSERT INTO refused_results(playerid, week, count) VALUES(?, ?, 1) "
         "ON CONFLICT(playerid, week) DO UPDATE SET count = count + 1")
        .Bind(1, playerId)
        .Bind(2, week)
        .Run();
  });
}

int SqliteClassStore::Refused(const std::string& playerId, std::int64_t week) {
  auto c = pool_.Reader();
  auto q = c->Prepare("SELECT count FROM refused_results WHERE playerid = ? AND week = ?");
  q.Bind(1, playerId).Bind(2, week);
  // No row means nothing was refused that week.
  return q.Step() ? q.Int(0) : 0;
}

void SqliteClassStore::ForgetPlayer(const std::string& playerId) {
  return writer_.Run([&](SqliteConnection& c) {
    // A new table with rows per player must be added to this list, as nothing cascades from a
    // player. Table names cannot be bound, so they come from these literals only.
    for (const char* table : {"class_members", "plays", "play_clocks", "refused_results"})
      c.Prepare(std::string("DELETE FROM ") + table + " WHERE playerid = ?").Bind(1, playerId).Run();
  });
}

}  // namespace brontix::server
