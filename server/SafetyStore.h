#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace brontix::server {

// What keeps a child safe from other players: who blocked whom, reports about names and
// levels, levels hidden from every list, and names a grown-up changed. Kept beside the
// game's Store like the class store; a deleted player's rows go with the player's own.
// Ids are secret codes unless named otherwise.
// Every method is safe to call from many request threads at once.

enum class ReportKind { Name, Level };

struct ReportIn {
  std::string reporter;  // secret code; never shown to anyone
  ReportKind kind = ReportKind::Name;
  std::string target;  // a public id, or a level id
  std::string shown;   // the name or level name as it was when reported
  std::string reason;
  std::int64_t at = 0;
};

struct Report {
  std::int64_t id = 0;
  ReportKind kind = ReportKind::Name;
  std::string target;
  std::string shown;
  std::string reason;
  std::int64_t at = 0;
};

class SafetyStore {
 public:
  virtual ~SafetyStore() = default;

  // Blocking twice is one block.
  virtual void Block(const std::string& blocker, const std::string& blocked, std::int64_t at) = 0;
  // False when there was no such block.
  virtual bool Unblock(const std::string& blocker, const std::string& blocked) = 0;
  // Whom the player blocked, oldest first.
  virtual std::vector<std::string> BlockedBy(const std::string& blocker) = 0;
  virtual bool Blocks(const std::string& blocker, const std::string& blocked) = 0;

  // Keeps the report; returns how many different players have open reports about the target.
  virtual int AddReport(const ReportIn& report) = 0;
  // Reports no grown-up has acted on yet, oldest first.
  virtual std::vector<Report> OpenReports() = 0;
  virtual void CloseReports(ReportKind kind, const std::string& target) = 0;

  virtual void HideLevel(const std::string& levelid, std::int64_t at) = 0;
  virtual std::set<std::string> HiddenLevels() = 0;

  // A grown-up gave the player a safe name: they are told once, at their next sign-in.
  virtual void MarkRenamed(const std::string& playerid) = 0;
  // True once after MarkRenamed.
  virtual bool TakeRenamed(const std::string& playerid) = 0;
};

}  // namespace brontix::server
