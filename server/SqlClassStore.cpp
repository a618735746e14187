/*
 * Keeps teachers, their sessions, classes, memberships and play time in SQL tables; each method
 * makes one Read or Write call on db_ and runs its statements on the session it is handed. Rows
 * become structs by column position, so column lists and readers must change together. Writes that
 * may miss or collide mostly report it through the number of changed rows or an empty result
 * rather than an error. Overview gathers a whole class in one batch of reads and joins the parts
 * by player id. The play clock methods share one row per player, which BookPlay's caller can undo
 * with UnbookPlay.
 */
#include "server/SqlClassStore.h"

#include <map>

#include "server/CheckLists.h"
#include "server/FactTable.h"
#include "server/StoreRows.h"

namespace brontix::server {
namespace {

// The order is a contract with ReadClass, which reads positions 0 to 10. ClassesJoinedBy writes
// the same list out itself and reads two more columns after it, so a new column has to be added
// there as well.
constexpr const char* kClassColumns =
    "id, teacherid, name, joincode, fluencyseconds, calm, audio, nextbutton, timealert, largetext, keyboardonly";
constexpr const char* kTeacherColumns = "id, email, school, passwordhash, mustchange";

// Also fits rows with more columns after the first eleven, which ClassesJoinedBy relies on.
// Switches are stored as integers, and a non-zero one counts as on.
ClassInfo ReadClass(const SqlRows::Row& q) {
  ClassInfo c;
  c.id = q.Int64(0);
  c.teacherId = q.Int64(1);
  c.name = q.Text(2);
  c.joinCode = q.Text(3);
  c.arrangements.fluencySeconds = q.Int(4);
  c.arrangements.calm = q.Int(5) != 0;
  c.arrangements.audio = q.Int(6) != 0;
  c.arrangements.nextButton = q.Int(7) != 0;
  c.arrangements.timeAlert = q.Int(8) != 0;
  c.arrangements.largeText = q.Int(9) != 0;
  c.arrangements.keyboardOnly = q.Int(10) != 0;
  return c;
}

std::vector<ClassInfo> ReadClasses(const SqlRows& rows) {
  std::vector<ClassInfo> out;
  for (const auto r : rows) out.push_back(ReadClass(r));
  return out;
}

// No row becomes nullopt, which is how the lookups say not found and how CreateClass says the
// insert was refused.
std::optional<ClassInfo> OneClass(const SqlRows& rows) {
  if (rows.empty()) return std::nullopt;
  return ReadClass(rows.front());
}

std::optional<Teacher> OneTeacher(const SqlRows& rows) {
  if (rows.empty()) return std::nullopt;
  const auto q = rows.front();
  Teacher t;
  t.id = q.Int64(0);
  t.email = q.Text(1);
  t.school = q.Text(2);
  t.passwordHash = q.Text(3);
  t.mustChangePassword = q.Int(4) != 0;
  return t;
}

}  // namespace

// A new teacher starts with mustchange 1, which SetPassword later clears. If the row conflicts
// with an existing one, the insert does nothing, Changed() is 0 and the answer is false.
bool SqlClassStore::AddTeacher(const std::string& email, const std::string& school, const std::string& hash) {
  return db_->Write([&](SqlSession& s) {
    return s.Run("INSERT INTO teachers(email, school, passwordhash, mustchange) VALUES(?, ?, ?, 1) "
                 "ON CONFLICT DO NOTHING",
                 {email, school, hash})
               .Changed() == 1;
  });
}

std::optional<Teacher> SqlClassStore::FindTeacher(const std::string& email) {
  return db_->Read([&](SqlSession& s) {
    return OneTeacher(s.Run(std::string("SELECT ") + kTeacherColumns + " FROM teachers WHERE email = ?", {email}));
  });
}

std::optional<Teacher> SqlClassStore::TeacherById(std::int64_t id) {
  return db_->Read([&](SqlSession& s) {
    return OneTeacher(s.Run(std::string("SELECT ") + kTeacherColumns + " FROM teachers WHERE id = ?", {id}));
  });
}

void SqlClassStore::SetPassword(std::int64_t teacherId, const std::string& hash) {
  db_->Write([&](SqlSession& s) {
    s.Run("UPDATE teachers SET passwordhash = ?, mustchange = 0 WHERE id = ?", {hash, teacherId});
  });
}

bool SqlClassStore::RemoveTeacher(const std::string& email) {
  return db_->Write(
      [&](SqlSession& s) { return s.Run("DELETE FROM teachers WHERE email = ?", {email}).Changed() == 1; });
}

// No clock is passed in, so the clean-up cut-off is worked out from the new session: its expiry
// less 30 days (86400 * 30 = 2592000 seconds). That equals the present when sessions last 30 days,
// so a change of their length needs a change here.
void SqlClassStore::AddSession(const std::string& tokenHash, const TeacherSession& t) {
  db_->Write([&](SqlSession& s) {
    // Expired sessions go whenever a new one comes, so the table never grows without end.
    s.Run("DELETE FROM teacher_sessions WHERE expires <= ?", {t.expires - 86400 * 30});
    s.Run("INSERT INTO teacher_sessions(tokenhash, teacherid, csrf, expires) VALUES(?, ?, ?, ?)",
          {tokenHash, t.teacherId, t.csrf, t.expires});
  });
}

std::optional<TeacherSession> SqlClassStore::FindSession(const std::string& tokenHash, std::int64_t now) {
  return db_->Read([&](SqlSession& s) -> std::optional<TeacherSession> {
    // A session whose expiry equals now is already over. Expired rows can stay in the table until
    // AddSession removes them, so the time test is needed here.
    const auto rows =
        s.Run("SELECT teacherid, csrf, expires FROM teacher_sessions WHERE tokenhash = ? AND expires > ?", {tokenHash, now});
    if (rows.empty()) return std::nullopt;
    return TeacherSession{rows.front().Int64(0), rows.front().Text(1), rows.front().Int64(2)};
  });
}

void SqlClassStore::EndSession(const std::string& tokenHash) {
  db_->Write([&](SqlSession& s) { s.Run("DELETE FROM teacher_sessions WHERE tokenhash = ?", {tokenHash}); });
}

void SqlClassStore::EndSessionsOf(std::int64_t teacherId) {
  db_->Write([&](SqlSession& s) { s.Run("DELETE FROM teacher_sessions WHERE teacherid = ?", {teacherId}); });
}

std::optional<ClassInfo> SqlClassStore::CreateClass(std::int64_t teacherId, const std::string& name,
                                                    const std::string& joinCode) {
  return db_->Write([&](SqlSession& s) {
    // On a conflict nothing is inserted and RETURNING gives no row, so the caller gets nullopt and
    // can try another join code. On success the new row comes back, id included, without a second
    // query.
    return OneClass(s.Run("INSERT INTO classes(teacherid, name, joincode) VALUES(?, ?, ?) ON CONFLICT DO NOTHING "
                          "RETURNING " + std::string(kClassColumns),
                          {teacherId, name, joinCode}));
  });
}

std::vector<ClassInfo> SqlClassStore::ClassesOf(std::int64_t teacherId) {
  return db_->Read([&](SqlSession& s) {
    return ReadClasses(
        s.Run(std::string("SELECT ") + kClassColumns + " FROM classes WHERE teacherid = ? ORDER BY id", {teacherId}));
  });
}

std::optional<ClassInfo> SqlClassStore::FindClass(std::int64_t classId) {
  return db_->Read([&](SqlSession& s) {
    return OneClass(s.Run(std::string("SELECT ") + kClassColumns + " FROM classes WHERE id = ?", {classId}));
  });
}

std::optional<ClassInfo> SqlClassStore::ClassByCode(const std::string& joinCode) {
  return db_->Read([&](SqlSession& s) {
    return OneClass(s.Run(std::string("SELECT ") + kClassColumns + " FROM classes WHERE joincode = ?", {joinCode}));
  });
}

// False means that the class does not exist or that another class holds the code. Numbered
// placeholders let both values be used twice. Setting a class's own current code again succeeds,
// because id <> ?2 leaves that class out of the test.
bool SqlClassStore::SetJoinCode(std::int64_t classId, const std::string& joinCode) {
  return db_->Write([&](SqlSession& s) {
    // A code another class holds is refused rather than raised as an error.
    return s.Run("UPDATE classes SET joincode = ?1 WHERE id = ?2 AND NOT EXISTS "
                 "(SELECT 1 FROM classes WHERE joincode = ?1 AND id <> ?2)",
                 {joinCode, classId})
               .Changed() == 1;
  });
}

// All seven arrangements are written together, so the caller must pass the full set, not just the
// changed one.
void SqlClassStore::SetArrangements(std::int64_t classId, const ClassArrangements& a) {
  db_->Write([&](SqlSession& s) {
    s.Run("UPDATE classes SET fluencyseconds = ?, calm = ?, audio = ?, nextbutton = ?, timealert = ?, largetext = ?, "
          "keyboardonly = ? WHERE id = ?",
          {a.fluencySeconds, a.calm, a.audio, a.nextButton, a.timeAlert, a.largeText, a.keyboardOnly, classId});
  });
}

// An insert that conflicts with an existing membership does nothing, so its first joined time,
// display name and access stay.
void SqlClassStore::Join(std::int64_t classId, const std::string& playerId, std::int64_t now) {
  db_->Write([&](SqlSession& s) {
    s.Run("INSERT INTO class_members(classid, playerid, joined) VALUES(?, ?, ?) ON CONFLICT DO NOTHING",
          {classId, playerId, now});
  });
}

bool SqlClassStore::Leave(std::int64_t classId, const std::string& playerId) {
  return db_->Write([&](SqlSession& s) {
    return s.Run("DELETE FROM class_members WHERE classid = ? AND playerid = ?", {classId, playerId}).Changed() == 1;
  });
}

// memberId is the id of the membership row, not the player's id as in Leave. The class is matched
// too, so a member id from another class removes nothing.
bool SqlClassStore::RemoveMember(std::int64_t classId, std::int64_t memberId) {
  return db_->Write([&](SqlSession& s) {
    return s.Run("DELETE FROM class_members WHERE classid = ? AND id = ?", {classId, memberId}).Changed() == 1;
  });
}

std::vector<ClassMember> SqlClassStore::Members(std::int64_t classId) {
  return db_->Read([&](SqlSession& s) {
    std::vector<ClassMember> out;
    for (const auto r :
         s.Run("SELECT id, playerid, joined, displayname, access FROM class_members WHERE classid = ? ORDER BY id", {classId}))
      out.push_back(ClassMember{r.Int64(0), r.Text(1), r.Int64(2), r.Text(3), r.Text(4)});
    return out;
  });
}

bool SqlClassStore::SetDisplayName(std::int64_t classId, std::int64_t memberId, const std::string& name) {
  return db_->Write([&](SqlSession& s) {
    return s.Run("UPDATE class_members SET displayname = ? WHERE classid = ? AND id = ?", {name, classId, memberId})
               .Changed() == 1;
  });
}

bool SqlClassStore::SetChildAccess(std::int64_t classId, std::int64_t memberId, const std::string& access) {
  return db_->Write([&](SqlSession& s) {
    return s.Run("UPDATE class_members SET access = ? WHERE classid = ? AND id = ?", {access, classId, memberId})
               .Changed() == 1;
  });
}

// The columns are spelled out with c. because both tables have an id. The first eleven must stay
// in the order of kClassColumns for ReadClass; joined and access follow at 11 and 12.
std::vector<ClassInfo> SqlClassStore::ClassesJoinedBy(const std::string& playerId) {
  return db_->Read([&](SqlSession& s) {
    std::vector<ClassInfo> out;
    for (const auto r : s.Run("SELECT c.id, c.teacherid, c.name, c.joincode, c.fluencyseconds, c.calm, c.audio, "
                              "c.nextbutton, c.timealert, c.largetext, c.keyboardonly, m.joined, m.access "
                              "FROM classes c JOIN class_members m ON m.classid = c.id "
                              "WHERE m.playerid = ? ORDER BY m.id",
                              {playerId})) {
      out.push_back(ReadClass(r));
      out.back().joined = r.Int64(11);
      out.back().childAccess = r.Text(12);
    }
    return out;
  });
}

PlayActivity SqlClassStore::Activity(const std::string& playerId, std::int64_t since) {
  return db_->Read([&](SqlSession& s) {
    // Time is summed from since onwards, but the last play is looked for over the whole history.
    // With since 1000 and plays of 5000 ms at 900 and 3000 ms at 1100, the result is 3000 and
    // 1100. A player without plays gets 0 and 0 through COALESCE.
    const auto rows = s.Run(
        "SELECT COALESCE(SUM(CASE WHEN at >= ? THEN millis ELSE 0 END), 0), COALESCE(MAX(at), 0) "
        "FROM plays WHERE playerid = ?",
        {since, playerId});
    PlayActivity a;
    if (!rows.empty()) {
      a.millisSince = rows.front().Int64(0);
      a.lastSeen = rows.front().Int64(1);
    }
    return a;
  });
}

std::vector<ChildOverview> SqlClassStore::Overview(std::int64_t classId, std::int64_t since, std::int64_t week,
                                                   int checks, std::int64_t now) {
  return db_->Read(
      [&](SqlSession& s) {
        // Both joined tables have an id, so the player columns need their table's name. The loop
        // puts it after each comma: "id, name" becomes "players.id, players.name". This depends on
        // the list using exactly a comma and one space between plain column names.
        std::string columns = std::string("players.") + StoreRows::kPlayerColumns;
        for (size_t at = columns.find(", "); at != std::string::npos; at = columns.find(", ", at + 2))
          columns.replace(at, 2, ", players.");
        // This read decides who appears and in what order; memberships without a player row drop
        // out in the join.
        const std::string players = "SELECT m.id, m.playerid, m.joined, m.displayname, m.access, " + columns +
                                    " FROM class_members m JOIN players ON players.id = m.playerid "
                                    "WHERE m.classid = ? ORDER BY m.id";
        // Each read covers the whole class; on PostgreSQL all of them go in one round trip.
        const auto read = s.RunAll({
            {players, {classId}},
            {"SELECT m.playerid, COALESCE(SUM(CASE WHEN p.at >= ? THEN p.millis ELSE 0 END), 0), MAX(p.at) "
             "FROM class_members m JOIN plays p ON p.playerid = m.playerid WHERE m.classid = ? GROUP BY m.playerid",
             {since, classId}},
            {"SELECT m.playerid, f.fact, f.box, f.due, f.fastdays, f.recent FROM class_members m "
             "JOIN facts f ON f.playerid = m.playerid WHERE m.classid = ?",
             {classId}},
            {"SELECT m.playerid, s.corrects, s.incorrects, s.correcttimes FROM class_members m "
             "JOIN stats s ON s.playerid = m.playerid WHERE m.classid = ?",
             {classId}},
            {"SELECT playerid, checkid, timestamp, score, questions, answers, times FROM "
             "(SELECT c.playerid, c.checkid, c.timestamp, c.score, c.questions, c.answers, c.times, c.seq, "
             "ROW_NUMBER() OVER (PARTITION BY c.playerid ORDER BY c.seq DESC) AS n "
             "FROM class_members m JOIN checks c ON c.playerid = m.playerid WHERE m.classid = ?) AS latest "
             "WHERE n <= ? ORDER BY playerid, seq DESC",
             {classId, checks}},
            {"SELECT m.playerid, r.count FROM class_members m JOIN refused_results r ON r.playerid = m.playerid "
             "WHERE m.classid = ? AND r.week = ?",
             {classId, week}},
        });
        // Results are used by index, read[0] to read[5], in the order of the statements above, so
        // a query added in the middle shifts the ones after it.
        std::vector<ChildOverview> out;
        std::map<std::string, size_t> at;
        for (const auto r : read[0]) {
          ChildOverview c;
          c.member = ClassMember{r.Int64(0), r.Text(1), r.Int64(2), r.Text(3), r.Text(4)};
          c.player = StoreRows::PlayerOf(r, 5);  // after the member's five columns
          at[c.member.playerId] = out.size();
          out.push_back(std::move(c));
        }
        // Gives null for a player not in the roster, and the row is then skipped. The pointers
        // stay good because out no longer grows from here on. Children without rows in a later
        // read keep the struct's defaults.
        const auto child = [&](const std::string& id) -> ChildOverview* {
          const auto it = at.find(id);
          return it == at.end() ? nullptr : &out[it->second];
        };
        for (const auto r : read[1])
          if (auto* c = child(r.Text(0))) c->activity = {r.Int64(1), r.Int64(2)};
        // One state at a time: a whole book per child would be 144 states each.
        for (const auto r : read[2])
          if (auto* c = child(r.Text(0))) {
            // The fact's columns start at 1, after the player id. The standing is kept for the
            // fact itself, while needsCheck is just a count for the child.
            const auto [fact, state] = FactTable::StateOf(r, 1, c->member.playerId);
            c->standings.emplace_back(fact, state.standing());
            if (state.needsCheck(now)) ++c->needsCheck;
          }
        for (const auto r : read[3])
          if (auto* c = child(r.Text(0))) c->stats = StoreRows::StatsOf(r, 1);
        for (const auto r : read[4])
          if (auto* c = child(r.Text(0)))
            c->checks.push_back(
                CheckRecord{r.Text(1), r.Int64(2), r.Int(3), CheckLists{r.Text(4), r.Text(5), r.Text(6)}.Answers()});
        for (const auto r : read[5])
          if (auto* c = child(r.Text(0))) c->refused = r.Int(1);
        return out;
      },
      true);
}

// Sets the clock to at whether or not the player has a row, replacing an earlier value even when
// that was later.
void SqlClassStore::StartPlayClock(const std::string& playerId, std::int64_t at) {
  db_->Write([&](SqlSession& s) {
    s.Run("INSERT INTO play_clocks(playerid, until) VALUES(?, ?) ON CONFLICT(playerid) DO UPDATE SET until = excluded.until",
          {playerId, at});
  });
}

// The statements come from StoreRows::BookPlay, and the row count of the second one, index 1,
// decides the answer; changing their order there changes the meaning here.
bool SqlClassStore::BookPlay(const std::string& playerId, std::int64_t millis, std::int64_t now, std::int64_t latest,
                             std::int64_t unknown) {
  return db_->Write(
      [&](SqlSession& s) { return s.RunAll(StoreRows::BookPlay(playerId, millis, now, latest, unknown))[1].Changed() == 1; });
}

// Moves the clock back by the play's length: an until of 90000 less 30000 becomes 60000. A player
// without a clock row is left alone.
void SqlClassStore::UnbookPlay(const std::string& playerId, std::int64_t millis) {
  db_->Write([&](SqlSession& s) {
    s.Run("UPDATE play_clocks SET until = until - ? WHERE playerid = ?", {millis, playerId});
  });
}

void SqlClassStore::CountRefused(const std::string& playerId, std::int64_t week) {
  db_->Write([&](SqlSession& s) {
    // Older weeks are never shown.
    s.Run("DELETE FROM refused_results WHERE playerid = ? AND week < ?", {playerId, week});
    // The first refusal in a week inserts a count of 1; later ones hit the conflict and add 1 to
    // the stored count.
    s.Run("INSERT INTO refused_results(playerid, week, count) VALUES(?, ?, 1) "
          "ON CONFLICT(playerid, week) DO UPDATE SET count = refused_results.count + 1",
          {playerId, week});
  });
}

int SqlClassStore::Refused(const std::string& playerId, std::int64_t week) {
  return db_->Read([&](SqlSession& s) {
    const auto rows = s.Run("SELECT count FROM refused_results WHERE playerid = ? AND week = ?", {playerId, week});
    return rows.empty() ? 0 : rows.front().Int(0);
  });
}

std::vector<PlayRecord> SqlClassStore::Plays(const std::string& playerId) {
  return db_->Read([&](SqlSession& s) {
    std::vector<PlayRecord> out;
    for (const auto r : s.Run("SELECT at, millis FROM plays WHERE playerid = ? ORDER BY at, seq", {playerId}))
      out.push_back({r.Int64(0), r.Int64(1)});
    return out;
  });
}

void SqlClassStore::ForgetPlayer(const std::string& playerId) {
  db_->Write([&](SqlSession& s) {
    // Table names cannot be bound as parameters, so they are joined into the text, from this fixed
    // list alone. A new table in this store keyed by playerid needs adding here.
    for (const char* table : {"class_members", "plays", "play_clocks", "refused_results"})
      s.Run(std::string("DELETE FROM ") + table + " WHERE playerid = ?", {playerId});
  });
}

}  // namespace brontix::server
