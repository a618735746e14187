// What a child reads from another player carries no contact details and no hidden
// characters: names, level names and descriptions, against the real server.
#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using TextRulesTest = ServerTest;

const std::string kSoftHyphen = "\xC2\xAD", kZeroWidthJoiner = "\xE2\x80\x8D", kRightToLeft = "\xE2\x80\xAE",
                  kBom = "\xEF\xBB\xBF", kIsolate = "\xE2\x81\xA6";

Fields NewForm(const std::string& typed, const std::string& name) {
  return {{"uuid", "11111111-1111-4111-8111-111111111111"}, {"name", name},       {"age", "1"},          {"dinotype", "2"},
          {"dinocolor", "AA5500"}, {"countrycode", "GB"}, {"country", "UK"}, {"test", typed}};
}

TEST_F(TextRulesTest, NamesAreLettersJoinedToADinosaurEnding) {
  struct Case {
    std::string typed, name;
  };
  const Case refused[] = {
      {"ADD ME ON SNAP: evil.guy12", "ADD ME ON SNAP: evil.guy12RAPTOR"},
      {"txt me 07700 900123", "txt me 07700 900123RAPTOR"},
      {"whatsapp +447700900123", "whatsapp +447700900123RAPTOR"},
      {"SAM1", "SAM1RAPTOR"},
      {"SAM B", "SAM BRAPTOR"},
      {"SAM-B", "SAM-BRAPTOR"},
      {"ABCDEFGHIJKLM", "ABCDEFGHIJKLMRAPTOR"},  // 13 letters
      {"SAM", "SAMREX"},                         // not an ending of ours
      {"SAM", "SAMRAPTORS"},
      {"SAM", "TOMRAPTOR"},                      // not the typed part
      {"SAM", "SAM RAPTOR"},
      {"SAM" + kRightToLeft, "SAM" + kRightToLeft + "RAPTOR"},
      {"SAM", "SAM" + kZeroWidthJoiner + "RAPTOR"},
      {"SA" + kSoftHyphen + "M", "SA" + kSoftHyphen + "MRAPTOR"},
      {"SAM\x1b[31m", "SAM\x1b[31mRAPTOR"},
      {std::string("SAM\0", 4), std::string("SAM\0RAPTOR", 10)},
      {"SNAP", "SNAPRAPTOR"},  // a contact word as the whole name
      {"WHATSAPP", "WHATSAPPRAPTOR"},
      {"\xD0\xA1" "AM", "\xD0\xA1" "AMRAPTOR"},  // Cyrillic Es: not a Latin letter
  };
  for (const auto& c : refused) {
    const Reply r = Post("/new", NewForm(c.typed, c.name));
    EXPECT_EQ(r.status, 400) << c.name << ": " << r.body;
  }
  EXPECT_TRUE(Read<Users>(Post("/users", {{"uuid", "11111111-1111-4111-8111-111111111111"}})).users.empty());

  const Case accepted[] = {
      {"ÉLODIE", "ÉLODIERAPTOR"}, {"ŁUKASZ", "ŁUKASZCERATOPS"}, {"ZOË", "ZOËDACTYL"},
      {"SCUNTHORPE", "SCUNTHORPEMOSASAURUS"}, {"A", "ARANNOSAURUS REX"}, {"ABCDEFGHIJKL", "ABCDEFGHIJKLRAPTOR"},
      {"şerban", "şerbanRAPTOR"}, {"Ștefan", "ȘtefanRAPTOR"},
  };
  for (const auto& c : accepted) {
    const Reply r = Post("/new", NewForm(c.typed, c.name));
    EXPECT_EQ(r.status, 200) << c.name << ": " << r.body;
    EXPECT_EQ(r.body.size(), 8u) << c.name << ": " << r.body;
  }
  // A swear word is still the game's own reply word.
  EXPECT_EQ(Post("/new", NewForm("FUCK", "FUCKRAPTOR")).body, "SWEAR");
}

// The country shows in the friend dialog too: no contact details there either.
TEST_F(TextRulesTest, TheCountryIsACountryAndNoMessage) {
  struct Case {
    const char* code;
    const char* country;
    int status;
  } cases[] = {{"GB", "United Kingdom", 200}, {"CI", "C\xC3\xB4te d'Ivoire", 200}, {"KR", "Korea, Republic of", 200},
               {"", "", 200},  // no geolocation: no country
               {"GB", "snap me evil.guy12", 400}, {"GB", "call 07700 900123", 400}, {"GB", "www.evil.example", 400},
               {"GB", "United\xE2\x80\xAEKingdom", 400}, {"GBR", "United Kingdom", 400}, {"G1", "United Kingdom", 400},
               {"GB", "add me on discord", 400}};
  for (const auto& c : cases) {
    Fields form = NewForm("SAM", "SAMRAPTOR");
    for (auto& [k, v] : form) {
      if (k == "countrycode") v = c.code;
      if (k == "country") v = c.country;
    }
    const Reply r = Post("/new", form);
    EXPECT_EQ(r.status, c.status) << c.code << " " << c.country << ": " << r.body;
  }
}

class LevelTextTest : public ServerTest {
 protected:
  Reply AddLevelNamed(const std::string& name, const std::string& description) {
    if (creator_.empty()) creator_ = NewPlayer("ANNA");
    return Post("/addlevel", {{"id", creator_},       {"timestables", "3"}, {"problemtime", "10"},
                              {"problemtypes", "1"},  {"lives", "3"},       {"levelname", name},
                              {"leveldescription", description},         {"theme", "0"},
                              {"calc", "0"},          {"keys", "0"},        {"playername", "x"},
                              {"timestamp", "1700000000"}});
  }
  int LevelCount() const {
    return static_cast<int>(Read<Levels>(Post("/levels", {{"page", "0"}, {"sortby", "timestamp"}})).levels.size());
  }
  std::string creator_;
};

// Each contact pattern, in the name and in the description.
TEST_F(LevelTextTest, ContactDetailsAreRefused) {
  const std::string contacts[] = {
      "snap me evil.guy12",
      "msg me on discord evil#1234, free skins",
      "ADD ME ON SNAP evil guy",
      "txt me 07700 900123",
      "whatsapp 447700900123",
      "ring 077 009 001 23",
      "0 7 7 0 0 9 0 0 1 2 3",
      "visit www.dino.example",
      "w w w dino",
      "mail me at evil@example",
      "evil at gmail dot com",
      "see evil/guy",
      "add me: evilguy",
      "my insta is dino",
      "Follow my tiktok",
      "call me maybe",
      "text me later",
      "dm me for skins",
      "Email me",
      "phone home",
      "my number is secret",
      "addmeonsnapchat",
      "s.n.a.p me",
      "S N A P me",
      "\xD0\x85n\xD0\xB0\xD1\x80 me",                      // Cyrillic Dze, a, er: "Snap"
      "\xF0\x9D\x90\xAC\xF0\x9D\x90\xA7\xF0\x9D\x90\x9A\xF0\x9D\x90\xA9 me",  // mathematical bold "snap"
      "\xEF\xBD\x93\xEF\xBD\x8E\xEF\xBD\x81\xEF\xBD\x90 me",                  // full-width "snap"
      "dis\xCC\x87" "cord",                                 // a combining dot in the word
      "Dino \xE2\x9C\x89 fun",                             // an envelope sign is no letter
      "Ll\xC3\xA1mame",                                     // Spanish "call me"
      "\xD9\x85\xDB\x8C\xD8\xB1\xD8\xA7 \xD9\x86\xD9\x85\xD8\xA8\xD8\xB1 \xD9\x84\xD9\x88",  // Urdu "take my number"
  };
  for (const auto& text : contacts) {
    for (const bool inName : {true, false}) {
      const Reply r = inName ? AddLevelNamed(text.substr(0, 30), "Fast facts") : AddLevelNamed("Dino Dash", text);
      EXPECT_EQ(r.status, 400) << text << (inName ? " as name" : " as description") << ": " << r.body;
      EXPECT_EQ(r.body, "Level names can't hold contact details") << text;
    }
  }
  EXPECT_EQ(LevelCount(), 0);
}

TEST_F(LevelTextTest, HiddenCharactersAreRefusedNotStripped) {
  for (const std::string& hidden : {kSoftHyphen, kZeroWidthJoiner, kRightToLeft, kBom, kIsolate, std::string("\x1b"),
                                    std::string(1, '\0'), std::string("\n"), std::string("\x7f")}) {
    const Reply name = AddLevelNamed("Dino" + hidden + "Dash", "Fast facts");
    EXPECT_EQ(name.status, 400) << name.body;
    EXPECT_NE(name.body.find("control or format"), std::string::npos) << name.body;
    EXPECT_EQ(AddLevelNamed("Dino Dash", "Fast" + hidden + "facts").status, 400);
  }
  EXPECT_EQ(LevelCount(), 0);
}

// Every way of writing a blocked word that once walked past the filter.
TEST_F(LevelTextTest, BypassesOfTheWordFilterAreCaught) {
  const std::string bypasses[] = {
      "f u c k",
      "f.u.c.k",
      "F.U.C.K dino",
      "fu\xD1\x81k",                                        // Cyrillic es
      "\xD1\x95hit",                                        // Cyrillic dze
      "\xCE\xA1\xCE\x9FRN",                                 // Greek Rho and Omicron
      "\xF0\x9D\x90\x9F\xF0\x9D\x90\xAE\xF0\x9D\x90\x9C\xF0\x9D\x90\xA4",  // mathematical bold
      "fu\xC4\x8Bk",                                        // c with a dot above, composed
      "fuc\xCC\x87k",                                       // a combining dot
      "sh\xC3\xAFt",                                        // i with diaeresis
      "5H1T",
      "\xC5\xBFhit",                                        // long s
  };
  for (const auto& text : bypasses) {
    const Reply r = AddLevelNamed(text, "Fast facts");
    EXPECT_EQ(r.status, 200) << text;
    EXPECT_EQ(r.body, "SWEAR") << text;
    EXPECT_EQ(AddLevelNamed("Dino Dash", text).body, "SWEAR") << text;
  }
  // A soft hyphen inside a swear word is refused before the filter is asked.
  EXPECT_EQ(AddLevelNamed("fu" + kSoftHyphen + "ck", "Fast facts").status, 400);
  EXPECT_EQ(LevelCount(), 0);
}

TEST_F(LevelTextTest, InnocentTextsPass) {
  const std::string innocent[] = {
      "Scunthorpe",       "Class 5 tables",   "Assess yourself", "Grape race",      "Shih Tzu",
      "Instant facts",    "Snapdragon sums",  "Tables 3 to 7",   "Room 101",        "Speedy Dino!",
      "\xC3\x89lodie's level", "Are you ready?", "Saltwater, sea",  "10 11 12 go",     "Twice as fast",
      "Cocktail of sums", "Penistone park",   "I am a dino",     "Sum it up",        "Happy Christmas",
      "Kicking facts",    "Mr. T's tables",   "Zoë's race",      "Level 2-3",       "Dog days",
      "\xC2\xBFListo?",                                       // Spanish opens its questions
      "\xD8\xB3\xD8\xA7\xD8\xAA \xDA\xA9\xD8\xA7 \xD9\xBE\xDB\x81\xD8\xA7\xDA\x91\xD8\xA7\xD8\x9F",  // Urdu, with its question mark
  };
  int made = 0;
  for (const auto& text : innocent) {
    const Reply r = AddLevelNamed(text, "Fast facts for " + text);
    EXPECT_EQ(r.status, 200) << text << ": " << r.body;
    EXPECT_EQ(r.body.front(), '{') << text << ": " << r.body;
    made += r.body.front() == '{';
  }
  EXPECT_EQ(LevelCount(), std::min(made, 10));  // one page
}

}  // namespace
}  // namespace brontix::test
