/*
 * Keeps teachers, their sessions, classes, members and the players' play records in PostgreSQL.
 * The constructor migrates the tables before any other call can use them. Each method then leases
 * a pooled connection until it returns, runs its statements with the values as parameters, and
 * turns the rows into plain structs by column position. Most outcomes are read from the count of
 * changed rows, so a conflict or a missing row becomes false or an empty result. A statement
 * outside BEGIN and COMMIT commits by itself.
 */
#include "server/PostgresClassStore.h"

#include <stdexcept>

#include "server/PgMigration.h"

namespace brontix::server {
namespace {

using Result = PgConnection::Result;

// These settings belong to the session and are lost with it, so the pool applies them again to a
// remade connection.
void Setup(PgConnection& c) { c.Exec("SET lock_timeout = '3s'; SET statement_timeout = '20s'"); }

// Each step takes the class tables from the version before it to its own number.
const char* const kMigrations[] = {
    R"SQL(
CREATE TABLE teachers(
  id BIGSERIAL PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  school TEXT NOT NULL,
  passwordhash TEXT NOT NULL,
  mustchange INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE teacher_sessions(
  tokenhash TEXT PRIMARY KEY,
  teacherid BIGINT NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
  csrf TEXT NOT NULL,
  expires BIGINT NOT NULL
);
CREATE TABLE classes(
  id BIGSERIAL PRIMARY KEY,
  teacherid BIGINT NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  joincode TEXT NOT NULL UNIQUE,
  fluencyseconds INTEGER NOT NULL DEFAULT 3,
  calm INTEGER NOT NULL DEFAULT 0,
  audio INTEGER NOT NULL DEFAULT 0,
  nextbutton INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX classes_by_teacher ON classes(teacherid, id);
CREATE TABLE class_members(
  id BIGSERIAL PRIMARY KEY,
  classid BIGINT NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
  playerid TEXT COLLATE "C" NOT NULL,
  joined BIGINT NOT NULL,
  UNIQUE(classid, playerid)
);
CREATE INDEX class_members_by_player ON class_members(playerid);
CREATE TABLE plays(
  seq BIGSERIAL PRIMARY KEY,
  playerid TEXT COLLATE "C" NOT NULL,
  at BIGINT NOT NULL,
  millis BIGINT NOT NULL
);
CREATE INDEX plays_by_player ON plays(playerid, at);
)SQL",
    // 2: each player's clock of play counted, and their refused results a week.
    R"SQL(
CREATE TABLE play_clocks(
  playerid TEXT COLLATE "C" PRIMARY KEY,
  until BIGINT NOT NULL
);
CREATE TABLE refused_results(
  playerid TEXT COLLATE "C" NOT NULL,
  week BIGINT NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY(playerid, week)
);
)SQL",
};
// A step added without raising kSchemaVersion, or the reverse, does not compile.
static_assert(std::size(kMigrations) == PostgresClassStore::kSchemaVersion);


// Plays older than this are never asked for ("this week"), so they go.
constexpr std::int64_t kKeepPlaysSeconds = 8 * 86400;

// ReadClass reads these by position, so a column added or moved here must be changed there too,
// and in ClassesJoinedBy, which spells out the same list with a table prefix.
constexpr const char* kClassColumns = "id, teacherid, name, joincode, fluencyseconds, calm, audio, nextbutton";

// Expects the columns in the order of kClassColumns. The flags are INTEGER columns, so any number
// but 0 reads as true.
ClassInfo ReadClass(const Result& q, int i) {
  ClassInfo c;
  c.id = q.Int64(i, 0);
  c.teacherId = q.Int64(i, 1);
  c.name = q.Text(i, 2);
  c.joinCode = q.Text(i, 3);
  c.arrangements.fluencySeconds = q.Int(i, 4);
  c.arrangements.calm = q.Int(i, 5) != 0;
  c.arrangements.audio = q.Int(i, 6) != 0;
  c.arrangements.nextButton = q.Int(i, 7) != 0;
  return c;
}

std::optional<ClassInfo> OneClass(const Result& q) {
  if (q.Rows() == 0) return std::nullopt;
  return ReadClass(q, 0);
}

std::vector<ClassInfo> ReadClasses(const Result& q) {
  std::vector<ClassInfo> out;
  for (int i = 0; i < q.Rows(); ++i) out.push_back(ReadClass(q, i));
  return out;
}

// FindTeacher and TeacherById must both select id, email, school, passwordhash and mustchange in
// this order.
std::optional<Teacher> OneTeacher(const Result& q) {
  if (q.Rows() == 0) return std::nullopt;
  Teacher t;
  t.id = q.Int64(0, 0);
  t.email = q.Text(0, 1);
  t.school = q.Text(0, 2);
  t.passwordHash = q.Text(0, 3);
  t.mustChangePassword = q.Int(0, 4) != 0;
  return t;
}

// The flag columns are INTEGER, so a bool is sent as the text of 1 or 0.
PgConnection::Param B(bool b) { return std::string(b ? "1" : "0"); }

}  // namespace

// Throws when the database cannot be reached or the migration fails, so no store exists with
// tables of the wrong version. The lease taken here goes back to the pool at the end of the body.
PostgresClassStore::PostgresClassStore(const std::string& address, int connections)
    : pool_(address, connections, &Setup) {
  auto c = pool_.Get();
  PgMigration{"class_schema", 7301947, kMigrations, kSchemaVersion, nullptr}.Run(*c);
}

// An email already in use inserts nothing, so the count is 0 and the answer false; the existing
// teacher keeps their school and password. A new teacher starts with mustchange at 1, which
// SetPassword clears.
bool PostgresClassStore::AddTeacher(const std::string& email, const std::string& school, const std::string& hash) {
  auto c = pool_.Get();
  return c->Run("INSERT INTO teachers(email, school, passwordhash, mustchange) VALUES($1, $2, $3, 1) "
                "ON CONFLICT DO NOTHING",
                {P(email), P(school), P(hash)})
             .Changed() == 1;
}

std::optional<Teacher> PostgresClassStore::FindTeacher(const std::string& email) {
  auto c = pool_.Get();
  return OneTeacher(c->Run("SELECT id, email, school, passwordhash, mustchange FROM teachers WHERE email = $1", {P(email)}));
}

std::optional<Teacher> PostgresClassStore::TeacherById(std::int64_t id) {
  auto c = pool_.Get();
  return OneTeacher(c->Run("SELECT id, email, school, passwordhash, mustchange FROM teachers WHERE id = $1", {P(id)}));
}

// Stores the hash as given and leaves open sessions alone; ending those takes a call of
// EndSessionsOf. An unknown id changes nothing and is not reported.
void PostgresClassStore::SetPassword(std::int64_t teacherId, const std::string& hash) {
  auto c = pool_.Get();
  c->Run("UPDATE teachers SET passwordhash = $1, mustchange = 0 WHERE id = $2", {P(hash), P(teacherId)});
}

// The foreign keys cascade: the teacher's sessions and classes go too, and with the classes their
// memberships. Plays belong to the players and stay.
bool PostgresClassStore::RemoveTeacher(const std::string& email) {
  auto c = pool_.Get();
  return c->Run("DELETE FROM teachers WHERE email = $1", {P(email)}).Changed() == 1;
}

// The cutoff is counted from the new session's own expiry, not from a clock: one that ends on day
// 100 clears those that ended on day 70 or before.
void PostgresClassStore::AddSession(const std::string& tokenHash, const TeacherSession& s) {
  auto c = pool_.Get();
  // Expired sessions go whenever a new one comes, so the table never grows without end.
  c->Run("DELETE FROM teacher_sessions WHERE expires <= $1", {P(s.expires - 86400 * 30)});
  c->Run("INSERT INTO teacher_sessions(tokenhash, teacherid, csrf, expires) VALUES($1, $2, $3, $4)",
         {P(tokenHash), P(s.teacherId), P(s.csrf), P(s.expires)});
}

// A session that expires exactly at now is already over. An expired row may still be in the table,
// so the time is checked here and not left to the clearing in AddSession.
std::optional<TeacherSession> PostgresClassStore::FindSession(const std::string& tokenHash, std::int64_t now) {
  auto c = pool_.Get();
  const auto q = c->Run("SELECT teacherid, csrf, expires FROM teacher_sessions WHERE tokenhash = $1 AND expires > $2",
                        {P(tokenHash), P(now)});
  if (q.Rows() == 0) return std::nullopt;
  return TeacherSession{q.Int64(0, 0), q.Text(0, 1), q.Int64(0, 2)};
}

void PostgresClassStore::EndSession(const std::string& tokenHash) {
  auto c = pool_.Get();
  c->Run("DELETE FROM teacher_sessions WHERE tokenhash = $1", {P(tokenHash)});
}

void PostgresClassStore::EndSessionsOf(std::int64_t teacherId) {
  auto c = pool_.Get();
  c->Run("DELETE FROM teacher_sessions WHERE teacherid = $1", {P(teacherId)});
}

// RETURNING hands back the stored row, with its new id and the column defaults such as
// fluencyseconds 3. When the join code is taken no row is inserted or returned, so the result is
// empty and the caller can try another code.
std::optional<ClassInfo> PostgresClassStore::CreateClass(std::int64_t teacherId, const std::string& name,
                                                         const std::string& joinCode) {
  auto c = pool_.Get();
  return OneClass(c->Run("INSERT INTO classes(teacherid, name, joincode) VALUES($1, $2, $3) ON CONFLICT DO NOTHING "
                         "RETURNING " + std::string(kClassColumns),
                         {P(teacherId), P(name), P(joinCode)}));
}

std::vector<ClassInfo> PostgresClassStore::ClassesOf(std::int64_t teacherId) {
  auto c = pool_.Get();
  return ReadClasses(
      c->Run(std::string("SELECT ") + kClassColumns + " FROM classes WHERE teacherid = $1 ORDER BY id", {P(teacherId)}));
}

std::optional<ClassInfo> PostgresClassStore::FindClass(std::int64_t classId) {
  auto c = pool_.Get();
  return OneClass(c->Run(std::string("SELECT ") + kClassColumns + " FROM classes WHERE id = $1", {P(classId)}));
}

std::optional<ClassInfo> PostgresClassStore::ClassByCode(const std::string& joinCode) {
  auto c = pool_.Get();
  return OneClass(c->Run(std::string("SELECT ") + kClassColumns + " FROM classes WHERE joincode = $1", {P(joinCode)}));
}

// False also when there is no such class. Giving a class the code it already has succeeds: the row
// is its own, so NOT EXISTS holds, and PostgreSQL counts it as changed.
bool PostgresClassStore::SetJoinCode(std::int64_t classId, const std::string& joinCode) {
  auto c = pool_.Get();
  // A code another class holds is refused, as on SQLite, rather than raised as an error.
  return c->Run("UPDATE classes SET joincode = $1 WHERE id = $2 AND NOT EXISTS "
                "(SELECT 1 FROM classes WHERE joincode = $1 AND id <> $2)",
                {P(joinCode), P(classId)})
             .Changed() == 1;
}

void PostgresClassStore::SetArrangements(std::int64_t classId, const ClassArrangements& a) {
  auto c = pool_.Get();
  c->Run("UPDATE classes SET fluencyseconds = $1, calm = $2, audio = $3, nextbutton = $4 WHERE id = $5",
         {P(a.fluencySeconds), B(a.calm), B(a.audio), B(a.nextButton), P(classId)});
}

// Joining twice keeps the first row, with its member id and its joined time.
void PostgresClassStore::Join(std::int64_t classId, const std::string& playerId, std::int64_t now) {
  auto c = pool_.Get();
  c->Run("INSERT INTO class_members(classid, playerid, joined) VALUES($1, $2, $3) ON CONFLICT DO NOTHING",
         {P(classId), P(playerId), P(now)});
}

bool PostgresClassStore::Leave(std::int64_t classId, const std::string& playerId) {
  auto c = pool_.Get();
  return c->Run("DELETE FROM class_members WHERE classid = $1 AND playerid = $2", {P(classId), P(playerId)}).Changed() == 1;
}

// The class is part of the condition, so a member id from another class removes nothing and gives
// false.
bool PostgresClassStore::RemoveMember(std::int64_t classId, std::int64_t memberId) {
  auto c = pool_.Get();
  return c->Run("DELETE FROM class_members WHERE classid = $1 AND id = $2", {P(classId), P(memberId)}).Changed() == 1;
}

std::vector<ClassMember> PostgresClassStore::Members(std::int64_t classId) {
  auto c = pool_.Get();
  const auto q = c->Run("SELECT id, playerid, joined FROM class_members WHERE classid = $1 ORDER BY id", {P(classId)});
  std::vector<ClassMember> out;
  for (int i = 0; i < q.Rows(); ++i) out.push_back(ClassMember{q.Int64(i, 0), q.Text(i, 1), q.Int64(i, 2)});
  return out;
}

// Classes come in the order the player joined them, as m.id grows with each membership. The
// prefixes are needed because both tables have an id.
std::vector<ClassInfo> PostgresClassStore::ClassesJoinedBy(const std::string& playerId) {
  auto c = pool_.Get();
  return ReadClasses(
      c->Run("SELECT c.id, c.teacherid, c.name, c.joincode, c.fluencyseconds, c.calm, c.audio, c.nextbutton "
             "FROM classes c JOIN class_members m ON m.classid = c.id WHERE m.playerid = $1 ORDER BY m.id",
             {P(playerId)}));
}

void PostgresClassStore::RecordPlay(const std::string& playerId, std::int64_t at, std::int64_t millis) {
  auto c = pool_.Get();
  // One transaction, so the old plays go only if the new one is stored.
  c->Exec("BEGIN");
  try {
    // Only this player's plays are trimmed. The span is 691200 seconds: a play at 1000000 clears
    // those before 308800.
    c->Run("DELETE FROM plays WHERE playerid = $1 AND at < $2", {P(playerId), P(at - kKeepPlaysSeconds)});
    c->Run("INSERT INTO plays(playerid, at, millis) VALUES($1, $2, $3)", {P(playerId), P(at), P(millis)});
    c->Exec("COMMIT");
  } catch (...) {
    // The connection goes back to the pool, where the next user would otherwise meet the failed
    // transaction. On a broken connection there is nothing to send it to, and the server drops the
    // transaction itself.
    if (c->Healthy()) c->Exec("ROLLBACK");
    throw;
  }
}

PlayActivity PostgresClassStore::Activity(const std::string& playerId, std::int64_t since) {
  auto c = pool_.Get();
  // The time is summed from since on, while the last play is taken from all that are kept. Without
  // plays both aggregates are NULL, and COALESCE makes them 0.
  const auto q = c->Run(
      "SELECT COALESCE(SUM(CASE WHEN at >= $1 THEN millis ELSE 0 END), 0), COALESCE(MAX(at), 0) "
      "FROM plays WHERE playerid = $2",
      {P(since), P(playerId)});
  PlayActivity a;
  if (q.Rows()) {
    a.millisSince = q.Int64(0, 0);
    a.lastSeen = q.Int64(0, 1);
  }
  return a;
}

// Sets the clock outright, even back to an earlier time, unlike BookPlay, which only creates a
// missing one.
void PostgresClassStore::StartPlayClock(const std::string& playerId, std::int64_t at) {
  auto c = pool_.Get();
  c->Run("INSERT INTO play_clocks(playerid, until) VALUES($1, $2) ON CONFLICT(playerid) DO UPDATE SET until = $2",
         {P(playerId), P(at)});
}

bool PostgresClassStore::BookPlay(const std::string& playerId, std::int64_t millis, std::int64_t now,
                                  std::int64_t latest, std::int64_t unknown) {
  auto c = pool_.Get();
  // A player without a clock starts at unknown, as the UPDATE below needs a row to work on. An
  // existing clock is left as it is.
  c->Run("INSERT INTO play_clocks(playerid, until) VALUES($1, $2) ON CONFLICT DO NOTHING", {P(playerId), P(unknown)});
  // One statement: two results of the player at once cannot both take the same time.
  return c->Run("UPDATE play_clocks SET until = GREATEST(until + $1, $2) WHERE playerid = $3 AND until + $1 <= $4",
                {P(millis), P(now), P(playerId), P(latest)})
             .Changed() == 1;
}

// Takes back only the booked time, not a jump to now. A clock at 1000 booked for 500 when now is
// 9000 moves to 9000, and returns to 8500 here.
void PostgresClassStore::UnbookPlay(const std::string& playerId, std::int64_t millis) {
  auto c = pool_.Get();
  c->Run("UPDATE play_clocks SET until = until - $1 WHERE playerid = $2", {P(millis), P(playerId)});
}

void PostgresClassStore::CountRefused(const std::string& playerId, std::int64_t week) {
  auto c = pool_.Get();
  // Older weeks are never shown.
  c->Run("DELETE FROM refused_results WHERE playerid = $1 AND week < $2", {P(playerId), P(week)});
  // The first refusal of a week stores 1, the next makes it 2. The old count needs its table name,
  // since the row that was refused has a column of that name too.
  c->Run("INSERT INTO refused_results(playerid, week, count) VALUES($1, $2, 1) "
         "ON CONFLICT(playerid, week) DO UPDATE SET count = refused_results.count + 1",
         {P(playerId), P(week)});
}

int PostgresClassStore::Refused(const std::string& playerId, std::int64_t week) {
  auto c = pool_.Get();
  const auto q = c->Run("SELECT count FROM refused_results WHERE playerid = $1 AND week = $2", {P(playerId), P(week)});
  return q.Rows() ? q.Int(0, 0) : 0;
}

void PostgresClassStore::ForgetPlayer(const std::string& playerId) {
  auto c = pool_.Get();
  c->Exec("BEGIN");
  try {
    // A table name cannot be a parameter, so it is joined into the text, from this fixed list
    // alone. These are the tables with a playerid; a new one must be added here, or its rows
    // outlive the player.
    for (const char* table : {"class_members", "plays", "play_clocks", "refused_results"})
      c->Run(std::string("DELETE FROM ") + table + " WHERE playerid = $1", {P(playerId)});
    c->Exec("COMMIT");
  } catch (...) {
    if (c->Healthy()) c->Exec("ROLLBACK");
    throw;
  }
}

}  // namespace brontix::server
