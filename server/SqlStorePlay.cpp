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
// A result older than 30 days is refused; its id is kept a little longer than that.
constexpr std::int64_t kKeepResultIdsSeconds = 40 * 86400;

}  // namespace

std::optional<SaveResult> SqlStore::Save(const SaveInput& in, std::int64_t now) {
  auto result = db_->Write([&](SqlSession& s) -> std::optional<SaveResult> {
    const SqlDialect& d = s.Dialect();
    // A result sent again: the player locked first, so a copy that comes while the first is
    // saved waits for it and finds it here; nothing is read, booked or written.
    if (!in.resultId.empty()) {
      const auto earlier = s.RunAll({
          {std::string("SELECT 1 FROM players WHERE id = ?") + d.LockRows(), {in.playerId}},
          {"SELECT reply FROM saveresults WHERE playerid = ? AND resultid = ?", {in.playerId, in.resultId}},
      });
      if (earlier[0].empty()) return std::nullopt;
      if (!earlier[1].empty()) {
        SaveResult r;
        r.repeat = true;
        r.reply = earlier[1].front().Text(0);
        return r;
      }
    }
    // Everything the save reads, in one round trip: the player's row first, locked, since
    // their totals are read, summed and written back; the level's row locked for its top score.
    std::vector<SqlStatement> reads = {
        {std::string("SELECT name, score, publicid FROM players WHERE id = ?") + d.LockRows(), {in.playerId}},
        StoreRows::StatsStatement(in.playerId),
        FactTable::LoadStatement(in.playerId),
        {std::string("SELECT ") + StoreRows::kLevelColumns + " FROM levels WHERE id = ?" + d.LockRows(), {in.levelid}},
        {"SELECT 1 FROM likes WHERE levelid = ? AND playerid = ?", {in.levelid, in.playerId}},
    };
    // The play's booking goes with them; a refusal below takes it back with the rest.
    if (in.clock)
      for (auto& st : StoreRows::BookPlay(in.playerId, in.playMillis, in.clock->now, in.clock->latest, in.clock->unknown))
        reads.push_back(std::move(st));
    const auto read = s.RunAll(reads);
    if (read[0].empty()) return std::nullopt;
    std::optional<LevelData> level;
    if (!read[3].empty()) level = StoreRows::Level(read[3].front());
    const bool fits = !in.clock || read[6].Changed() == 1;
    if (in.check) in.check(level ? std::optional<int>(level->lives) : std::nullopt, fits);

    // Then every write, sent together with the commit.
    const std::string playerName = read[0].front().Text(0);
    const std::string publicid = read[0].front().Text(2);
    SaveResult r;
    r.score = static_cast<int>(std::clamp<std::int64_t>(read[0].front().Int64(1) + in.levelscore, 0, INT_MAX));
    r.rpglevel = Levelling::LevelFor(r.score);
    s.Send("UPDATE players SET score = ?, rpglevel = ?, playmillis = playmillis + ?, seen = ? WHERE id = ?",
           {r.score, r.rpglevel, in.playMillis, now, in.playerId});
    r.stats = StoreRows::StatsOf(read[1]).value_or(PlayStats{});
    StoreText::AddInto(r.stats.corrects, in.grids.corrects);
    StoreText::AddInto(r.stats.incorrects, in.grids.incorrects);
    StoreText::AddInto(r.stats.correcttimes, in.grids.correcttimes);
    StoreRows::KeepStats(s, in.playerId, r.stats);
    facts::FactBook book = FactTable::FromRows(read[2], in.playerId);
    FactTable::RecordAndKeep(s, in.playerId, book, FactTable::PlayAnswers(in.grids), now);

    if (level && level->userid != IdGenerator::kOfficialCreatorId) {
      level->playcount = level->playcount < INT_MAX ? level->playcount + 1 : level->playcount;
      // A top score has to be beaten; the first one has to be above nothing.
      if (in.levelscore > level->topscore.score) {
        s.Send("UPDATE levels SET playcount = ?, topname = ?, topscore = ?, topid = ? WHERE id = ?",
               {level->playcount, playerName, in.levelscore, in.playerId, in.levelid});
        StoreRows::AddNews(s, in.playerId, "TOPSCORE", in.levelid, in.levelscore, now);
        level->topscore = {playerName, in.levelscore, publicid};
      } else {
        s.Send("UPDATE levels SET playcount = ? WHERE id = ?", {level->playcount, in.levelid});
      }
      if (!read[4].empty()) level->likeslist = {publicid};
      r.level = std::move(level);
    }
    // The class page's "this week" and "last seen" come with the save, in the same transaction.
    s.Send("DELETE FROM plays WHERE playerid = ? AND at < ?", {in.playerId, now - kKeepPlaysSeconds});
    s.Send("INSERT INTO plays(playerid, at, millis) VALUES(?, ?, ?)", {in.playerId, now, in.playMillis});
    if (in.replyFor) r.reply = in.replyFor(r);
    if (!in.resultId.empty()) {
      // Kept while a device may still send it again: longer than the oldest result taken.
      s.Send("DELETE FROM saveresults WHERE playerid = ? AND at < ?", {in.playerId, now - kKeepResultIdsSeconds});
      s.Send("INSERT INTO saveresults(playerid, resultid, at, reply) VALUES(?, ?, ?, ?)",
             {in.playerId, in.resultId, now, r.reply});
    }
    return r;
  });
  // After the commit, so a rebuild that starts now sees the write.
  if (result && result->level) anchors_.Changed();
  return result;
}

std::optional<std::string> SqlStore::SavedReply(const std::string& playerId, const std::string& resultId) {
  return db_->Read([&](SqlSession& s) -> std::optional<std::string> {
    const auto rows = s.Run("SELECT reply FROM saveresults WHERE playerid = ? AND resultid = ?", {playerId, resultId});
    if (rows.empty()) return std::nullopt;
    return rows.front().Text(0);
  });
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
        "INSERT INTO checks(playerid, checkid, timestamp, score, questions, answers, times, arrangements) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
        {in.playerId, in.checkId, in.timestamp, score, cols.questions, cols.answers, cols.times,
         CheckLists::Join(in.arrangements)});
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
    const auto read = s.RunAll({{"INSERT INTO answerbatches(playerid, batchid) VALUES(?, ?) ON CONFLICT DO NOTHING",
                                 {batch.playerId, batch.batchId}},
                                FactTable::LoadStatement(batch.playerId)});
    facts::FactBook book = FactTable::FromRows(read[1], batch.playerId);
    // A batch seen before was counted the first time it came.
    if (read[0].Changed() > 0) FactTable::RecordAndKeep(s, batch.playerId, book, batch.answers, batch.at);
    return book;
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
