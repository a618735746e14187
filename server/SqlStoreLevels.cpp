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
    if (added.Changed() == 0) return false;
    s.Run("INSERT INTO news(actor, type, levelid, score, timestamp) VALUES(?, 'NEWLEVEL', ?, 0, ?)",
          {l.userid, l.levelid, now});
    return true;
  });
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
        const auto start = anchors_.For(order, page, perPage, [&](LevelOrder, int every) {
          std::vector<PageAnchors::Key> keys;
          std::int64_t row = 0;
          for (const auto r : s.Run("SELECT " + key + ", seq FROM levels ORDER BY " + key + " DESC, seq DESC"))
            if (row++ % every == 0) keys.push_back({r.Int64(0), r.Int64(1)});
          return keys;
        });
        const std::string columns = std::string("SELECT ") + StoreRows::kLevelColumns + " FROM levels ";
        if (!start.from)
          return StoreRows::Levels(
              s, s.Run(columns + "ORDER BY " + key + " DESC, seq DESC LIMIT ? OFFSET ?", {perPage, start.skip}));
        // Two index ranges, the rows tied with the anchor and then those below it: neither
        // database starts a scan of the descending index at a (key, seq) row value.
        const std::int64_t want = start.skip + perPage;
        std::vector<LevelData> rows;
        for (const auto r : s.Run(columns + "WHERE " + key + " = ? AND seq <= ? ORDER BY seq DESC LIMIT ?",
                                  {start.from->value, start.from->seq, want}))
          rows.push_back(StoreRows::Level(r));
        if (static_cast<std::int64_t>(rows.size()) < want)
          for (const auto r : s.Run(columns + "WHERE " + key + " < ? ORDER BY " + key + " DESC, seq DESC LIMIT ?",
                                    {start.from->value, want - static_cast<std::int64_t>(rows.size())}))
            rows.push_back(StoreRows::Level(r));
        std::vector<LevelData> out;
        for (size_t i = static_cast<size_t>(std::min<std::int64_t>(start.skip, static_cast<std::int64_t>(rows.size())));
             i < rows.size(); ++i)
          out.push_back(std::move(rows[i]));
        StoreRows::FillLikes(s, out);
        return out;
      },
      true);
}

std::vector<LevelData> SqlStore::LevelsBy(const std::string& userid) {
  return db_->Read(
      [&](SqlSession& s) {
        return StoreRows::Levels(
            s, s.Run(std::string("SELECT ") + StoreRows::kLevelColumns + " FROM levels WHERE userid = ? ORDER BY seq",
                     {userid}));
      },
      true);
}

bool SqlStore::ToggleLike(const std::string& levelid, const std::string& playerid) {
  const bool done = db_->Write([&](SqlSession& s) {
    // The level's row lock puts every like of one level in a line.
    if (s.Run(std::string("SELECT 1 FROM levels WHERE id = ?") + s.Dialect().LockRows(), {levelid}).empty() ||
        !StoreRows::PlayerExists(s, playerid))
      return false;
    if (s.Run("DELETE FROM likes WHERE levelid = ? AND playerid = ?", {levelid, playerid}).Changed() == 0)
      s.Run("INSERT INTO likes(levelid, playerid) VALUES(?, ?)", {levelid, playerid});
    // Recounted rather than stepped, so the count can never drift from the list.
    s.Run("UPDATE levels SET likescount = (SELECT COUNT(*) FROM likes WHERE levelid = ?1) WHERE id = ?1", {levelid});
    return true;
  });
  if (done) anchors_.Changed();
  return done;
}

}  // namespace brontix::server
