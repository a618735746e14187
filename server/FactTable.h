#pragma once
// A player's fact states in the database: a row for each fact met, read in one statement and
// written in one, whatever number of facts an answer batch or a level's save touches.
#include <cstdint>
#include <string>
#include <vector>

#include "core/facts/AnswerText.h"
#include "core/facts/FactBook.h"
#include "server/SqlSession.h"
#include "server/Store.h"

namespace brontix::server {

class FactTable {
 public:
  // All 144 states with the fluency time; a player without rows has met nothing, at 3 s.
  static facts::FactBook Load(SqlSession& s, const std::string& playerId);
  static void SetFluencyMs(SqlSession& s, const std::string& playerId, int ms);
  // Everything kept about the player's facts, answer batches included.
  static void Remove(SqlSession& s, const std::string& playerId);
  // Records the answers, all given at `at`, on the facts they name.
  static void ApplyAnswers(SqlSession& s, const std::string& playerId,
                           const std::vector<facts::GivenAnswer>& answers, std::int64_t at);
  // A level's grids: each fact missed counts one miss, then each fact answered right counts
  // one right answer at the play's average time, so a level moves a fact one step at most.
  static void ApplyPlay(SqlSession& s, const std::string& playerId, const PlayStats& play, std::int64_t now);

  // The row texts: fast days "20400,20401"; recent answers "at:ms:right,..." oldest first.
  static std::string WriteDays(const std::vector<std::int64_t>& days);
  static std::string WriteRecent(const std::deque<facts::FactAnswer>& recent);
  static bool ReadRow(const std::string& days, const std::string& recent, facts::FactState& into);
};

}  // namespace brontix::server
