#include "server/StoreSchema.h"


namespace brontix::server {
namespace {

// Ids sort by their bytes whatever the database's locale ({id}).
const char* const kGameSteps[] = {
    // 1: the first schema.
    R"SQL(
CREATE TABLE players(
  id {id} PRIMARY KEY,
  name TEXT NOT NULL,
  age INTEGER NOT NULL,
  dinotype INTEGER NOT NULL,
  dinocolor TEXT NOT NULL,
  countrycode TEXT NOT NULL,
  country TEXT NOT NULL,
  score INTEGER NOT NULL DEFAULT 0,
  playmillis {int64} NOT NULL DEFAULT 0,
  rpglevel INTEGER NOT NULL DEFAULT 1,
  school TEXT,
  created {int64} NOT NULL
);
CREATE INDEX players_by_score ON players(score DESC, id);
CREATE TABLE devices(
  seq {serial},
  uuid TEXT NOT NULL,
  playerid {id} NOT NULL REFERENCES players(id),
  UNIQUE(uuid, playerid)
);
CREATE TABLE levels(
  seq {serial},
  id {id} NOT NULL UNIQUE,
  userid {id} NOT NULL,
  levelname TEXT NOT NULL,
  leveldescription TEXT NOT NULL,
  playername TEXT NOT NULL,
  timestables TEXT NOT NULL,
  problemtypes INTEGER NOT NULL,
  problemtime INTEGER NOT NULL,
  lives INTEGER NOT NULL,
  theme INTEGER NOT NULL,
  calc INTEGER NOT NULL,
  keys INTEGER NOT NULL,
  playcount INTEGER NOT NULL DEFAULT 0,
  likescount INTEGER NOT NULL DEFAULT 0,
  timestamp {int64} NOT NULL,
  topname TEXT,
  topscore INTEGER NOT NULL DEFAULT 0,
  topid {id}
);
CREATE INDEX levels_by_playcount ON levels(playcount DESC, seq DESC);
CREATE INDEX levels_by_likescount ON levels(likescount DESC, seq DESC);
CREATE INDEX levels_by_timestamp ON levels(timestamp DESC, seq DESC);
CREATE INDEX levels_by_user ON levels(userid, seq);
CREATE TABLE likes(
  seq {serial},
  levelid {id} NOT NULL REFERENCES levels(id),
  playerid {id} NOT NULL REFERENCES players(id),
  UNIQUE(levelid, playerid)
);
CREATE TABLE follows(
  seq {serial},
  follower {id} NOT NULL REFERENCES players(id),
  followee {id} NOT NULL REFERENCES players(id),
  UNIQUE(follower, followee)
);
CREATE INDEX follows_by_followee ON follows(followee);
CREATE TABLE stats(
  playerid {id} PRIMARY KEY REFERENCES players(id),
  corrects TEXT NOT NULL,
  incorrects TEXT NOT NULL,
  correcttimes TEXT NOT NULL
);
CREATE TABLE news(
  seq {serial},
  actor {id} NOT NULL REFERENCES players(id),
  type TEXT NOT NULL,
  levelid {id} NOT NULL,
  score INTEGER NOT NULL,
  timestamp {int64} NOT NULL
);
CREATE INDEX news_by_actor ON news(actor, seq);
)SQL",
    // 2: a public id beside each secret code (filled in after the steps), and when each
    // player was last seen.
    R"SQL(
ALTER TABLE players ADD COLUMN publicid {id};
ALTER TABLE players ADD COLUMN seen {int64} NOT NULL DEFAULT 0;
UPDATE players SET seen = created;
CREATE INDEX players_by_seen ON players(seen);
CREATE INDEX levels_by_topid ON levels(topid);
CREATE INDEX likes_by_player ON likes(playerid);
CREATE UNIQUE INDEX IF NOT EXISTS players_by_publicid ON players(publicid);
)SQL",
    // 3: tables check results; answers, times and questions as comma lists in question order.
    R"SQL(
CREATE TABLE checks(
  seq {serial},
  playerid {id} NOT NULL REFERENCES players(id),
  checkid TEXT NOT NULL,
  timestamp {int64} NOT NULL,
  score INTEGER NOT NULL,
  questions TEXT NOT NULL,
  answers TEXT NOT NULL,
  times TEXT NOT NULL,
  UNIQUE(playerid, checkid)
);
)SQL",
    // 4: fact states, a row per fact a player has met, the player's fluency time, and the
    // answer batches already counted.
    R"SQL(
CREATE TABLE facts(
  playerid {id} NOT NULL REFERENCES players(id),
  fact INTEGER NOT NULL,
  box INTEGER NOT NULL,
  due {int64} NOT NULL,
  fastdays TEXT NOT NULL,
  recent TEXT NOT NULL,
  PRIMARY KEY(playerid, fact)
);
CREATE TABLE fluency(
  playerid {id} PRIMARY KEY REFERENCES players(id),
  ms INTEGER NOT NULL
);
CREATE TABLE answerbatches(
  playerid {id} NOT NULL REFERENCES players(id),
  batchid TEXT NOT NULL,
  PRIMARY KEY(playerid, batchid)
);
)SQL",
    // 5: a level's news found without a scan when the level goes.
    R"SQL(
CREATE INDEX news_by_level ON news(levelid);
)SQL",
    // 6: when each device was linked to its player; 0 for the device the player was made on
    // (and for links older than this column), which count as long-standing.
    R"SQL(
ALTER TABLE devices ADD COLUMN linked {int64} NOT NULL DEFAULT 0;
)SQL",
    // 7: who blocked whom, reports about names and levels (the name or level as it was then,
    // and whether a grown-up has acted), levels hidden from every list, and players told once
    // of the safe name a grown-up gave them.
    R"SQL(
CREATE TABLE blocks(
  seq {serial},
  blocker {id} NOT NULL,
  blocked {id} NOT NULL,
  at {int64} NOT NULL,
  UNIQUE(blocker, blocked)
);
CREATE INDEX blocks_by_blocked ON blocks(blocked);
CREATE TABLE reports(
  id {serial},
  reporter {id} NOT NULL,
  kind TEXT NOT NULL,
  target {id} NOT NULL,
  shown TEXT NOT NULL,
  reason TEXT NOT NULL,
  at {int64} NOT NULL,
  open INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX reports_by_target ON reports(kind, target);
CREATE INDEX reports_by_reporter ON reports(reporter);
CREATE TABLE hidden_levels(
  levelid {id} PRIMARY KEY,
  at {int64} NOT NULL
);
CREATE TABLE renamed(
  playerid {id} PRIMARY KEY
);
)SQL",
    // 8: a level's likers in the order they liked it, a page at a time; news by age, for
    // pruning; a player's devices, so deleting a player reads only their own rows.
    R"SQL(
CREATE INDEX likes_by_level ON likes(levelid, seq);
CREATE INDEX news_by_time ON news(timestamp);
CREATE INDEX devices_by_player ON devices(playerid);
)SQL",
    // 9: the results already saved, each with the reply it had, so one sent again after a lost
    // reply is answered the same and counted once.
    R"SQL(
CREATE TABLE saveresults(
  playerid {id} NOT NULL REFERENCES players(id),
  resultid TEXT NOT NULL,
  at {int64} NOT NULL,
  reply TEXT NOT NULL,
  PRIMARY KEY(playerid, resultid)
);
)SQL",
    // 10: the arrangements each tables check was taken with, as a comma list; none before.
    R"SQL(
ALTER TABLE checks ADD COLUMN arrangements TEXT NOT NULL DEFAULT '';
)SQL",
};

const char* const kClassSteps[] = {
    // 1: the first class tables.
    R"SQL(
CREATE TABLE teachers(
  id {serial},
  email TEXT NOT NULL UNIQUE,
  school TEXT NOT NULL,
  passwordhash TEXT NOT NULL,
  mustchange INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE teacher_sessions(
  tokenhash TEXT PRIMARY KEY,
  teacherid {int64} NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
  csrf TEXT NOT NULL,
  expires {int64} NOT NULL
);
CREATE TABLE classes(
  id {serial},
  teacherid {int64} NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  joincode TEXT NOT NULL UNIQUE,
  fluencyseconds INTEGER NOT NULL DEFAULT 3,
  calm INTEGER NOT NULL DEFAULT 0,
  audio INTEGER NOT NULL DEFAULT 0,
  nextbutton INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX classes_by_teacher ON classes(teacherid, id);
CREATE TABLE class_members(
  id {serial},
  classid {int64} NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
  playerid {id} NOT NULL,
  joined {int64} NOT NULL,
  UNIQUE(classid, playerid)
);
CREATE INDEX class_members_by_player ON class_members(playerid);
CREATE TABLE plays(
  seq {serial},
  playerid {id} NOT NULL,
  at {int64} NOT NULL,
  millis {int64} NOT NULL
);
CREATE INDEX plays_by_player ON plays(playerid, at);
)SQL",
    // 2: each player's clock of play counted (Unix milliseconds), and their refused results a week.
    R"SQL(
CREATE TABLE play_clocks(
  playerid {id} PRIMARY KEY,
  until {int64} NOT NULL
);
CREATE TABLE refused_results(
  playerid {id} NOT NULL,
  week {int64} NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY(playerid, week)
);
)SQL",
    // 3: the check's other three arrangements, and the name a teacher gives a child.
    R"SQL(
ALTER TABLE classes ADD COLUMN timealert INTEGER NOT NULL DEFAULT 0;
ALTER TABLE classes ADD COLUMN largetext INTEGER NOT NULL DEFAULT 0;
ALTER TABLE classes ADD COLUMN keyboardonly INTEGER NOT NULL DEFAULT 0;
ALTER TABLE class_members ADD COLUMN displayname TEXT NOT NULL DEFAULT '';
)SQL",
    // 4: the access settings a teacher sets for one child.
    R"SQL(
ALTER TABLE class_members ADD COLUMN access TEXT NOT NULL DEFAULT '';
)SQL",
};

}  // namespace

SqlSchema StoreSchema::Game(std::function<void(SqlSession&)> afterSteps) {
  return {"brontix_schema", 7301946, {std::begin(kGameSteps), std::end(kGameSteps)}, std::move(afterSteps), true};
}

SqlSchema StoreSchema::Classes() {
  return {"class_schema", 7301947, {std::begin(kClassSteps), std::end(kClassSteps)}, nullptr, false};
}

}  // namespace brontix::server
