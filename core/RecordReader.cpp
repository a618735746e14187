/*
 * Turns JSON text into typed records by walking a list of fields for each record type. ReadRecord
 * parses the text and hands the top object to the record form of ReadValue, which looks up each
 * key named by Fields and passes its value to the ReadValue overload for the field's type; arrays
 * and nested records recurse the same way. A chain of Path nodes on the stack tracks the position.
 * The first wrong value throws Unreadable with that position as text, and ReadRecord turns it into
 * an empty result.
 */
#include "core/RecordReader.h"

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace brontix {
namespace {

using nlohmann::json;

// Where a value sits, e.g. levels[2].timestables[0]; only turned into text on failure.
struct Path {
  // Nodes are temporaries on the callers' stack, linked upward, so a Path is valid only during the
  // call it is passed to. The node without a parent is the top level.
  const Path* parent = nullptr;
  const char* key = nullptr;  // set for an object key, else `index` is used
  size_t index = 0;

  // Builds from the outermost node inward: key "levels", then index 2, then key "name" gives
  // levels[2].name. A node directly under the top starts with an empty head, so "top level" never
  // prefixes a longer path.
  std::string Text() const {
    if (!parent) return "top level";
    std::string head = parent->parent ? parent->Text() : "";
    if (key) return head.empty() ? key : head + "." + key;
    return head + "[" + std::to_string(index) + "]";
  }
};

// Thrown inside this file only; ReadRecord turns it into an empty result.
struct Unreadable {
  // Finished text rather than a Path, whose nodes are gone once the stack unwinds.
  std::string why;
};

// Being noreturn, it may end a function that has a value to return, as in ReadInteger.
[[noreturn]] void Fail(const Path& at, const char* what) {
  throw Unreadable{at.Text() + ": " + what};
}

// Numbers must be JSON integers: a float such as 3.0 is refused rather than truncated,
// since nothing we read is ever written as a float and accepting 3.0 would invite 3.5.
template <class Int>
Int ReadInteger(const json& v, const Path& at, const char* what) {
  using Limits = std::numeric_limits<Int>;
  // Must come before the signed test, which is also true for unsigned numbers: there
  // 18446744073709551615 would convert to -1 and pass. For an int, 2147483647 is taken here and
  // 2147483648 is refused.
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(Limits::max())) Fail(at, what);
    return static_cast<Int>(u);
  }
  // Only negative numbers from the parser get this far; for an int, -2147483648 is the lowest
  // taken.
  if (v.is_number_integer()) {
    const auto s = v.get<int64_t>();
    if (s < Limits::min() || s > Limits::max()) Fail(at, what);
    return static_cast<Int>(s);
  }
  // Reached by floats and by anything that is not a number, and also by integers too large for 64
  // bits, which the parser stores as floats.
  Fail(at, what);
}

void ReadValue(const json& v, int& out, const Path& at) {
  out = ReadInteger<int>(v, at, "expected an integer in the signed 32-bit range");
}

void ReadValue(const json& v, int64_t& out, const Path& at) {
  out = ReadInteger<int64_t>(v, at, "expected an integer in the signed 64-bit range");
}

// No text the game shows needs more; a reply holding a megabyte "name" would otherwise stall
// the text shaper for minutes. Cut at a character boundary, with an ellipsis to show it.
constexpr size_t kMaxTextBytes = 300;

void ReadValue(const json& v, std::string& out, const Path& at) {
  if (!v.is_string()) Fail(at, "expected a string");
  const std::string& text = v.get_ref<const std::string&>();
  if (text.size() <= kMaxTextBytes) {
    out = text;
    return;
  }
  // text[cut] is the first byte left out. If it continues a character, the cut moves back to that
  // character's first byte: one occupying bytes 299 to 301 gives a cut at 299 and is dropped
  // whole. The ellipsis comes on top of the limit, so the result can reach 303 bytes in UTF-8.
  size_t cut = kMaxTextBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  out = text.substr(0, cut) + "\u2026";
}

// Tells an empty text from an absent one: "" gives a present, empty string, while for an absent or
// null key the record reader never calls this and the field stays without a value.
void ReadValue(const json& v, std::optional<std::string>& out, const Path& at) {
  std::string text;
  ReadValue(v, text, at);
  out = std::move(text);
}

void ReadValue(const json& v, bool& out, const Path& at) {
  if (!v.is_boolean()) Fail(at, "expected true or false");
  out = v.get<bool>();
}

// Declared ahead for the vector overload, whose elements may be records. It matches types that
// have no closer overload, so a field of a new kind, such as a double, ends up here and fails to
// compile for want of a Fields list.
template <class Record>
void ReadValue(const json& v, Record& out, const Path& at);

// Array elements have no empty value to fall back on, so a null element is a wrong type.
template <class T>
void ReadValue(const json& v, std::vector<T>& out, const Path& at) {
  if (!v.is_array()) Fail(at, "expected an array");
  out.clear();
  // Sized first, then each element is read in place; an empty array gives an empty vector.
  out.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) ReadValue(v[i], out[i], Path{&at, nullptr, i});
}

// The field list of each record, in declaration order.
template <class F> void Fields(LevelTopScore& r, F&& f) {
  // Nothing compares these lists with the records: a field left out here is not read and keeps its
  // default without an error. The order also decides which of several wrong values is reported, as
  // reading stops at the first.
  f("name", r.name); f("score", r.score); f("id", r.id);
}
template <class F> void Fields(Level& r, F&& f) {
  f("levelname", r.levelname); f("leveldescription", r.leveldescription);
  f("problemtypes", r.problemtypes); f("playcount", r.playcount); f("theme", r.theme);
  f("calc", r.calc); f("keys", r.keys); f("lives", r.lives); f("likescount", r.likescount);
  f("likeslist", r.likeslist); f("playername", r.playername);
  f("problemtime", r.problemtime); f("timestables", r.timestables); f("userid", r.userid);
  f("levelid", r.levelid); f("timestamp", r.timestamp); f("topscore", r.topscore);
}
template <class F> void Fields(Levels& r, F&& f) { f("levels", r.levels); f("note", r.note); }
// Keys are case-sensitive, so "timePlayed" needs its capital although its neighbours are all lower
// case.
template <class F> void Fields(Profile& r, F&& f) {
  f("name", r.name); f("dinotype", r.dinotype); f("dinocolor", r.dinocolor); f("age", r.age);
  f("score", r.score); f("timePlayed", r.timePlayed); f("friends", r.friends);
  f("levels", r.levels); f("followedby", r.followedby); f("rpglevel", r.rpglevel);
  f("school", r.school); f("countrycode", r.countrycode); f("publicid", r.publicid);
  f("renamed", r.renamed);
}
template <class F> void Fields(Friend& r, F&& f) {
  f("name", r.name); f("id", r.id); f("dinotype", r.dinotype); f("dinocolor", r.dinocolor);
  f("age", r.age); f("score", r.score); f("timePlayed", r.timePlayed);
  f("countrycode", r.countrycode); f("country", r.country); f("levels", r.levels);
}
template <class F> void Fields(User& r, F&& f) { f("id", r.id); f("name", r.name); }
template <class F> void Fields(Users& r, F&& f) { f("users", r.users); }
template <class F> void Fields(Leader& r, F&& f) {
  f("id", r.id); f("name", r.name); f("score", r.score); f("countrycode", r.countrycode);
  f("rpglevel", r.rpglevel); f("followers", r.followers); f("following", r.following);
}
template <class F> void Fields(BlockedPlayer& r, F&& f) { f("id", r.id); f("name", r.name); }
template <class F> void Fields(BlockedPlayers& r, F&& f) { f("blocked", r.blocked); }
template <class F> void Fields(Leaderboard& r, F&& f) { f("leaderboard", r.leaderboard); f("note", r.note); }
template <class F> void Fields(NewsItem& r, F&& f) {
  f("id", r.id); f("text", r.text); f("timestamp", r.timestamp); f("type", r.type);
  f("name", r.name); f("levelname", r.levelname); f("score", r.score);
}
template <class F> void Fields(Feed& r, F&& f) { f("news", r.news); }
template <class F> void Fields(CheckItem& r, F&& f) {
  f("n1", r.n1); f("n2", r.n2); f("answer", r.answer); f("ms", r.ms);
}
template <class F> void Fields(CheckRecord& r, F&& f) {
  f("checkid", r.checkid); f("timestamp", r.timestamp); f("score", r.score); f("questions", r.questions);
  f("arrangements", r.arrangements);
}
template <class F> void Fields(CheckHistory& r, F&& f) { f("checks", r.checks); }
template <class F> void Fields(StatsObj& r, F&& f) {
  f("row1", r.row1); f("row2", r.row2); f("row3", r.row3); f("row4", r.row4);
  f("row5", r.row5); f("row6", r.row6); f("row7", r.row7); f("row8", r.row8);
  f("row9", r.row9); f("row10", r.row10); f("row11", r.row11); f("row12", r.row12);
}
template <class F> void Fields(Stats& r, F&& f) {
  f("corrects", r.corrects); f("incorrects", r.incorrects); f("correcttimes", r.correcttimes);
}
template <class F> void Fields(SaveData& r, F&& f) {
  f("level", r.level); f("score", r.score); f("updatedlevel", r.updatedlevel);
  f("stats", r.stats);
}
template <class F> void Fields(GeoData& r, F&& f) {
  // Spelled "countryCode" here but "countrycode" in Profile, Friend and Leader; a key in the other
  // spelling would be ignored as unknown.
  f("countryCode", r.countryCode); f("country", r.country);
}
template <class F> void Fields(School& r, F&& f) { f("name", r.name); f("town", r.town); }
template <class F> void Fields(Schools& r, F&& f) { f("schools", r.schools); }

template <class Record>
void ReadValue(const json& v, Record& out, const Path& at) {
  if (!v.is_object()) Fail(at, "expected an object");
  // Starts from defaults, so a field skipped below holds its empty value and not what the caller
  // had in it.
  out = Record{};
  Fields(out, [&](const char* key, auto& field) {
    const auto it = v.find(key);
    // Null is forgiven only here, as the value of a key. A null array element goes straight to
    // ReadValue and fails there.
    if (it == v.end() || it->is_null()) return;
    ReadValue(*it, field, Path{&at, key, 0});
  });
}

}  // namespace

// *why is written on failure only; after a success it still holds whatever the caller had in it.
template <class T>
std::optional<T> ReadRecord(std::string_view text, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<T> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Parsing without exceptions; the parser also refuses trailing text and bad UTF-8.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) return fail("not JSON");
  try {
    // Local until fully read, so a half-filled record never reaches the caller.
    T record;
    // The empty Path is the top level: the text [] fails with "top level: expected an object".
    ReadValue(doc, record, Path{});
    return record;
  } catch (const Unreadable& e) {
    // Unreadable does not derive from std::exception, so it needs a handler of its own; the next
    // one takes what the libraries throw, such as a failed allocation.
    return fail(e.why);
  } catch (const std::exception& e) {
    return fail(std::string("could not read: ") + e.what());
  }
}

// The template's body is visible only here, so a type can be read from other sources only if it is
// listed below, matching the extern lines in the header. BlockedPlayer, CheckItem and CheckRecord
// have field lists but no entry, so they can be read only as parts of other records.
template std::optional<Level> ReadRecord<Level>(std::string_view, std::string*);
template std::optional<Levels> ReadRecord<Levels>(std::string_view, std::string*);
template std::optional<LevelTopScore> ReadRecord<LevelTopScore>(std::string_view,
                                                                std::string*);
template std::optional<Profile> ReadRecord<Profile>(std::string_view, std::string*);
template std::optional<Friend> ReadRecord<Friend>(std::string_view, std::string*);
template std::optional<User> ReadRecord<User>(std::string_view, std::string*);
template std::optional<Users> ReadRecord<Users>(std::string_view, std::string*);
template std::optional<Leader> ReadRecord<Leader>(std::string_view, std::string*);
template std::optional<Leaderboard> ReadRecord<Leaderboard>(std::string_view, std::string*);
template std::optional<BlockedPlayers> ReadRecord<BlockedPlayers>(std::string_view, std::string*);
template std::optional<NewsItem> ReadRecord<NewsItem>(std::string_view, std::string*);
template std::optional<Feed> ReadRecord<Feed>(std::string_view, std::string*);
template std::optional<CheckHistory> ReadRecord<CheckHistory>(std::string_view, std::string*);
template std::optional<StatsObj> ReadRecord<StatsObj>(std::string_view, std::string*);
template std::optional<Stats> ReadRecord<Stats>(std::string_view, std::string*);
template std::optional<SaveData> ReadRecord<SaveData>(std::string_view, std::string*);
template std::optional<GeoData> ReadRecord<GeoData>(std::string_view, std::string*);
template std::optional<School> ReadRecord<School>(std::string_view, std::string*);
template std::optional<Schools> ReadRecord<Schools>(std::string_view, std::string*);

}  // namespace brontix
