/*
 * Feeds JSON text to ReadRecord and checks its two outcomes: a filled record, or nothing together
 * with a reason that says where the text went wrong. A field that is absent or null takes its
 * default and an unknown key is skipped, but a wrong type or a number out of range, however deep,
 * turns down the whole record. The sample level and the record built to match it are used again
 * inside the profile and the save data, so the two must be changed together. The malformed texts
 * form a table run through one parameterised test, with a small template giving each record type
 * the same function signature.
 */
#include "core/RecordReader.h"

#include <gtest/gtest.h>

namespace brontix {
namespace {

// The last two keys, one of them holding an object, have no field in Level. They make sure that
// extra data in a full record does no harm.
const char* const kLevelJson = R"({
  "levelname": "Dino Dash", "leveldescription": "Sevens and eights, fast!",
  "problemtypes": 4, "playcount": 57, "theme": 2, "calc": 1, "keys": 3, "lives": 5,
  "likescount": 2, "likeslist": ["QWERTYUI", "ASDFGHJK"], "playername": "Rex the Brave",
  "problemtime": 12, "timestables": [7, 8], "userid": "ZXCVBNMA",
  "levelid": "64f1c0ffee", "timestamp": 1700000000,
  "topscore": {"name": "Tiny Trike", "score": 340, "id": "POIUYTRE"},
  "_id": {"$oid": "64f1c0ffee"}, "__v": 0
})";

// This is filled in by hand and not read from the text, so a field that the reader skips shows up
// as a difference.
Level ExpectedLevel() {
  Level l;
  l.levelname = "Dino Dash";
  l.leveldescription = "Sevens and eights, fast!";
  l.problemtypes = 4;
  l.playcount = 57;
  l.theme = 2;
  l.calc = 1;
  l.keys = 3;
  l.lives = 5;
  l.likescount = 2;
  l.likeslist = {"QWERTYUI", "ASDFGHJK"};
  l.playername = "Rex the Brave";
  l.problemtime = 12;
  l.timestables = {7, 8};
  l.userid = "ZXCVBNMA";
  l.levelid = "64f1c0ffee";
  l.timestamp = 1700000000;
  l.topscore = {"Tiny Trike", 340, "POIUYTRE"};
  return l;
}

TEST(RecordReader, ReadsAFullLevel) {
  std::string why;
  // The reason is collected so that a failed read can print it in the assertion.
  const auto level = ReadRecord<Level>(kLevelJson, &why);
  ASSERT_TRUE(level) << why;
  EXPECT_EQ(*level, ExpectedLevel());
}

TEST(RecordReader, ReadsAFullProfile) {
  // The level list ends with an empty object, which must read as a level with all its defaults and
  // not be dropped or refused.
  const std::string json = std::string(R"({"name": "Rex", "dinotype": 3, "dinocolor": "FFA500",
    "age": 2, "score": 12840, "timePlayed": 3605, "friends": ["AAAA1111", "BBBB2222"],
    "followedby": ["CCCC3333"], "rpglevel": 17, "school": "DECLINED", "countrycode": "GB",
    "levels": [)") + kLevelJson + ", {}]}";
  std::string why;
  const auto profile = ReadRecord<Profile>(json, &why);
  ASSERT_TRUE(profile) << why;
  Profile expected;
  expected.name = "Rex";
  expected.dinotype = 3;
  expected.dinocolor = "FFA500";
  expected.age = 2;
  expected.score = 12840;
  expected.timePlayed = 3605;
  expected.friends = {"AAAA1111", "BBBB2222"};
  expected.followedby = {"CCCC3333"};
  expected.rpglevel = 17;
  expected.school = "DECLINED";
  expected.countrycode = "GB";
  expected.levels = {ExpectedLevel(), Level{}};
  EXPECT_EQ(*profile, expected);
}

TEST(RecordReader, ReadsAFullSaveData) {
  std::string rows;
  for (int k = 1; k <= 12; ++k) {
    rows += (k > 1 ? ", " : "") + std::string("\"row") + std::to_string(k) + "\": [";
    // Each cell holds its own address, row × 100 + column: row 4, column 9 is 904. Values that
    // land in a wrong row or column can then be seen.
    for (int j = 1; j <= 12; ++j) rows += (j > 1 ? "," : "") + std::to_string(k * 100 + j);
    rows += "]";
  }
  const std::string grid = "{" + rows + "}";
  const std::string json = R"({"level": 18, "score": 13180, "updatedlevel": )" +
                           std::string(kLevelJson) + R"(, "stats": {"corrects": )" + grid +
                           R"(, "incorrects": )" + grid + R"(, "correcttimes": )" + grid + "}}";
  std::string why;
  const auto save = ReadRecord<SaveData>(json, &why);
  ASSERT_TRUE(save) << why;
  EXPECT_EQ(save->level, 18);
  EXPECT_EQ(save->score, 13180);
  EXPECT_EQ(save->updatedlevel, ExpectedLevel());
  // All three grids come from the same text, so two of them must compare equal. The lines below
  // check actual values, since two empty grids would be equal as well.
  EXPECT_EQ(save->stats.corrects, save->stats.correcttimes);
  EXPECT_EQ(save->stats.incorrects.row1.size(), 12u);
  EXPECT_EQ(save->stats.incorrects.row12[11], 1212);
  // GetStats takes the row number from 1, while the list it gives is indexed from 0, so [8] is the
  // ninth column.
  EXPECT_EQ(save->stats.corrects.GetStats(4)[8], 904);
}

TEST(RecordReader, AbsentNullAndEmptyTextAreDistinct) {
  // Empty text is a value and is kept as "". Null counts as absent: no value for a text, 0 for a
  // number, an empty list, and a default record for the top score.
  const auto l = ReadRecord<Level>(
      R"({"levelname": "", "playername": null, "lives": null, "likeslist": null,
          "topscore": null})");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->levelname, std::optional<std::string>(""));
  EXPECT_FALSE(l->playername);
  EXPECT_FALSE(l->leveldescription);
  EXPECT_EQ(l->lives, 0);
  EXPECT_TRUE(l->likeslist.empty());
  EXPECT_EQ(l->topscore, LevelTopScore{});
}

TEST(RecordReader, EmptyOrMissingLevelListsReadEmpty) {
  // A list that is empty, missing or null is no failure: the read succeeds and gives no levels.
  for (const char* json : {R"({"levels": []})", "{}", R"({"levels": null})"}) {
    const auto levels = ReadRecord<Levels>(json);
    ASSERT_TRUE(levels) << json;
    EXPECT_TRUE(levels->levels.empty()) << json;
  }
}

TEST(RecordReader, TopScoreWithoutNameMeansNoTopScorer) {
  const auto l = ReadRecord<Level>(R"({"topscore": {}})");
  ASSERT_TRUE(l);
  // An empty object and a missing one give the same result, so the absent name is what tells that
  // nobody holds the top score.
  EXPECT_FALSE(l->topscore.name);
  EXPECT_EQ(l->topscore.score, 0);
  const auto missing = ReadRecord<Level>(R"({"levelname": "x"})");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->topscore, LevelTopScore{});
}

TEST(RecordReader, KeysMatchExactly) {
  // The lower-case key is not the countryCode that GeoData looks for. It is skipped like any
  // unknown key, with no failure, so the country beside it is still read.
  const auto geo = ReadRecord<GeoData>(R"({"countrycode": "GB", "country": "United Kingdom"})");
  ASSERT_TRUE(geo);
  EXPECT_FALSE(geo->countryCode);
  EXPECT_EQ(geo->country, "United Kingdom");
  EXPECT_EQ(ReadRecord<GeoData>(R"({"countryCode": "MY"})")->countryCode, "MY");
  // A capital letter or a trailing space is enough to make a key another one.
  EXPECT_FALSE(ReadRecord<Level>(R"({"LevelName": "x", "levelname ": "y"})")->levelname);
}

TEST(RecordReader, UnknownKeysOfAnyShapeAreIgnored) {
  // The skipped values include shapes that would be refused in a known field, such as 2.5e10 or an
  // array mixing a number and an object. Type checks apply to known keys alone.
  const auto u = ReadRecord<Users>(
      R"({"users": [{"id": "ABCDEFGH", "name": "Rex", "uuid": [1, {"x": null}], "n": 2.5e10}],
          "extra": "hello", "nested": {"users": 5}})");
  ASSERT_TRUE(u);
  ASSERT_EQ(u->users.size(), 1u);
  EXPECT_EQ(u->users[0], (User{"ABCDEFGH", "Rex"}));
}

TEST(RecordReader, LeaderCarriesRpgLevelAsText) {
  const auto board = ReadRecord<Leaderboard>(
      R"({"leaderboard": [{"id": "A", "name": "Rex", "score": 900, "countrycode": "GB",
          "rpglevel": "12", "followers": 3, "following": 4}]})");
  ASSERT_TRUE(board);
  ASSERT_EQ(board->leaderboard.size(), 1u);
  // A Leader has its level as the text "12", whereas a Profile has it as a number. The table of
  // malformed texts below holds the reverse case, a plain 12, which is refused.
  EXPECT_EQ(board->leaderboard[0], (Leader{"A", "Rex", 900, "GB", "12", 3, 4}));
}

TEST(RecordReader, IntegerLimitsAreAccepted) {
  // These are the last values that fit in 32 and 64 bits. Their neighbours one step further out,
  // such as 2147483648, are in the table of malformed texts.
  const auto l = ReadRecord<Level>(R"({"lives": 2147483647, "calc": -2147483648,
      "timestamp": 9223372036854775807})");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->lives, 2147483647);
  // It is written as a subtraction because 2147483648 does not fit in an int, so putting a minus
  // in front of it would give a wider type.
  EXPECT_EQ(l->calc, -2147483647 - 1);
  EXPECT_EQ(l->timestamp, INT64_MAX);
  EXPECT_EQ(ReadRecord<NewsItem>(R"({"timestamp": -9223372036854775808})")->timestamp,
            INT64_MIN);
}

TEST(RecordReader, DeeplyNestedIgnoredValueDoesNotCrash) {
  // A reader that called itself for each bracket would go 100,000 calls deep and could run out of
  // stack. The name after the junk shows that reading picks up at the right place once the value
  // has been skipped.
  const std::string deep = R"({"junk": )" + std::string(100000, '[') +
                           std::string(100000, ']') + R"(, "name": "Oak School"})";
  const auto school = ReadRecord<School>(deep);
  ASSERT_TRUE(school);
  EXPECT_EQ(school->name, "Oak School");
}

template <class T>
bool Reads(std::string_view json, std::string* why) {
  // Dropping the record and keeping just whether there was one gives the same signature for every
  // T, so the table can hold plain function pointers.
  return ReadRecord<T>(json, why).has_value();
}

struct BadCase {
  const char* label;
  // The record type is fixed by this pointer, so rows for levels, profiles and others can share
  // one table.
  bool (*read)(std::string_view, std::string*);
  std::string json;
  const char* whyHas;  // a piece of the reason, so it points at the culprit
};

class Unreadable : public testing::TestWithParam<BadCase> {};

TEST_P(Unreadable, GivesNothingAndSaysWhy) {
  const BadCase& c = GetParam();
  std::string why;
  EXPECT_FALSE(c.read(c.json, &why)) << c.label;
  // The reason must contain the row's fragment, not equal it, so its wording may change as long as
  // it still names the place.
  EXPECT_NE(why.find(c.whyHas), std::string::npos) << c.label << ": " << why;
  EXPECT_FALSE(c.read(c.json, nullptr)) << c.label;  // no reason wanted is fine too
}

// The rows go from text that is not JSON, through JSON whose top level is not an object, to a bad
// value inside a record. The bare word Missing belongs to the first group and the same word in
// quotes to the second. Places are given as a path with indexes from 0: levels[2].timestables[1]
// is the 2.5 in the third level. An integer field refuses 3.0 and 1e9 although both are whole
// numbers, and null, fine for a field, is refused inside a list.
INSTANTIATE_TEST_SUITE_P(
    Malformed, Unreadable,
    testing::Values(
        BadCase{"empty", Reads<Level>, "", "not JSON"},
        BadCase{"plain word Missing", Reads<Profile>, "Missing", "not JSON"},
        BadCase{"plain word FAILURE", Reads<SaveData>, "FAILURE", "not JSON"},
        BadCase{"truncated", Reads<Level>, R"({"levelname": "Dino)", "not JSON"},
        BadCase{"trailing text", Reads<User>, R"({"id": "A"} {"id": "B"})", "not JSON"},
        BadCase{"bad UTF-8", Reads<User>, "{\"name\": \"\xff\xfe\"}", "not JSON"},
        BadCase{"lone surrogate", Reads<User>, R"({"name": "\ud800"})", "not JSON"},
        BadCase{"array at top", Reads<Levels>, R"([{"levelname": "x"}])", "top level"},
        BadCase{"string at top", Reads<Level>, R"("Missing")", "top level"},
        BadCase{"null at top", Reads<Level>, "null", "top level"},
        BadCase{"number at top", Reads<Level>, "42", "top level"},
        BadCase{"string for int", Reads<Level>, R"({"lives": "3"})", "lives"},
        BadCase{"float 3.0 for int", Reads<Level>, R"({"lives": 3.0})", "lives"},
        BadCase{"exponent for long", Reads<Level>, R"({"timestamp": 1e9})", "timestamp"},
        BadCase{"bool for int", Reads<Level>, R"({"lives": true})", "lives"},
        BadCase{"int above 32 bits", Reads<Level>, R"({"playcount": 2147483648})", "playcount"},
        BadCase{"int below 32 bits", Reads<Level>, R"({"theme": -2147483649})", "theme"},
        BadCase{"long above 64 bits", Reads<NewsItem>, R"({"timestamp": 9223372036854775808})",
                "timestamp"},
        BadCase{"long far above 64 bits", Reads<NewsItem>,
                R"({"timestamp": 123456789012345678901234567890})", "timestamp"},
        BadCase{"number for text", Reads<Level>, R"({"levelname": 5})", "levelname"},
        BadCase{"number for Leader rpglevel", Reads<Leader>, R"({"rpglevel": 12})", "rpglevel"},
        BadCase{"object for text", Reads<GeoData>, R"({"country": {}})", "country"},
        BadCase{"string for array", Reads<Level>, R"({"likeslist": "ME"})", "likeslist"},
        BadCase{"object for array", Reads<Users>, R"({"users": {"id": "A"}})", "users"},
        BadCase{"number in text array", Reads<Profile>, R"({"friends": ["A", 7]})",
                "friends[1]"},
        BadCase{"null in text array", Reads<Level>, R"({"likeslist": ["A", null]})",
                "likeslist[1]"},
        BadCase{"string in int array", Reads<Level>, R"({"timestables": [1, "2"]})",
                "timestables[1]"},
        BadCase{"array for record", Reads<Level>, R"({"topscore": []})", "topscore"},
        BadCase{"wrong type in nested record", Reads<Level>,
                R"({"topscore": {"score": "lots"}})", "topscore.score"},
        BadCase{"null record in list", Reads<Schools>, R"({"schools": [{"name": "A"}, null]})",
                "schools[1]"},
        BadCase{"float deep in a level list", Reads<Levels>,
                R"({"levels": [{}, {}, {"timestables": [7, 2.5]}]})", "levels[2].timestables[1]"},
        BadCase{"out of range deep in stats", Reads<SaveData>,
                R"({"stats": {"corrects": {"row3": [1, 2, 99999999999]}}})",
                "stats.corrects.row3[2]"},
        BadCase{"wrong type in feed item", Reads<Feed>, R"({"news": [{"timestamp": "today"}]})",
                "news[0].timestamp"}),
    [](const testing::TestParamInfo<BadCase>& info) {
      // Test names may hold only letters, digits and underscores, so everything else becomes an
      // underscore: "float 3.0 for int" turns into float_3_0_for_int. Names must be unique, so two
      // labels may not differ in punctuation alone.
      std::string name;
      // The cast matters because isalnum is undefined for negative values, which a plain char can
      // hold.
      for (const char* p = info.param.label; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// A reply can hold any length of text; what reaches a label is cut short, never mid-character.
TEST(RecordReader, LongTextsAreCutAtACharacterBoundary) {
  std::string huge;
  for (int i = 0; i < 500000; ++i) huge += "\xC3\xA9";  // "é", two bytes each: 1 MB
  auto f = ReadRecord<Friend>(R"({"name":")" + huge + R"(","id":"ABCDEFGH"})");
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->name);
  // The two bounds leave room for the exact limit to change: long enough to be read, short enough
  // for a label.
  EXPECT_LE(f->name->size(), 310u);
  EXPECT_GE(f->name->size(), 200u);
  const std::string ellipsis = "\xE2\x80\xA6";
  // The mark that shows the cut is one character of three bytes in UTF-8, so three bytes are taken
  // off the end before the rest is compared with the original.
  ASSERT_EQ(f->name->compare(f->name->size() - 3, 3, ellipsis), 0);
  EXPECT_EQ(f->name->substr(0, f->name->size() - 3), huge.substr(0, f->name->size() - 3));
  EXPECT_EQ((f->name->size() - 3) % 2, 0u);  // whole characters only
  // Cutting the name must not disturb the field that follows it.
  EXPECT_EQ(f->id, "ABCDEFGH");
  // A name within the limit comes through whole and gets no ellipsis.
  auto shortName = ReadRecord<Friend>(R"({"name":"REX"})");
  EXPECT_EQ(shortName->name, "REX");
}

}  // namespace
}  // namespace brontix
