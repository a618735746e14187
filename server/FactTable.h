#pragma once
// A player's fact book in the database, and how a level's play moves it.
#include <cstdint>
#include <string>

#include "core/facts/FactBook.h"
#include "server/SqliteConnection.h"
#include "server/Store.h"

namespace brontix::server {

class FactTable {
 public:
  // The stored book, or a fresh one (nothing met, 3 s) for a player without one.
  static facts::FactBook Load(SqliteConnection& c, const std::string& playerId);
  static void Keep(SqliteConnection& c, const std::string& playerId, const facts::FactBook& book);
  // A level's grids: each fact missed counts one miss, then each fact answered right counts
  // one right answer at the play's average time, so a level moves a fact one step at most.
  static void ApplyPlay(facts::FactBook& book, const PlayStats& play, std::int64_t now);
};

}  // namespace brontix::server
