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
  // The same in two halves, for a unit that reads it beside other rows in one round trip.
  static SqlStatement LoadStatement(const std::string& playerId);
  static facts::FactBook FromRows(const SqlRows& rows, const std::string& playerId);
  // Columns first.. first + 4 of a row: fact, box, due, fastdays, recent.
  static void AddRow(facts::FactBook& book, const SqlRows::Row& row, int first, const std::string& playerId);
  // The state such a row holds, and which fact it is.
  static std::pair<int, facts::FactState> StateOf(const SqlRows::Row& row, int first, const std::string& playerId);
  // Records the answers, all given at `at`, in the book, then sends the facts they moved
  // in one statement.
  static void RecordAndKeep(SqlSession& s, const std::string& playerId, facts::FactBook& book,
                            const std::vector<facts::GivenAnswer>& answers, std::int64_t at);
  static void SetFluencyMs(SqlSession& s, const std::string& playerId, int ms);
  // Records the answers, all given at `at`, on the facts they name.
  static void ApplyAnswers(SqlSession& s, const std::string& playerId,
                           const std::vector<facts::GivenAnswer>& answers, std::int64_t at);
  // A level's grids: each fact missed counts one miss, then each fact answered right counts
  // one right answer at the play's average time, so a level moves a fact one step at most.
  static std::vector<facts::GivenAnswer> PlayAnswers(const PlayStats& play);

  // The row texts: fast days "20400,20401"; recent answers "at:ms:right,..." oldest first.
  static std::string WriteDays(const std::vector<std::int64_t>& days);
  static std::string WriteRecent(const std::deque<facts::FactAnswer>& recent);
  static bool ReadRow(const std::string& days, const std::string& recent, facts::FactState& into);
};

}  // namespace brontix::server
