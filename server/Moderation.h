#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/SafetyStore.h"
#include "server/Store.h"

namespace brontix::server {

// What happens to a report, and what a grown-up can do about one: hide a level from every
// list, or give a player a safe name (their dinosaur's ending alone).
class Moderation {
 public:
  // Reports from this many different players hide the level or the name until a grown-up acts.
  static constexpr int kHideAfter = 3;

  Moderation(Store& store, SafetyStore& safety) : store_(store), safety_(safety) {}

  // Keeps the report; at kHideAfter reporters the level is hidden or the name made safe.
  void Report(const ReportIn& report);
  // False when there is no such level.
  bool HideLevel(const std::string& levelid, std::int64_t now);
  // The new name; nothing when there is no such player.
  std::optional<std::string> RenamePlayer(const std::string& publicid);
  // The safe name for a player: their dinosaur's ending alone.
  static std::string SafeName(const Player& p);
  // One line per open report, for the operator's --reports.
  std::string ReportsText();

 private:
  Store& store_;
  SafetyStore& safety_;
};

}  // namespace brontix::server
