/*
 * Keeps a player's FactBook in two SQL tables: a facts row per kept fact and a fluency row for the
 * time. Loading runs through FromRows, AddRow, StateOf and ReadRow; saving goes through
 * RecordAndKeep, which updates the book in memory and upserts the facts that were touched. The day
 * and answer lists are text columns, so WriteDays and WriteRecent must stay in step with ReadRow.
 */
#include "server/FactTable.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <stdexcept>

namespace brontix::server {

using facts::FactBook;
using facts::FactState;

namespace {

// The fluency time rides along with the rows: one statement reads the whole book (a row
// with a NULL fact when the player has met nothing).
constexpr const char* kLoad =
    "SELECT f.fact, f.box, f.due, f.fastdays, f.recent, (SELECT ms FROM fluency WHERE playerid = ?1) "
    "FROM (SELECT 1) AS one LEFT JOIN facts f ON f.playerid = ?1";

// The touched facts in one upsert.
void KeepFacts(SqlSession& s, const std::string& playerId, const FactBook& book, const std::set<int>& facts) {
  // VALUES with no rows is not valid SQL.
  if (facts.empty()) return;
  std::string sql = "INSERT INTO facts(playerid, fact, box, due, fastdays, recent) VALUES";
  std::vector<SqlValue> values;
  values.reserve(facts.size() * 6);
  // The set names each fact once; PostgreSQL refuses an upsert that meets the same row twice. Two
  // facts give two groups and twelve values, in the column order above.
  for (int f : facts) {
    const FactState& st = book.at(f);
    sql += values.empty() ? "(?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?)";
    values.insert(values.end(), {playerId, f, st.box, static_cast<long long>(st.due), FactTable::WriteDays(st.fastDays),
                                 FactTable::WriteRecent(st.recent)});
  }
  sql += " ON CONFLICT(playerid, fact) DO UPDATE SET box = excluded.box, due = excluded.due, "
         "fastdays = excluded.fastdays, recent = excluded.recent";
  s.Send(sql, values);
}

// Moves p past the number only on success. strtoll leaves end at p when it finds no digits, which
// is the failure told here.
bool Int64At(const char*& p, std::int64_t& v) {
  char* end = nullptr;
  v = std::strtoll(p, &end, 10);
  if (end == p) return false;
  p = end;
  return true;
}

}  // namespace

std::string FactTable::WriteDays(const std::vector<std::int64_t>& days) {
  std::string out;
  for (std::int64_t d : days) out += (out.empty() ? "" : ",") + std::to_string(d);
  return out;
}

// Each answer is at:ms:right, so a right one at 1000 taking 900 ms is 1000:900:1.
std::string FactTable::WriteRecent(const std::deque<facts::FactAnswer>& recent) {
  std::string out;
  for (const auto& a : recent)
    out += (out.empty() ? "" : ",") + std::to_string(a.at) + ":" + std::to_string(a.ms) + ":" + (a.right ? "1" : "0");
  return out;
}

// Replaces the two lists and leaves box and due alone; on false the lists hold what was read so
// far.
bool FactTable::ReadRow(const std::string& days, const std::string& recent, FactState& into) {
  into.fastDays.clear();
  into.recent.clear();
  for (const char* p = days.c_str(); *p;) {
    std::int64_t d = 0;
    if (!Int64At(p, d)) return false;
    into.fastDays.push_back(d);
    if (*p == ',') ++p;
  }
  for (const char* p = recent.c_str(); *p;) {
    std::int64_t at = 0, ms = 0, right = 0;
    // The tests run left to right, so a text that ends early fails on the missing colon before p
    // is read beyond the terminator.
    if (!Int64At(p, at) || *p++ != ':' || !Int64At(p, ms) || *p++ != ':' || !Int64At(p, right)) return false;
    into.recent.push_back({at, static_cast<int>(ms), right == 1});
    if (*p == ',') ++p;
  }
  return true;
}

FactBook FactTable::Load(SqlSession& s, const std::string& playerId) {
  return FromRows(s.Run(kLoad, {playerId}), playerId);
}

SqlStatement FactTable::LoadStatement(const std::string& playerId) { return {kLoad, {playerId}}; }

FactBook FactTable::FromRows(const SqlRows& rows, const std::string& playerId) {
  FactBook book;
  book.fluencyMs = FactBook::kDefaultFluencyMs;
  for (const auto row : rows) {
    // The subselect repeats the same time in every row; NULL means none is kept and the default
    // stays.
    if (!row.IsNull(5)) book.fluencyMs = row.Int(5);
    if (!row.IsNull(0)) AddRow(book, row, 0, playerId);
  }
  return book;
}

void FactTable::AddRow(FactBook& book, const SqlRows::Row& row, int first, const std::string& playerId) {
  auto [fact, st] = StateOf(row, first, playerId);
  book.at(fact) = std::move(st);
}

// Reads five columns from first on: fact, box, due, fastdays, recent. The range is checked here
// because AddRow uses the number as an index.
std::pair<int, FactState> FactTable::StateOf(const SqlRows::Row& row, int first, const std::string& playerId) {
  const int fact = row.Int(first);
  if (fact < 0 || fact >= FactBook::kFacts) throw std::runtime_error("fact out of range for " + playerId);
  FactState st;
  st.box = row.Int(first + 1);
  st.due = row.Int64(first + 2);
  // Only this server writes the rows: one that does not read is a fault, not input.
  if (!ReadRow(row.Text(first + 3), row.Text(first + 4), st)) throw std::runtime_error("unreadable fact row of " + playerId);
  return {fact, std::move(st)};
}

void FactTable::SetFluencyMs(SqlSession& s, const std::string& playerId, int ms) {
  s.Run("INSERT INTO fluency(playerid, ms) VALUES(?, ?) ON CONFLICT(playerid) DO UPDATE SET ms = excluded.ms",
        {playerId, ms});
}

void FactTable::ApplyAnswers(SqlSession& s, const std::string& playerId,
                             const std::vector<facts::GivenAnswer>& answers, std::int64_t at) {
  if (answers.empty()) return;
  FactBook book = Load(s, playerId);
  RecordAndKeep(s, playerId, book, answers, at);
}

void FactTable::RecordAndKeep(SqlSession& s, const std::string& playerId, FactBook& book,
                              const std::vector<facts::GivenAnswer>& answers, std::int64_t at) {
  const FactBook before = book;
  std::set<int> touched;
  for (const auto& a : answers) {
    book.Record(a.fact, {at, a.ms, a.right});
    // Kept even when box and due stay the same, since the comparison below does not see the fast
    // days or recent answers.
    touched.insert(a.fact);
  }
  // An answer can place other facts beside its own (a reverse, the rest of a rule table).
  for (int f = 0; f < FactBook::kFacts; ++f)
    if (book.at(f).box != before.at(f).box || book.at(f).due != before.at(f).due) touched.insert(f);
  KeepFacts(s, playerId, book, touched);
}

// Boils a play's totals down to at most one wrong and one right answer per fact, the wrong one
// first.
std::vector<facts::GivenAnswer> FactTable::PlayAnswers(const PlayStats& play) {
  std::vector<facts::GivenAnswer> answers;
  for (int i = 0; i < FactBook::kFacts; ++i) {
    const auto k = static_cast<size_t>(i);
    if (play.incorrects[k] > 0) answers.push_back({i, 1, 0, false});
    // A count above zero also guards the division: 450 hundredths over 3 right answers is 4500 / 3
    // = 1500 ms.
    if (play.corrects[k] > 0) {
      // correcttimes is in hundredths of a second.
      const std::int64_t ms = play.correcttimes[k] * 10 / play.corrects[k];
      answers.push_back({i, 1, static_cast<int>(std::clamp<std::int64_t>(ms, 0, INT_MAX)), true});
    }
  }
  return answers;
}

}  // namespace brontix::server
