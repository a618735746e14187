/*
 * Declares a store for blocks between players, reports, hidden levels and rename marks, all
 * reached through one SqlDatabase. The constructor takes the pointer and runs no migration, so a
 * SqlStore must have been built on that database before these methods find their tables.
 */
#pragma once

#include <memory>

#include "server/SafetyStore.h"
#include "server/SqlDatabase.h"

namespace brontix::server {

// The safety tables, over the same SqlDatabase as the game's store (whose schema makes them).
class SqlSafetyStore final : public SafetyStore {
 public:
  explicit SqlSafetyStore(std::shared_ptr<SqlDatabase> db) : db_(std::move(db)) {}

  void Block(const std::string& blocker, const std::string& blocked, std::int64_t at) override;
  bool Unblock(const std::string& blocker, const std::string& blocked) override;
  std::vector<std::string> BlockedBy(const std::string& blocker) override;
  bool Blocks(const std::string& blocker, const std::string& blocked) override;
  int AddReport(const ReportIn& report) override;
  std::vector<Report> OpenReports() override;
  void CloseReports(ReportKind kind, const std::string& target) override;
  void HideLevel(const std::string& levelid, std::int64_t at) override;
  std::set<std::string> HiddenLevels() override;
  void MarkRenamed(const std::string& playerid) override;
  bool TakeRenamed(const std::string& playerid) override;

 private:
  // Shared ownership: the database stays open for as long as this store holds it.
  std::shared_ptr<SqlDatabase> db_;
};

}  // namespace brontix::server
