/*
 * Keeps blocks between players, reports, hidden levels and rename marks in four tables of the
 * game's SQLite file. Look-ups borrow a pooled reader, while changes run as units on the shared
 * writer, so a change and the count taken after it belong together. The constructor brings the
 * tables up to date and has to finish before another method is called. TakeRenamed is the one
 * method that uses both paths, a cheap read first and then the write that decides.
 */
#include "server/SqliteSafetyStore.h"

#include <stdexcept>

namespace brontix::server {
namespace {

// Entry v takes the tables from version v to v + 1. A file already past a step never runs it
// again, so a later change needs a new entry and a higher kSchemaVersion, not an edit here.
const char* const kMigrations[] = {
    R"SQL(
CREATE TABLE blocks(
  seq INTEGER PRIMARY KEY,
  blocker TEXT NOT NULL,
  blocked TEXT NOT NULL,
  at INTEGER NOT NULL,
  UNIQUE(blocker, blocked)
);
CREATE INDEX blocks_by_blocked ON blocks(blocked);
CREATE TABLE reports(
  id INTEGER PRIMARY KEY,
  reporter TEXT NOT NULL,
  kind TEXT NOT NULL,
  target TEXT NOT NULL,
  shown TEXT NOT NULL,
  reason TEXT NOT NULL,
  at INTEGER NOT NULL,
  open INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX reports_by_target ON reports(kind, target);
CREATE INDEX reports_by_reporter ON reports(reporter);
CREATE TABLE hidden_levels(
  levelid TEXT PRIMARY KEY,
  at INTEGER NOT NULL
);
CREATE TABLE renamed(
  playerid TEXT PRIMARY KEY
);
)SQL",
};
static_assert(std::size(kMigrations) == SqliteSafetyStore::kSchemaVersion);

// These words are stored in the rows, and OpenReports turns them back: "name" is Name and
// everything else is Level. A further kind needs both places changed.
std::string KindText(ReportKind k) { return k == ReportKind::Name ? "name" : "level"; }

}  // namespace

// Keeps references only, so the writer and the pool must outlive the store.
SqliteSafetyStore::SqliteSafetyStore(SqliteWriter& writer, SqlitePool& readers) : writer_(writer), pool_(readers) {
  writer_.Run([&](SqliteConnection& c) {
    // SQLite has one user_version per file and SqliteStore uses it, so these tables carry their
    // version in a table of their own.
    c.Exec("CREATE TABLE IF NOT EXISTS safety_schema(version INTEGER NOT NULL)");
    // Stays 0 when the table has no row, so a new file runs every step.
    int version = 0;
    {
      auto q = c.Prepare("SELECT version FROM safety_schema");
      if (q.Step()) version = q.Int(0);
    }
    if (version > kSchemaVersion)
      throw std::runtime_error("the safety tables are from a newer server (version " + std::to_string(version) + ")");
    for (int v = version; v < kSchemaVersion; ++v) c.Exec(kMigrations[v]);
    if (version != kSchemaVersion) {
      // Cleared before the insert so that one row remains; the read above takes the first row it
      // meets.
      c.Exec("DELETE FROM safety_schema");
      c.Prepare("INSERT INTO safety_schema(version) VALUES(?)").Bind(1, kSchemaVersion).Run();
    }
  });
}

void SqliteSafetyStore::Block(const std::string& blocker, const std::string& blocked, std::int64_t at) {
  writer_.Run([&](SqliteConnection& c) {
    // A repeated block is ignored through UNIQUE(blocker, blocked) and keeps its first time and
    // its place in BlockedBy.
    c.Prepare("INSERT OR IGNORE INTO blocks(blocker, blocked, at) VALUES(?, ?, ?)")
        .Bind(1, blocker).Bind(2, blocked).Bind(3, at).Run();
  });
}

bool SqliteSafetyStore::Unblock(const std::string& blocker, const std::string& blocked) {
  return writer_.Run([&](SqliteConnection& c) {
    c.Prepare("DELETE FROM blocks WHERE blocker = ? AND blocked = ?").Bind(1, blocker).Bind(2, blocked).Run();
    return c.Changes() == 1;
  });
}

std::vector<std::string> SqliteSafetyStore::BlockedBy(const std::string& blocker) {
  auto c = pool_.Reader();
  auto q = c->Prepare("SELECT blocked FROM blocks WHERE blocker = ? ORDER BY seq");
  q.Bind(1, blocker);
  std::vector<std::string> out;
  while (q.Step()) out.push_back(q.Text(0));
  return out;
}

// Looks one way only: a player who blocks another is not thereby blocked in return.
bool SqliteSafetyStore::Blocks(const std::string& blocker, const std::string& blocked) {
  auto c = pool_.Reader();
  auto q = c->Prepare("SELECT 1 FROM blocks WHERE blocker = ? AND blocked = ?");
  q.Bind(1, blocker).Bind(2, blocked);
  return q.Step();
}

int SqliteSafetyStore::AddReport(const ReportIn& r) {
  return writer_.Run([&](SqliteConnection& c) {
    c.Prepare("INSERT INTO reports(reporter, kind, target, shown, reason, at) VALUES(?, ?, ?, ?, ?, ?)")
        .Bind(1, r.reporter).Bind(2, KindText(r.kind)).Bind(3, r.target).Bind(4, r.shown).Bind(5, r.reason)
        .Bind(6, r.at).Run();
    // Counts people, not rows: one player reporting a target twice gives 1 both times, and a
    // second player then makes it 2. Running in the insert's unit, it includes the new report.
    auto q = c.Prepare("SELECT COUNT(DISTINCT reporter) FROM reports WHERE kind = ? AND target = ? AND open = 1");
    q.Bind(1, KindText(r.kind)).Bind(2, r.target);
    return q.Step() ? q.Int(0) : 0;
  });
}

std::vector<Report> SqliteSafetyStore::OpenReports() {
  auto c = pool_.Reader();
  auto q = c->Prepare("SELECT id, kind, target, shown, reason, at FROM reports WHERE open = 1 ORDER BY id");
  std::vector<Report> out;
  while (q.Step())
    out.push_back({q.Int64(0), q.Text(1) == "name" ? ReportKind::Name : ReportKind::Level, q.Text(2), q.Text(3),
                   q.Text(4), q.Int64(5)});
  return out;
}

void SqliteSafetyStore::CloseReports(ReportKind kind, const std::string& target) {
  writer_.Run([&](SqliteConnection& c) {
    // The rows stay but leave AddReport's count, which starts again from the next report.
    c.Prepare("UPDATE reports SET open = 0 WHERE kind = ? AND target = ?").Bind(1, KindText(kind)).Bind(2, target).Run();
  });
}

void SqliteSafetyStore::HideLevel(const std::string& levelid, std::int64_t at) {
  writer_.Run([&](SqliteConnection& c) {
    c.Prepare("INSERT OR IGNORE INTO hidden_levels(levelid, at) VALUES(?, ?)").Bind(1, levelid).Bind(2, at).Run();
  });
}

std::set<std::string> SqliteSafetyStore::HiddenLevels() {
  auto c = pool_.Reader();
  auto q = c->Prepare("SELECT levelid FROM hidden_levels");
  std::set<std::string> out;
  while (q.Step()) out.insert(q.Text(0));
  return out;
}

void SqliteSafetyStore::MarkRenamed(const std::string& playerid) {
  writer_.Run([&](SqliteConnection& c) {
    c.Prepare("INSERT OR IGNORE INTO renamed(playerid) VALUES(?)").Bind(1, playerid).Run();
  });
}

bool SqliteSafetyStore::TakeRenamed(const std::string& playerid) {
  {
    // Read first: nearly every sign-in has nothing to take, and should not wait on a write.
    auto c = pool_.Reader();
    auto q = c->Prepare("SELECT 1 FROM renamed WHERE playerid = ?");
    q.Bind(1, playerid);
    if (!q.Step()) return false;
  }
  // The reader has been given back before this wait. Another call may have taken the mark since
  // the read, so the delete decides: only the call that removed the row gets true.
  return writer_.Run([&](SqliteConnection& c) {
    c.Prepare("DELETE FROM renamed WHERE playerid = ?").Bind(1, playerid).Run();
    return c.Changes() == 1;
  });
}

void SqliteSafetyStore::ForgetPlayer(const std::string& playerid) {
  writer_.Run([&](SqliteConnection& c) {
    c.Prepare("DELETE FROM blocks WHERE blocker = ?1 OR blocked = ?1").Bind(1, playerid).Run();
    c.Prepare("DELETE FROM reports WHERE reporter = ?").Bind(1, playerid).Run();
    c.Prepare("DELETE FROM renamed WHERE playerid = ?").Bind(1, playerid).Run();
  });
}

}  // namespace brontix::server
