#pragma once

#include <string>

#include "server/PgPool.h"
#include "server/SafetyStore.h"

namespace brontix::server {

// The safety tables in the game's PostgreSQL database, with their own schema version.
class PostgresSafetyStore final : public SafetyStore {
 public:
  static constexpr int kSchemaVersion = 1;

  // Connects and brings the tables up to date (one server at a time); throws on failure.
  PostgresSafetyStore(const std::string& address, int connections);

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
  PgPool pool_;
};

}  // namespace brontix::server
