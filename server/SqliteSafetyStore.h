#pragma once

#include "server/SafetyStore.h"
#include "server/SqlitePool.h"
#include "server/SqliteWriter.h"

namespace brontix::server {

// The safety tables in the game's SQLite file, with their own schema version, written
// through the game store's one writer.
class SqliteSafetyStore final : public SafetyStore {
 public:
  static constexpr int kSchemaVersion = 1;

  // Brings the tables up to date; throws on failure.
  SqliteSafetyStore(SqliteWriter& writer, SqlitePool& readers);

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
  void ForgetPlayer(const std::string& playerid) override;

 private:
  SqliteWriter& writer_;
  SqlitePool& pool_;
};

}  // namespace brontix::server
