/*
 * Keeps player blocks, reports, hidden levels and rename marks in PostgreSQL. The constructor
 * opens the pool and runs the migrations, and the other methods rely on those tables being there.
 * A method borrows one connection for its own duration and sends its values as parameters.
 * Repeated calls are absorbed by unique keys with ON CONFLICT DO NOTHING, and the yes-or-no
 * answers come from the number of rows changed or found.
 */
#include "server/PostgresSafetyStore.h"

#include "server/PgMigration.h"

namespace brontix::server {
namespace {

// These settings last for the whole session, so a pooled connection keeps them: a wait of over 3
// seconds for a lock, or a statement running over 20 seconds, fails.
void Setup(PgConnection& c) { c.Exec("SET lock_timeout = '3s'; SET statement_timeout = '20s'"); }

const char* const kMigrations[] = {
    R"SQL(
CREATE TABLE blocks(
  seq BIGSERIAL PRIMARY KEY,
  blocker TEXT COLLATE "C" NOT NULL,
  blocked TEXT COLLATE "C" NOT NULL,
  at BIGINT NOT NULL,
  UNIQUE(blocker, blocked)
);
CREATE INDEX blocks_by_blocked ON blocks(blocked);
CREATE TABLE reports(
  id BIGSERIAL PRIMARY KEY,
  reporter TEXT COLLATE "C" NOT NULL,
  kind TEXT NOT NULL,
  target TEXT COLLATE "C" NOT NULL,
  shown TEXT NOT NULL,
  reason TEXT NOT NULL,
  at BIGINT NOT NULL,
  open INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX reports_by_target ON reports(kind, target);
CREATE INDEX reports_by_reporter ON reports(reporter);
CREATE TABLE hidden_levels(
  levelid TEXT COLLATE "C" PRIMARY KEY,
  at BIGINT NOT NULL
);
CREATE TABLE renamed(
  playerid TEXT COLLATE "C" PRIMARY KEY
);
)SQL",
};
// Adding a migration without raising the version, or the reverse, stops the build.
static_assert(std::size(kMigrations) == PostgresSafetyStore::kSchemaVersion);

// OpenReports turns this text back into the kind, so both must use the same words.
std::string KindText(ReportKind k) { return k == ReportKind::Name ? "name" : "level"; }

}  // namespace

PostgresSafetyStore::PostgresSafetyStore(const std::string& address, int connections)
    : pool_(address, connections, &Setup) {
  auto c = pool_.Get();
  PgMigration{"safety_schema", 7301948, kMigrations, kSchemaVersion, nullptr}.Run(*c);
}

void PostgresSafetyStore::Block(const std::string& blocker, const std::string& blocked, std::int64_t at) {
  auto c = pool_.Get();
  // Blocking the same player twice keeps the first row, with its time and its place in BlockedBy.
  c->Run("INSERT INTO blocks(blocker, blocked, at) VALUES($1, $2, $3) ON CONFLICT DO NOTHING",
         {P(blocker), P(blocked), P(at)});
}

bool PostgresSafetyStore::Unblock(const std::string& blocker, const std::string& blocked) {
  auto c = pool_.Get();
  // The pair is unique, so at most one row goes; false means there was no such block.
  return c->Run("DELETE FROM blocks WHERE blocker = $1 AND blocked = $2", {P(blocker), P(blocked)}).Changed() == 1;
}

std::vector<std::string> PostgresSafetyStore::BlockedBy(const std::string& blocker) {
  auto c = pool_.Get();
  const auto q = c->Run("SELECT blocked FROM blocks WHERE blocker = $1 ORDER BY seq", {P(blocker)});
  std::vector<std::string> out;
  for (int i = 0; i < q.Rows(); ++i) out.push_back(q.Text(i, 0));
  return out;
}

bool PostgresSafetyStore::Blocks(const std::string& blocker, const std::string& blocked) {
  auto c = pool_.Get();
  return c->Run("SELECT 1 FROM blocks WHERE blocker = $1 AND blocked = $2", {P(blocker), P(blocked)}).Rows() > 0;
}

int PostgresSafetyStore::AddReport(const ReportIn& r) {
  auto c = pool_.Get();
  // One statement, so the count includes this report whatever runs beside it.
  const auto q = c->Run(
      "WITH added AS (INSERT INTO reports(reporter, kind, target, shown, reason, at) VALUES($1, $2, $3, $4, $5, $6) "
      "RETURNING reporter) "
      "SELECT COUNT(*) FROM (SELECT reporter FROM reports WHERE kind = $2 AND target = $3 AND open = 1 "
      "UNION SELECT reporter FROM added) who",
      {P(r.reporter), P(KindText(r.kind)), P(r.target), P(r.shown), P(r.reason), P(r.at)});
  // The outer query cannot see the row being inserted, so the UNION adds its reporter, and it also
  // drops duplicates. With open reports from A and B, another by A gives 2, and one by C gives 3.
  return q.Int(0, 0);
}

std::vector<Report> PostgresSafetyStore::OpenReports() {
  auto c = pool_.Get();
  const auto q = c->Run("SELECT id, kind, target, shown, reason, at FROM reports WHERE open = 1 ORDER BY id");
  std::vector<Report> out;
  for (int i = 0; i < q.Rows(); ++i)
    out.push_back({q.Int64(i, 0), q.Text(i, 1) == "name" ? ReportKind::Name : ReportKind::Level, q.Text(i, 2),
                   q.Text(i, 3), q.Text(i, 4), q.Int64(i, 5)});
  return out;
}

void PostgresSafetyStore::CloseReports(ReportKind kind, const std::string& target) {
  auto c = pool_.Get();
  // Closed rows stay in the table but no longer count in AddReport.
  c->Run("UPDATE reports SET open = 0 WHERE kind = $1 AND target = $2", {P(KindText(kind)), P(target)});
}

void PostgresSafetyStore::HideLevel(const std::string& levelid, std::int64_t at) {
  auto c = pool_.Get();
  c->Run("INSERT INTO hidden_levels(levelid, at) VALUES($1, $2) ON CONFLICT DO NOTHING", {P(levelid), P(at)});
}

std::set<std::string> PostgresSafetyStore::HiddenLevels() {
  auto c = pool_.Get();
  const auto q = c->Run("SELECT levelid FROM hidden_levels");
  std::set<std::string> out;
  for (int i = 0; i < q.Rows(); ++i) out.insert(q.Text(i, 0));
  return out;
}

void PostgresSafetyStore::MarkRenamed(const std::string& playerid) {
  auto c = pool_.Get();
  c->Run("INSERT INTO renamed(playerid) VALUES($1) ON CONFLICT DO NOTHING", {P(playerid)});
}

bool PostgresSafetyStore::TakeRenamed(const std::string& playerid) {
  auto c = pool_.Get();
  // Deleting and testing in one statement lets a mark be taken once, even by two callers at the
  // same moment.
  return c->Run("DELETE FROM renamed WHERE playerid = $1", {P(playerid)}).Changed() == 1;
}

void PostgresSafetyStore::ForgetPlayer(const std::string& playerid) {
  auto c = pool_.Get();
  // Blocks go in both directions, those the player made and those made against them.
  c->Run("DELETE FROM blocks WHERE blocker = $1 OR blocked = $1", {P(playerid)});
  c->Run("DELETE FROM reports WHERE reporter = $1", {P(playerid)});
  c->Run("DELETE FROM renamed WHERE playerid = $1", {P(playerid)});
}

}  // namespace brontix::server
