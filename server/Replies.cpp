/*
 * Turns store records into the JSON text of replies. Each public method that returns JSON builds a
 * value from the helpers in the unnamed namespaces, so a level, a grid or a check has the same
 * shape wherever it appears, then prints it through Dump; Export alone prints indented text.
 * Nothing is kept between calls, and lists go out in the order they came in, so sorting and
 * choosing rows is up to the caller. The json type sorts its keys, so the order of pairs in the
 * code does not show in the output.
 */
#include "server/Replies.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "core/facts/FactBookJson.h"

namespace brontix::server {
namespace {

using nlohmann::json;

// Prints on one line and leaves non-ASCII letters as UTF-8. Bytes that are not valid UTF-8 become
// the replacement character; with the default handler one bad name would throw and lose the whole
// reply.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Whole seconds, rounded toward zero: 59,999 ms gives 59. The cap is applied while the value is
// still 64 bits wide, so a huge total stops at INT_MAX instead of wrapping in the cast.
int Seconds(std::int64_t millis) { return static_cast<int>(std::min<std::int64_t>(millis / 1000, INT_MAX)); }

json LevelJson(const LevelData& l) {
  json top = json::object();
  // The holder's name and id are left out when unset, not written as null, while the score is
  // always there. A reader has to test for the two keys.
  if (l.topscore.name) top["name"] = *l.topscore.name;
  top["score"] = l.topscore.score;
  if (l.topscore.id) top["id"] = *l.topscore.id;
  return json{{"levelname", l.levelname},
              {"leveldescription", l.leveldescription},
              {"problemtypes", l.problemtypes},
              {"playcount", l.playcount},
              {"theme", l.theme},
              {"calc", l.calc},
              {"keys", l.keys},
              {"lives", l.lives},
              {"likescount", l.likescount},
              {"likeslist", l.likeslist},
              {"playername", l.playername},
              {"problemtime", l.problemtime},
              {"timestables", l.timestables},
              {"userid", l.userid},
              {"levelid", l.levelid},
              {"timestamp", l.timestamp},
              {"topscore", top}};
}

json LevelsArray(const std::vector<LevelData>& levels) {
  // Started as an array because a default json value is null: with no levels the reply must hold
  // [] and not null.
  json a = json::array();
  for (const auto& l : levels) a.push_back(LevelJson(l));
  return a;
}

// Row K of the game's grids is factor K; entry j is table j.
json GridJson(const Grid& g) {
  json o = json::object();
  for (int r = 0; r < 12; ++r) {
    json row = json::array();
    // The 144 cells lie row after row: r = 2 and c = 4 read cell 28, which becomes the fifth entry
    // of "row3".
    for (int c = 0; c < 12; ++c) row.push_back(g[static_cast<size_t>(r * 12 + c)]);
    // Keys count from 1 and sort as text, so "row10" prints before "row2"; rows must be looked up
    // by name, not by position.
    o["row" + std::to_string(r + 1)] = row;
  }
  return o;
}

// The three grids share one layout, so the same row and entry in each speak of the same question.
// Times go out in the unit they are held in, unlike timePlayed, which is converted to seconds.
json StatsJson(const PlayStats& s) {
  return json{{"corrects", GridJson(s.corrects)},
              {"incorrects", GridJson(s.incorrects)},
              {"correcttimes", GridJson(s.correcttimes)}};
}

}  // namespace

std::string Replies::Level(const LevelData& level) { return Dump(LevelJson(level)); }

std::string Replies::Levels(const std::vector<LevelData>& levels, const std::string& note) {
  // The doubled braces matter: a list whose elements are all pairs starting with a string becomes
  // an object, here with the one key "levels".
  json j{{"levels", LevelsArray(levels)}};
  // An empty note leaves the key out, so its presence alone tells that there is something to show.
  if (!note.empty()) j["note"] = note;
  return Dump(j);
}

// The player's own id is not part of this record; Export is where it is written, as secretcode.
// The friends and followedby strings are passed on as given, so the caller decides which kind of
// id they hold.
std::string Replies::Profile(const Player& p, const std::vector<std::string>& friends,
                             const std::vector<std::string>& followedby, const std::vector<LevelData>& levels,
                             bool renamed) {
  json j{{"name", p.look.name},
         {"publicid", p.publicid},
         {"dinotype", p.look.dinotype},
         {"dinocolor", p.look.dinocolor},
         {"age", p.look.age},
         {"score", p.score},
         {"timePlayed", Seconds(p.playMillis)},
         {"friends", friends},
         {"levels", LevelsArray(levels)},
         {"followedby", followedby},
         {"rpglevel", p.rpglevel},
         {"countrycode", p.look.countrycode}};
  // Without a school the key is missing here, whereas Export writes null for it.
  if (p.school) j["school"] = *p.school;
  // Said once, at the first sign-in after a grown-up gave the player a safe name.
  if (renamed) j["renamed"] = true;
  return Dump(j);
}

std::string Replies::Blocked(const std::vector<Player>& players) {
  json list = json::array();
  // The "id" key carries the public id; p.id must stay out, since it is the secret code of another
  // player.
  for (const auto& p : players) list.push_back(json{{"id", p.publicid}, {"name", p.look.name}});
  return Dump(json{{"blocked", list}});
}

std::string Replies::Friend(const Player& p, const std::vector<LevelData>& levels) {
  // Another child sees this: no secret code, age or school.
  json j{{"name", p.look.name},
         {"id", p.publicid},
         {"dinotype", p.look.dinotype},
         {"dinocolor", p.look.dinocolor},
         {"score", p.score},
         {"timePlayed", Seconds(p.playMillis)},
         {"countrycode", p.look.countrycode},
         {"levels", LevelsArray(levels)}};
  // An empty name would print as nothing; left out, the game shows its own text.
  if (!p.look.country.empty()) j["country"] = p.look.country;
  return Dump(j);
}

std::string Replies::Users(const std::vector<std::pair<std::string, std::string>>& users) {
  json a = json::array();
  // The first string of each pair goes out as the id unchanged, so the caller must put there the
  // id the reader is meant to see.
  for (const auto& [id, name] : users) a.push_back(json{{"id", id}, {"name", name}});
  return Dump(json{{"users", a}});
}

std::string Replies::Leaderboard(const std::vector<LeaderRow>& rows, const std::string& note) {
  json a = json::array();
  // No rank is written: a row's place in the array is its rank, so the rows must arrive best
  // first.
  for (const auto& r : rows)
    a.push_back(json{{"id", r.id},
                     {"name", r.name},
                     {"score", r.score},
                     {"countrycode", r.countrycode},
                     {"rpglevel", std::to_string(r.rpglevel)},  // text in this record
                     {"followers", r.followers},
                     {"following", r.following}});
  json j{{"leaderboard", a}};
  if (!note.empty()) j["note"] = note;
  return Dump(j);
}

std::string Replies::NewsText(const NewsEvent& e) {
  // Every type other than TopScore is worded as a new level, so a further NewsType needs its own
  // branch here, in NewsParts and in the type strings of Feed and Export.
  if (e.type == NewsType::TopScore)
    return "Took the top score on " + e.levelname + " with " + std::to_string(e.score) + " points";
  return "Made a new level called " + e.levelname;
}

namespace {
// The parts of the sentence, so the game can write it in the child's language.
json NewsParts(const NewsEvent& e) {
  json parts{{"levelname", e.levelname}};
  // Only a top score has a score to tell; for a new level the key is absent, not 0.
  if (e.type == NewsType::TopScore) parts["score"] = e.score;
  return parts;
}
}  // namespace

std::string Replies::Feed(const std::vector<NewsEvent>& events) {
  json a = json::array();
  for (const auto& e : events) {
    json item{{"id", e.levelid},
              {"text", NewsText(e)},
              {"timestamp", e.timestamp},
              {"type", e.type == NewsType::TopScore ? "TOPSCORE" : "NEWLEVEL"},
              {"name", e.playername}};
    // update overwrites keys that already exist. The parts use levelname and score, which the item
    // does not have, so nothing is lost; a new part must keep clear of the item's keys.
    item.update(NewsParts(e));
    a.push_back(std::move(item));
  }
  return Dump(json{{"news", a}});
}

std::string Replies::Stats(const PlayStats& stats) { return Dump(StatsJson(stats)); }

std::string Replies::SaveData(const SaveResult& r) {
  // "level" is the player's rpglevel, a number; the record of the level played is under
  // "updatedlevel".
  return Dump(json{{"level", r.rpglevel},
                   {"score", r.score},
                   {"updatedlevel", r.level ? LevelJson(*r.level) : json::object()},
                   {"stats", StatsJson(r.stats)}});
}

namespace {
// Shared by CheckHistory and Export, so a change to these keys alters both. Whether an answer is
// right comes from Right() as the reply is built.
json ChecksJson(const std::vector<CheckRecord>& checks) {
  json list = json::array();
  for (const CheckRecord& c : checks) {
    json questions = json::array();
    for (const CheckAnswer& a : c.answers)
      questions.push_back(json{{"n1", a.n1}, {"n2", a.n2}, {"answer", a.answer}, {"ms", a.ms}, {"right", a.Right()}});
    list.push_back(json{{"checkid", c.checkId}, {"timestamp", c.timestamp}, {"score", c.score},
                        {"questions", questions}, {"arrangements", c.arrangements}});
  }
  return list;
}
}  // namespace

std::string Replies::CheckHistory(const std::vector<CheckRecord>& checks) {
  return Dump(json{{"checks", ChecksJson(checks)}});
}

// Holds the secret code and the linked devices, so it must not be sent where Friend or Profile
// would do. Missing school, stats or facts are written as null, which keeps every key present.
std::string Replies::Export(const PlayerRecord& r) {
  const Player& p = r.player;
  json events = json::array();
  for (const auto& e : r.news) {
    json event{{"type", e.type == NewsType::TopScore ? "TOPSCORE" : "NEWLEVEL"},
               {"levelid", e.levelid},
               {"text", NewsText(e)},
               {"timestamp", e.timestamp}};
    event.update(NewsParts(e));
    events.push_back(std::move(event));
  }
  json devices = json::array();
  for (const auto& d : r.devices) devices.push_back(json{{"uuid", d.uuid}, {"linked", d.linked}});
  // The facts are written as text by FactBookJson and parsed again so that they nest as JSON; put
  // in directly they would be one long quoted string. Text that does not parse would throw and
  // fail the export.
  json j{{"secretcode", p.id},
         {"publicid", p.publicid},
         {"name", p.look.name},
         {"age", p.look.age},
         {"dinotype", p.look.dinotype},
         {"dinocolor", p.look.dinocolor},
         {"countrycode", p.look.countrycode},
         {"country", p.look.country},
         {"school", p.school ? json(*p.school) : json(nullptr)},
         {"score", p.score},
         {"rpglevel", p.rpglevel},
         {"timePlayed", Seconds(p.playMillis)},
         {"created", r.created},
         {"lastseen", p.seen},
         {"devices", devices},
         {"answerbatches", r.answerBatches},
         {"stats", r.stats ? StatsJson(*r.stats) : json(nullptr)},
         {"levels", LevelsArray(r.levels)},
         {"following", r.following},
         {"followedby", r.followers},
         {"liked", r.liked},
         {"news", events},
         {"facts", r.facts ? json::parse(facts::FactBookJson::Write(*r.facts)) : json(nullptr)},
         {"checks", ChecksJson(r.checks)}};
  // The same settings as Dump except for an indent of two spaces, which makes the record readable
  // to a person.
  return j.dump(2, ' ', false, json::error_handler_t::replace);
}

std::string Replies::Geo(const std::string& countryCode, const std::string& country) {
  return Dump(json{{"countryCode", countryCode}, {"country", country}});
}

}  // namespace brontix::server
