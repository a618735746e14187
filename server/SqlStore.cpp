/*
 * Keeps the accounts over one SqlDatabase: creating, finding, renaming, exporting and deleting
 * players, and linking them to devices. Each public method runs its statements inside a single
 * Read or Write, so what a Write changes is committed or lost as a whole. The levels table holds
 * copies of player names and a count of likes, so Rename and RemovePlayer must change those in the
 * same unit as the rows behind them. The constructor brings the tables up to date and gives
 * anchors_ the scan that finds where pages of levels start.
 */
#include "server/SqlStore.h"

#include <cstdint>
#include <ctime>

#include "server/FactTable.h"
#include "server/IdGenerator.h"
#include "server/StoreRows.h"
#include "server/StoreSchema.h"

namespace brontix::server {
namespace {

// Players from before public ids get one each.
void FillPublicIds(SqlSession& s) {
  IdGenerator ids;
  for (const auto& id : s.Run("SELECT id FROM players WHERE publicid IS NULL").Texts()) {
    std::string pub;
    // Drawn again until free. Ids given earlier in this loop belong to the same unit, so the check
    // sees them too.
    do pub = ids.Next();
    while (StoreRows::IdTaken(s, pub));
    s.Run("UPDATE players SET publicid = ? WHERE id = ?", {pub, id});
  }
}

// Every perPage-th key of the order, by one pass over its index.
std::vector<PageAnchors::Key> ScanKeys(SqlDatabase& db, LevelOrder order, int every) {
  // The key column comes from this fixed table, never from a request.
  const std::string key = order == LevelOrder::PlayCount    ? "playcount"
                          : order == LevelOrder::LikesCount ? "likescount"
                                                            : "timestamp";
  return db.Read([&](SqlSession& s) {
    std::vector<PageAnchors::Key> keys;
    std::int64_t row = 0;
    // The order must match LevelsPage, seq included, or the anchors would name the wrong rows.
    // With every = 20 this keeps rows 0, 20 and 40, the first of each page; every is a divisor and
    // must not be 0.
    for (const auto r : s.Run("SELECT " + key + ", seq FROM levels ORDER BY " + key + " DESC, seq DESC"))
      if (row++ % every == 0) keys.push_back({r.Int64(0), r.Int64(1)});
    return keys;
  });
}

// Sent together: on PostgreSQL the whole removal is one round trip with the commit.
void RemovePlayer(SqlSession& s, const std::string& id) {
  // Likes on their levels and news about them go with the levels.
  s.Send("DELETE FROM likes WHERE levelid IN (SELECT id FROM levels WHERE userid = ?)", {id});
  s.Send("DELETE FROM news WHERE levelid IN (SELECT id FROM levels WHERE userid = ?)", {id});
  // Only after the two deletes above: their subqueries find the levels through these rows.
  s.Send("DELETE FROM levels WHERE userid = ?", {id});
  // Their likes elsewhere: one fewer on each level they liked.
  s.Send("UPDATE levels SET likescount = likescount - 1 WHERE id IN (SELECT levelid FROM likes WHERE playerid = ?)", {id});
  // Only after the update above, which finds the liked levels through these rows.
  s.Send("DELETE FROM likes WHERE playerid = ?", {id});
  // A top score they hold on another level names them: it goes.
  s.Send("UPDATE levels SET topname = NULL, topscore = 0, topid = NULL WHERE topid = ?", {id});
  // Each statement takes the one value {id}; where two columns are compared, ?1 uses it twice. The
  // player's own row goes last.
  for (const char* sql : {"DELETE FROM news WHERE actor = ?", "DELETE FROM follows WHERE follower = ?",
                          "DELETE FROM follows WHERE followee = ?", "DELETE FROM stats WHERE playerid = ?",
                          "DELETE FROM facts WHERE playerid = ?", "DELETE FROM fluency WHERE playerid = ?",
                          "DELETE FROM answerbatches WHERE playerid = ?", "DELETE FROM checks WHERE playerid = ?",
                          "DELETE FROM devices WHERE playerid = ?", "DELETE FROM class_members WHERE playerid = ?",
                          "DELETE FROM plays WHERE playerid = ?", "DELETE FROM play_clocks WHERE playerid = ?",
                          "DELETE FROM refused_results WHERE playerid = ?",
                          // Their blocks and the reports they made; reports about them stay for a grown-up to read.
                          "DELETE FROM blocks WHERE blocker = ?1 OR blocked = ?1", "DELETE FROM reports WHERE reporter = ?",
                          "DELETE FROM renamed WHERE playerid = ?", "DELETE FROM saveresults WHERE playerid = ?",
                          "DELETE FROM players WHERE id = ?"})
    s.Send(sql, {id});
}

}  // namespace

// The scan given to anchors_ reads db_ through this, so db_ has to stay declared before anchors_
// in the class. A migration that throws leaves no store behind.
SqlStore::SqlStore(std::shared_ptr<SqlDatabase> db)
    : db_(std::move(db)),
      // With other servers writing too, the keys age by time alone; a pass reads every key.
      anchors_(!db_->Dialect().SharedByServers(),
               std::chrono::milliseconds(db_->Dialect().SharedByServers() ? 10000 : 2000),
               [this](LevelOrder order, int every) { return ScanKeys(*db_, order, every); }) {
  // FillPublicIds goes in with the game's schema, to give an id to players whose publicid is still
  // NULL.
  db_->Migrate(StoreSchema::Game(&FillPublicIds));
  db_->Migrate(StoreSchema::Classes());
}

// False means that one of the two ids is in use or that they are equal; then neither a player nor
// a device link is written.
bool SqlStore::CreatePlayer(const std::string& id, const std::string& publicid, const NewPlayer& p,
                            const std::string& uuid) {
  // Neither id is in the table yet, so the checks below would let an equal pair through.
  if (id == publicid) return false;
  const long long now = std::time(nullptr);
  return db_->Write([&](SqlSession& s) {
    if (StoreRows::IdTaken(s, id) || StoreRows::IdTaken(s, publicid)) return false;
    const auto added = s.Run(
        "INSERT INTO players(id, publicid, name, age, dinotype, dinocolor, countrycode, country, created, seen) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
        {id, publicid, p.name, p.age, p.dinotype, p.dinocolor, p.countrycode, p.country, now, now});
    // Another server can take an id between the check and the insert; the conflict then shows as
    // zero rows changed instead of an error.
    if (added.Changed() == 0) return false;
    // The linked column is left to its default here, while LinkDevice writes the time of linking.
    s.Run("INSERT INTO devices(uuid, playerid) VALUES(?, ?) ON CONFLICT DO NOTHING", {uuid, id});
    return true;
  });
}

std::optional<Player> SqlStore::FindPlayer(const std::string& id) {
  return db_->Read([&](SqlSession& s) { return StoreRows::LoadPlayer(s, "id", id); });
}

std::optional<Player> SqlStore::FindPlayerByPublicId(const std::string& publicid) {
  return db_->Read([&](SqlSession& s) { return StoreRows::LoadPlayer(s, "publicid", publicid); });
}

// Changed counts the rows matched, so setting the same school again still returns true; false
// means no such player.
bool SqlStore::SetSchool(const std::string& id, const std::string& school) {
  return db_->Write(
      [&](SqlSession& s) { return s.Run("UPDATE players SET school = ? WHERE id = ?", {school, id}).Changed() > 0; });
}

bool SqlStore::Rename(const std::string& id, const std::string& name) {
  return db_->Write([&](SqlSession& s) {
    if (s.Run("UPDATE players SET name = ? WHERE id = ?", {name, id}).Changed() == 0) return false;
    // Levels carry the name twice, as their maker's and as the top scorer's. Both copies follow
    // here, or old levels would go on showing the former name.
    s.Run("UPDATE levels SET playername = ? WHERE userid = ?", {name, id});
    s.Run("UPDATE levels SET topname = ? WHERE topid = ?", {name, id});
    return true;
  });
}

// An unknown id matches no row and passes silently.
void SqlStore::Touch(const std::string& id, std::int64_t now) {
  db_->Write([&](SqlSession& s) { s.Run("UPDATE players SET seen = ? WHERE id = ?", {now, id}); });
}

bool SqlStore::DeletePlayer(const std::string& id) {
  return db_->Write([&](SqlSession& s) {
    // RemovePlayer only sends statements and learns no row counts, so this lock is also what tells
    // whether the player existed.
    if (!StoreRows::LockPlayer(s, id)) return false;
    RemovePlayer(s, id);
    return true;
  });
}

std::vector<std::string> SqlStore::DeleteUnseenSince(std::int64_t before) {
  return db_->Write([&](SqlSession& s) {
    // The rows are locked as they are chosen, so a Touch on another server cannot slip in between
    // the choice and the removal. The comparison is strict: a player seen exactly at `before`
    // stays.
    const auto gone = s.Run(std::string("SELECT id FROM players WHERE seen < ?") + s.Dialect().LockRows(), {before}).Texts();
    for (const auto& id : gone) RemovePlayer(s, id);
    return gone;
  });
}

// Gathers what the tables hold on one player into a record, or gives nullopt for an unknown id.
// Other players appear in it by publicid, never by the id their own account is found with.
std::optional<PlayerRecord> SqlStore::Export(const std::string& id) {
  return db_->Read(
      [&](SqlSession& s) -> std::optional<PlayerRecord> {
        auto p = StoreRows::LoadPlayer(s, "id", id);
        if (!p) return std::nullopt;
        PlayerRecord r;
        r.player = *p;
        r.created = s.Run("SELECT created FROM players WHERE id = ?", {id}).front().Int64(0);
        for (const auto row : s.Run("SELECT uuid, linked FROM devices WHERE playerid = ? ORDER BY seq", {id}))
          r.devices.push_back({row.Text(0), row.Int64(1)});
        r.answerBatches = s.Run("SELECT batchid FROM answerbatches WHERE playerid = ? ORDER BY batchid", {id}).Texts();
        r.stats = StoreRows::LoadStats(s, id);
        // A fluency time of their own is kept even before the first fact is met.
        if (facts::FactBook book = FactTable::Load(s, id);
            book.MetCount() > 0 || book.fluencyMs != facts::FactBook::kDefaultFluencyMs)
          r.facts = book;
        // The largest limit there is, so that the whole history comes out and not just the latest
        // checks.
        r.checks = StoreRows::LoadChecks(s, id, INT32_MAX);
        r.levels = StoreRows::Levels(
            s.Run(std::string("SELECT ") + StoreRows::kLevelColumns + " FROM levels WHERE userid = ? ORDER BY seq", {id}));
        // Everything held: who liked each of their levels too.
        for (const auto k : s.Run("SELECT k.levelid, p.publicid FROM likes k JOIN players p ON p.id = k.playerid "
                                  "WHERE k.levelid IN (SELECT id FROM levels WHERE userid = ?) ORDER BY k.seq",
                                  {id}))
          for (auto& l : r.levels)
            if (l.levelid == k.Text(0)) l.likeslist.push_back(k.Text(1));
        r.following =
            s.Run("SELECT p.publicid FROM follows f JOIN players p ON p.id = f.followee WHERE f.follower = ? ORDER BY f.seq",
                  {id})
                .Texts();
        r.followers =
            s.Run("SELECT p.publicid FROM follows f JOIN players p ON p.id = f.follower WHERE f.followee = ? ORDER BY f.seq",
                  {id})
                .Texts();
        r.liked = s.Run("SELECT levelid FROM likes WHERE playerid = ? ORDER BY seq", {id}).Texts();
        // The LEFT JOIN keeps news whose level is not in the table; its name then comes out as
        // empty text, not NULL.
        for (const auto row : s.Run("SELECT n.type, n.levelid, COALESCE(l.levelname, ''), p.name, n.score, n.timestamp "
                                    "FROM news n JOIN players p ON p.id = n.actor LEFT JOIN levels l ON l.id = n.levelid "
                                    "WHERE n.actor = ? ORDER BY n.seq",
                                    {id}))
          r.news.push_back(StoreRows::News(row));
        return r;
      },
      true);
}

// Tells whether this device is linked to this player and since when; nullopt means there is no
// such link.
std::optional<std::int64_t> SqlStore::LinkedAt(const std::string& uuid, const std::string& id) {
  return db_->Read([&](SqlSession& s) -> std::optional<std::int64_t> {
    const auto rows = s.Run("SELECT linked FROM devices WHERE uuid = ? AND playerid = ?", {uuid, id});
    if (rows.empty()) return std::nullopt;
    return rows.front().Int64(0);
  });
}

// The id and name of each player on the device, the earliest link first.
std::vector<std::pair<std::string, std::string>> SqlStore::DevicePlayers(const std::string& uuid) {
  return db_->Read([&](SqlSession& s) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto r : s.Run(
             "SELECT p.id, p.name FROM devices d JOIN players p ON p.id = d.playerid WHERE d.uuid = ? ORDER BY d.seq",
             {uuid}))
      out.emplace_back(r.Text(0), r.Text(1));
    return out;
  });
}

bool SqlStore::LinkDevice(const std::string& uuid, const std::string& id) {
  return db_->Write([&](SqlSession& s) {
    // The lock keeps the player from being deleted before the link commits, which would leave a
    // link to nobody.
    if (!StoreRows::LockPlayer(s, id)) return false;
    const long long now = std::time(nullptr);
    // Linking a pair again keeps the first row and its time, and still counts as success.
    s.Run("INSERT INTO devices(uuid, playerid, linked) VALUES(?, ?, ?) ON CONFLICT DO NOTHING", {uuid, id, now});
    return true;
  });
}

// Removes just this pair: the player and their links to other devices stay, and a missing pair is
// no error.
void SqlStore::UnlinkDevice(const std::string& uuid, const std::string& id) {
  db_->Write([&](SqlSession& s) { s.Run("DELETE FROM devices WHERE uuid = ? AND playerid = ?", {uuid, id}); });
}

}  // namespace brontix::server
