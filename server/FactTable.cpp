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

int FluencyMs(SqliteConnection& c, const std::string& playerId) {
  auto q = c.Prepare("SELECT ms FROM fluency WHERE playerid = ?");
  q.Bind(1, playerId);
  return q.Step() ? q.Int(0) : FactBook::kDefaultFluencyMs;
}

// Reads every row of the player into the book.
void LoadInto(SqliteConnection& c, const std::string& playerId, FactBook& book) {
  auto q = c.Prepare("SELECT fact, box, due, fastdays, recent FROM facts WHERE playerid = ?");
  q.Bind(1, playerId);
  while (q.Step()) {
    const int fact = q.Int(0);
    if (fact < 0 || fact >= FactBook::kFacts) throw std::runtime_error("fact out of range for " + playerId);
    FactState& s = book.at(fact);
    s.box = q.Int(1);
    s.due = q.Int64(2);
    // Only this server writes the rows: one that does not read is a fault, not input.
    if (!FactTable::ReadRow(q.Text(3), q.Text(4), s)) throw std::runtime_error("unreadable fact row of " + playerId);
  }
}

void KeepFact(SqliteConnection& c, const std::string& playerId, int fact, const FactState& s) {
  c.Prepare("INSERT OR REPLACE INTO facts(playerid, fact, box, due, fastdays, recent) VALUES(?, ?, ?, ?, ?, ?)")
      .Bind(1, playerId)
      .Bind(2, fact)
      .Bind(3, s.box)
      .Bind(4, s.due)
      .Bind(5, FactTable::WriteDays(s.fastDays))
      .Bind(6, FactTable::WriteRecent(s.recent))
      .Run();
}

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

std::string FactTable::WriteRecent(const std::deque<facts::FactAnswer>& recent) {
  std::string out;
  for (const auto& a : recent)
    out += (out.empty() ? "" : ",") + std::to_string(a.at) + ":" + std::to_string(a.ms) + ":" + (a.right ? "1" : "0");
  return out;
}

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
    if (!Int64At(p, at) || *p++ != ':' || !Int64At(p, ms) || *p++ != ':' || !Int64At(p, right)) return false;
    into.recent.push_back({at, static_cast<int>(ms), right == 1});
    if (*p == ',') ++p;
  }
  return true;
}

FactBook FactTable::Load(SqliteConnection& c, const std::string& playerId) {
  FactBook book;
  book.fluencyMs = FluencyMs(c, playerId);
  LoadInto(c, playerId, book);
  return book;
}

void FactTable::SetFluencyMs(SqliteConnection& c, const std::string& playerId, int ms) {
  c.Prepare("INSERT OR REPLACE INTO fluency(playerid, ms) VALUES(?, ?)").Bind(1, playerId).Bind(2, ms).Run();
}

void FactTable::Remove(SqliteConnection& c, const std::string& playerId) {
  for (const char* sql : {"DELETE FROM facts WHERE playerid = ?", "DELETE FROM fluency WHERE playerid = ?",
                          "DELETE FROM answerbatches WHERE playerid = ?"})
    c.Prepare(sql).Bind(1, playerId).Run();
}

void FactTable::ApplyAnswers(SqliteConnection& c, const std::string& playerId,
                             const std::vector<facts::GivenAnswer>& answers, std::int64_t at) {
  if (answers.empty()) return;
  FactBook book = Load(c, playerId);
  const FactBook before = book;
  std::set<int> touched;
  for (const auto& a : answers) {
    book.Record(a.fact, {at, a.ms, a.right});
    touched.insert(a.fact);
  }
  // An answer can place other facts beside its own (a reverse, the rest of a rule table).
  for (int f = 0; f < FactBook::kFacts; ++f)
    if (book.at(f).box != before.at(f).box || book.at(f).due != before.at(f).due) touched.insert(f);
  for (int f : touched) KeepFact(c, playerId, f, book.at(f));
}

void FactTable::ApplyPlay(SqliteConnection& c, const std::string& playerId, const PlayStats& play, std::int64_t now) {
  std::vector<facts::GivenAnswer> answers;
  for (int i = 0; i < FactBook::kFacts; ++i) {
    const auto k = static_cast<size_t>(i);
    if (play.incorrects[k] > 0) answers.push_back({i, 1, 0, false});
    if (play.corrects[k] > 0) {
      // correcttimes is in hundredths of a second.
      const std::int64_t ms = play.correcttimes[k] * 10 / play.corrects[k];
      answers.push_back({i, 1, static_cast<int>(std::clamp<std::int64_t>(ms, 0, INT_MAX)), true});
    }
  }
  ApplyAnswers(c, playerId, answers, now);
}

}  // namespace brontix::server
