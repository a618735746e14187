#include "server/FactTable.h"

#include <climits>
#include <stdexcept>

#include "core/facts/FactBookJson.h"

namespace brontix::server {

facts::FactBook FactTable::Load(SqliteConnection& c, const std::string& playerId) {
  auto q = c.Prepare("SELECT book FROM factbooks WHERE playerid = ?");
  q.Bind(1, playerId);
  if (!q.Step()) return facts::FactBook{};
  auto book = facts::FactBookJson::Read(q.Text(0));
  // Only this server writes the column: a book that does not read is a fault, not input.
  if (!book) throw std::runtime_error("unreadable fact book of player " + playerId);
  return *book;
}

void FactTable::Keep(SqliteConnection& c, const std::string& playerId, const facts::FactBook& book) {
  c.Prepare("INSERT OR REPLACE INTO factbooks(playerid, book) VALUES(?, ?)")
      .Bind(1, playerId)
      .Bind(2, facts::FactBookJson::Write(book))
      .Run();
}

void FactTable::ApplyPlay(facts::FactBook& book, const PlayStats& play, std::int64_t now) {
  for (int i = 0; i < facts::FactBook::kFacts; ++i) {
    const auto k = static_cast<size_t>(i);
    if (play.incorrects[k] > 0) book.Record(i, {now, 0, false});
    if (play.corrects[k] > 0) {
      // correcttimes is in hundredths of a second.
      const std::int64_t ms = play.correcttimes[k] * 10 / play.corrects[k];
      book.Record(i, {now, static_cast<int>(std::min<std::int64_t>(ms, INT_MAX)), true});
    }
  }
}

}  // namespace brontix::server
