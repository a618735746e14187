/*
 * Stores who blocked whom, reports about names and levels, hidden levels and marks for renamed
 * players. Each method runs as one read or one write unit on the shared database, except
 * TakeRenamed, which may use both. Inserts that may repeat use ON CONFLICT DO NOTHING, so calling
 * them again is harmless.
 */
#include "server/SqlSafetyStore.h"

namespace brontix::server {
namespace {

// This text is what the kind column holds, and OpenReports maps it back. Changing a word would cut
// existing rows off from the queries here.
std::string KindText(ReportKind k) { return k == ReportKind::Name ? "name" : "level"; }

}  // namespace

// Blocking the same player again keeps the first row and its time.
void SqlSafetyStore::Block(const std::string& blocker, const std::string& blocked, std::int64_t at) {
  db_->Write([&](SqlSession& s) {
    s.Run("INSERT INTO blocks(blocker, blocked, at) VALUES(?, ?, ?) ON CONFLICT DO NOTHING", {blocker, blocked, at});
  });
}

// True only if the block existed and this call removed it.
bool SqlSafetyStore::Unblock(const std::string& blocker, const std::string& blocked) {
  return db_->Write([&](SqlSession& s) {
    return s.Run("DELETE FROM blocks WHERE blocker = ? AND blocked = ?", {blocker, blocked}).Changed() == 1;
  });
}

std::vector<std::string> SqlSafetyStore::BlockedBy(const std::string& blocker) {
  return db_->Read(
      [&](SqlSession& s) { return s.Run("SELECT blocked FROM blocks WHERE blocker = ? ORDER BY seq", {blocker}).Texts(); });
}

// Checks one direction only; a block the other way round needs a second call with the arguments
// swapped.
bool SqlSafetyStore::Blocks(const std::string& blocker, const std::string& blocked) {
  return db_->Read([&](SqlSession& s) {
    return !s.Run("SELECT 1 FROM blocks WHERE blocker = ? AND blocked = ?", {blocker, blocked}).empty();
  });
}

// Returns how many different players have open reports on this target. Two from one player and one
// from another count as 2, so repeating a report doesn't raise the number. Insert and count share
// a transaction, so the report is kept only if both succeed.
int SqlSafetyStore::AddReport(const ReportIn& r) {
  return db_->Write([&](SqlSession& s) {
    s.Run("INSERT INTO reports(reporter, kind, target, shown, reason, at) VALUES(?, ?, ?, ?, ?, ?)",
          {r.reporter, KindText(r.kind), r.target, r.shown, r.reason, r.at});
    const auto rows = s.Run("SELECT COUNT(DISTINCT reporter) FROM reports WHERE kind = ? AND target = ? AND open = 1",
                            {KindText(r.kind), r.target});
    return rows.empty() ? 0 : rows.front().Int(0);
  });
}

std::vector<Report> SqlSafetyStore::OpenReports() {
  return db_->Read([&](SqlSession& s) {
    std::vector<Report> out;
    // Any kind other than "name" reads back as Level, mirroring KindText.
    for (const auto q : s.Run("SELECT id, kind, target, shown, reason, at FROM reports WHERE open = 1 ORDER BY id"))
      out.push_back({q.Int64(0), q.Text(1) == "name" ? ReportKind::Name : ReportKind::Level, q.Text(2), q.Text(3),
                     q.Text(4), q.Int64(5)});
    return out;
  });
}

// Closes every report on the target at once but keeps the rows. They drop out of OpenReports and
// of the count in AddReport, which then starts afresh.
void SqlSafetyStore::CloseReports(ReportKind kind, const std::string& target) {
  db_->Write([&](SqlSession& s) {
    s.Run("UPDATE reports SET open = 0 WHERE kind = ? AND target = ?", {KindText(kind), target});
  });
}

void SqlSafetyStore::HideLevel(const std::string& levelid, std::int64_t at) {
  db_->Write([&](SqlSession& s) {
    s.Run("INSERT INTO hidden_levels(levelid, at) VALUES(?, ?) ON CONFLICT DO NOTHING", {levelid, at});
  });
}

// The set does the sorting, so the query needs no ORDER BY.
std::set<std::string> SqlSafetyStore::HiddenLevels() {
  return db_->Read([&](SqlSession& s) {
    const auto ids = s.Run("SELECT levelid FROM hidden_levels").Texts();
    return std::set<std::string>(ids.begin(), ids.end());
  });
}

void SqlSafetyStore::MarkRenamed(const std::string& playerid) {
  db_->Write([&](SqlSession& s) { s.Run("INSERT INTO renamed(playerid) VALUES(?) ON CONFLICT DO NOTHING", {playerid}); });
}

bool SqlSafetyStore::TakeRenamed(const std::string& playerid) {
  // Read first: nearly every sign-in has nothing to take, and should not wait on a write.
  if (db_->Read([&](SqlSession& s) { return s.Run("SELECT 1 FROM renamed WHERE playerid = ?", {playerid}).empty(); }))
    return false;
  // The delete decides, not the read before it: if two sign-ins both saw the mark, only one
  // removes the row and gets true.
  return db_->Write(
      [&](SqlSession& s) { return s.Run("DELETE FROM renamed WHERE playerid = ?", {playerid}).Changed() == 1; });
}

}  // namespace brontix::server
