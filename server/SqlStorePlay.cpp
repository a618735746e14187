#include <algorithm>
#include <climits>
#include <ctime>

#include "server/CheckLists.h"
#include "server/FactTable.h"
#include "server/IdGenerator.h"
#include "server/Levelling.h"
#include "server/SqlStore.h"
#include "server/StoreRows.h"
#include "server/StoreText.h"

namespace brontix::server {
namespace {

// Plays older than this are never asked for ("this week"), so they go.
constexpr std::int64_t kKeepPlaysSeconds = 8 * 86400;

}  // namespace

std::optional<SaveResult> SqlStore::Save(const SaveInput& in, std::int64_t now) {
  auto result = db_->Write([&](SqlSession& s) -> std::optional<SaveResult> {
    const SqlDialect& d = s.Dialect();
    // Locked first: the statistics below are read, summed and written back.
    const auto player = s.Run(std::string("SELECT name, score FROM players WHERE id = ?") + d.LockRows(), {in.playerId});
    if (player.empty()) return std::nullopt;
    const std::string playerName = player.front().Text(0);
    SaveResult r;
    r.score = static_cast<int>(std::clamp<std::int64_t>(player.front().Int64(1) + in.levelscore, 0, INT_MAX));
    r.rpglevel = Levelling::LevelFor(r.score);
    s.Run("UPDATE players SET score = ?, rpglevel = ?, playmillis = playmillis + ?, seen = ? WHERE id = ?",
          {r.score, r.rpglevel, in.playMillis, now, in.playerId});
    r.stats = StoreRows::AddToStats(s, in.playerId, in.grids);
    FactTable::ApplyPlay(s, in.playerId, in.grids, now);

    const auto level = s.Run(std::string("SELECT userid, topscore FROM levels WHERE id = ?") + d.LockRows(), {in.levelid});
    if (!level.empty() && level.front().Text(0) != IdGenerator::kOfficialCreatorId) {
      // A top score has to be beaten; the first one has to be above nothing.
      if (in.levelscore > level.front().Int(1)) {
        s.Run("UPDATE levels SET playcount = CASE WHEN playcount < 2147483647 THEN playcount + 1 ELSE playcount END, "
              "topname = ?, topscore = ?, topid = ? WHERE id = ?",
              {playerName, in.levelscore, in.playerId, in.levelid});
        s.Run("INSERT INTO news(actor, type, levelid, score, timestamp) VALUES(?, 'TOPSCORE', ?, ?, ?)",
              {in.playerId, in.levelid, in.levelscore, now});
      } else {
        s.Run("UPDATE levels SET playcount = CASE WHEN playcount < 2147483647 THEN playcount + 1 ELSE playcount END "
              "WHERE id = ?",
              {in.levelid});
      }
      r.level = StoreRows::LoadLevel(s, in.levelid);
    }
    // The class page's "this week" and "last seen" come with the save, in the same transaction.
    s.Run("DELETE FROM plays WHERE playerid = ? AND at < ?", {in.playerId, now - kKeepPlaysSeconds});
    s.Run("INSERT INTO plays(playerid, at, millis) VALUES(?, ?, ?)", {in.playerId, now, in.playMillis});
    return r;
  });
  // After the commit, so a rebuild that starts now sees the write.
  if (result && result->level) anchors_.Changed();
  return result;
}

std::optional<PlayStats> SqlStore::Stats(const std::string& id) {
  return db_->Read([&](SqlSession& s) { return StoreRows::LoadStats(s, id); });
}

CheckSaved SqlStore::SaveCheck(const CheckInput& in) {
  const std::int64_t now = std::time(nullptr);
  return db_->Write([&](SqlSession& s) {
    if (!StoreRows::LockPlayer(s, in.playerId)) return CheckSaved::UnknownPlayer;
    int score = 0;
    for (const CheckAnswer& a : in.answers) score += a.Right() ? 1 : 0;
    const CheckLists cols = CheckLists::Of(in.answers);
    const auto kept = s.Run(
        "INSERT INTO checks(playerid, checkid, timestamp, score, questions, answers, times) "
        "VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
        {in.playerId, in.checkId, in.timestamp, score, cols.questions, cols.answers, cols.times});
    if (kept.Changed() == 0) return CheckSaved::AlreadyKept;

    // Counted as a level's answers are: the fact n2 of table n1; a question left with nothing
    // typed is no answer, as a level's time-out is none.
    PlayStats add;
    for (const CheckAnswer& a : in.answers) {
      if (a.answer.empty()) continue;
      const size_t k = static_cast<size_t>((a.n2 - 1) * 12 + (a.n1 - 1));
      if (a.Right()) {
        add.corrects[k] += 1;
        add.correcttimes[k] += (a.ms + 5) / 10;
      } else {
        add.incorrects[k] += 1;
      }
    }
    StoreRows::AddToStats(s, in.playerId, add);

    // The check's answers move the fact states as practice does; nothing typed is a miss. A
    // result kept on the device counts on its day, never later than now nor a month back.
    std::vector<facts::GivenAnswer> given;
    for (const CheckAnswer& a : in.answers) given.push_back({(a.n2 - 1) * 12 + (a.n1 - 1), 1, a.ms, a.Right()});
    FactTable::ApplyAnswers(s, in.playerId, given,
                            std::clamp<std::int64_t>(in.timestamp, now - 30 * facts::FactBook::kDay, now));
    return CheckSaved::Kept;
  });
}

std::vector<CheckRecord> SqlStore::CheckHistory(const std::string& id, int limit) {
  return db_->Read([&](SqlSession& s) { return StoreRows::LoadChecks(s, id, limit); });
}

bool SqlStore::CheckKept(const std::string& id, const std::string& checkId) {
  return db_->Read([&](SqlSession& s) {
    return !s.Run("SELECT 1 FROM checks WHERE playerid = ? AND checkid = ?", {id, checkId}).empty();
  });
}

bool SqlStore::BatchKept(const std::string& id, const std::string& batchId) {
  return db_->Read([&](SqlSession& s) {
    return !s.Run("SELECT 1 FROM answerbatches WHERE playerid = ? AND batchid = ?", {id, batchId}).empty();
  });
}

std::optional<facts::FactBook> SqlStore::RecordAnswers(const AnswerBatch& batch) {
  return db_->Write([&](SqlSession& s) -> std::optional<facts::FactBook> {
    if (!StoreRows::LockPlayer(s, batch.playerId)) return std::nullopt;
    // A batch seen before was counted the first time it came.
    if (s.Run("INSERT INTO answerbatches(playerid, batchid) VALUES(?, ?) ON CONFLICT DO NOTHING",
              {batch.playerId, batch.batchId})
            .Changed() > 0)
      FactTable::ApplyAnswers(s, batch.playerId, batch.answers, batch.at);
    return FactTable::Load(s, batch.playerId);
  });
}

std::optional<facts::FactBook> SqlStore::Facts(const std::string& id) {
  return db_->Read(
      [&](SqlSession& s) -> std::optional<facts::FactBook> {
        if (!StoreRows::PlayerExists(s, id)) return std::nullopt;
        return FactTable::Load(s, id);
      },
      true);
}

bool SqlStore::SetFluency(const std::string& id, int seconds) {
  return db_->Write([&](SqlSession& s) {
    if (!StoreRows::LockPlayer(s, id)) return false;
    FactTable::SetFluencyMs(s, id, seconds * 1000);
    return true;
  });
}

}  // namespace brontix::server
