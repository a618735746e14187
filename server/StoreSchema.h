#pragma once

#include "server/SqlDatabase.h"

namespace brontix::server {

// The tables of both stores, written once for both databases (SqlDialect::Schema).
// To change them, add a step at the end of a list; never edit a step already released.
class StoreSchema {
 public:
  // The game's tables: players, levels, the social graph, statistics, fact states, checks.
  // afterSteps fills in what a step leaves to code (public ids of older players).
  static SqlSchema Game(std::function<void(SqlSession&)> afterSteps);
  // Teachers, their sessions, classes, members and plays.
  static SqlSchema Classes();
};

}  // namespace brontix::server
