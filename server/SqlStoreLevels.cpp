/*
 * Adds, pages and likes levels over the store's SqlDatabase. Lists of levels are read by the
 * columns of StoreRows::kLevelColumns and turned into LevelData there. Pages start from the keys
 * kept in anchors_, so the writes here that add a level or move a like count call
 * anchors_.Changed(), and do so after their commit.
 */
#include <algorithm>

#include "server/SqlStore.h"
#include "server/StoreRows.h"
#include "server/StoreText.h"

namespace brontix::server {

bool SqlStore::CreateLevel(const LevelData& l, std::int64_t now) {
  const bool done = db_->Write([&](SqlSession& s) {
    const auto added = s.Run(
        "INSERT INTO levels(id, userid, levelname, leveldescription, playername, timestables, problemtypes, "
        "problemtime, lives, theme, calc, keys, timestamp) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT(id) DO NOTHING",
        {l.levelid, l.userid, l.levelname, l.leveldescription, l.playername, StoreText::EncodeTables(l.timestables),
         l.problemtypes, l.problemtime, l.lives, l.theme, l.calc, l.keys, l.timestamp});
    // The level id is already in use: the stored level stays as it is and no news is written.
    if (added.Changed() == 0) return false;
    StoreRows::AddNews(s, l.userid, "NEWLEVEL", l.levelid, 0, now);
    return true;
  });
  // After the commit, so that a scan started from now on finds the new level.
  if (done) anchors_.Changed();
  return done;
}

std::optional<LevelData> SqlStore::FindLevel(const std::string& levelid) {
  return db_->Read([&](SqlSession& s) { return StoreRows::LoadLevel(s, levelid); }, true);
}

std::vector<LevelData> SqlStore::LevelsPage(LevelOrder order, std::int64_t page, int perPage) {
  // The key column comes from this fixed table, never from the request. The
  // unique seq breaks ties, so consecutive pages neither repeat nor skip.
  const std::string key = order == LevelOrder::PlayCount    ? "playcount"
                          : order == LevelOrder::LikesCount ? "likescount"
                                                            : "timestamp";
  return db_->Read(
      [&](SqlSession& s) {
        // The anchor is a row at or before the page's first one, and skip is how many rows lie
        // between them. Without an anchor, skip counts from the top of the order.
        const auto start = anchors_.For(order, page, perPage);
        const std::string columns = std::string("SELECT ") + StoreRows::kLevelColumns + " FROM levels ";
        if (!start.from)
          return StoreRows::Levels(s.Run(columns + "ORDER BY " + key + " DESC, seq DESC LIMIT ? OFFSET ?", {perPage, start.skip}));
        // Two index ranges, the rows tied with the anchor and then those below it: neither
        // database starts a scan of the descending index at a (key, seq) row value.
        const std::int64_t want = start.skip + perPage;
        std::vector<LevelData> rows;
        // Example: perPage 10 and skip 3 make want 13. If 5 rows tie with the anchor from its seq
        // down, the second query asks for the other 8, and dropping the first 3 leaves a page of
        // 10.
        for (const auto r : s.Run(columns + "WHERE " + key + " = ? AND seq <= ? ORDER BY seq DESC LIMIT ?",
                                  {start.from->value, start.from->seq, want}))
          rows.push_back(StoreRows::Level(r));
        if (static_cast<std::int64_t>(rows.size()) < want)
          for (const auto r : s.Run(columns + "WHERE " + key + " < ? ORDER BY " + key + " DESC, seq DESC LIMIT ?",
                                    {start.from->value, want - static_cast<std::int64_t>(rows.size())}))
            rows.push_back(StoreRows::Level(r));
        std::vector<LevelData> out;
        // Past the end there can be fewer rows than skip; the start is then held at rows.size()
        // and the page comes out empty.
        for (size_t i = static_cast<size_t>(std::min<std::int64_t>(start.skip, static_cast<std::int64_t>(rows.size())));
             i < rows.size(); ++i)
          out.push_back(std::move(rows[i]));
        return out;
      },
      true);
}

// Oldest first, by seq; a player without levels gets an empty list.
std::vector<LevelData> SqlStore::LevelsBy(const std::string& userid) {
  return db_->Read(
      [&](SqlSession& s) {
        return StoreRows::Levels(s.Run(std::string("SELECT ") + StoreRows::kLevelColumns + " FROM levels WHERE userid = ? ORDER BY seq",
                     {userid}));
      },
      true);
}

// True means that the like was switched, on or off; false means that the level or the player does
// not exist.
bool SqlStore::ToggleLike(const std::string& levelid, const std::string& playerid) {
  const bool done = db_->Write([&](SqlSession& s) {
    // The level's row lock puts every like of one level in a line.
    if (s.Run(std::string("SELECT 1 FROM levels WHERE id = ?") + s.Dialect().LockRows(), {levelid}).empty() ||
        !StoreRows::PlayerExists(s, playerid))
      return false;
    // Stepped in the same transaction as the list, under the level's lock: the two cannot drift.
    if (s.Run("DELETE FROM likes WHERE levelid = ? AND playerid = ?", {levelid, playerid}).Changed() == 0) {
      // Nothing was deleted, so there was no like yet and one is added. A count of 4 becomes 5,
      // and the same call again brings it back to 4.
      s.Send("INSERT INTO likes(levelid, playerid) VALUES(?, ?)", {levelid, playerid});
      s.Send("UPDATE levels SET likescount = likescount + 1 WHERE id = ?", {levelid});
    } else {
      s.Send("UPDATE levels SET likescount = likescount - 1 WHERE id = ?", {levelid});
    }
    return true;
  });
  if (done) anchors_.Changed();
  return done;
}

// Pages count from 0, in the order of liking: page 2 of 50 skips 100 rows. The product is widened
// first, so it cannot overflow an int.
std::vector<std::string> SqlStore::Likers(const std::string& levelid, int page, int perPage) {
  return db_->Read([&](SqlSession& s) {
    return s
        .Run("SELECT p.publicid FROM likes k JOIN players p ON p.id = k.playerid WHERE k.levelid = ? "
             "ORDER BY k.seq LIMIT ? OFFSET ?",
             {levelid, perPage, static_cast<long long>(page) * perPage})
        .Texts();
  });
}

std::vector<std::string> SqlStore::LikedAmong(const std::string& playerid, const std::vector<std::string>& levelids) {
  // An empty IN () is a syntax error on PostgreSQL.
  if (levelids.empty()) return {};
  // The player comes first, to match the first ? of the statement; the level ids fill the marks
  // after it.
  std::vector<SqlValue> values{playerid};
  for (const auto& id : levelids) values.emplace_back(id);
  return db_->Read([&](SqlSession& s) {
    return s
        .Run("SELECT levelid FROM likes WHERE playerid = ? AND levelid IN (" + SqlDialect::Marks(levelids.size()) + ")",
             values)
        .Texts();
  });
}

}  // namespace brontix::server
