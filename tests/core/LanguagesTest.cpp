// The one text lookup: placeholders, the table catalogue's texts and plural forms, choosing the
// language at start, and the game state's Tr/TrN through a catalogue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/GameManager.h"
#include "core/KeptStore.h"
#include "core/LanguageChoice.h"
#include "core/Settings.h"
#include "core/TableCatalogue.h"
#include "core/TableCountryNames.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

// Polish, whose plural has three forms ("1 raz", "3 razy", "5 razy"), and Welsh with a context.
constexpr const char* kPolish = R"({"language": "pl", "name": "Polski",
  "plurals": [2,0,1,1,1,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,
              2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,
              2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,
              2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,
              2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2,2,2,1,1,1,2,2,2,2,2],
  "texts": {"Played: {n} time": ["Zagrano: {n} raz", "Zagrano: {n} razy", "Zagrano: {n} razy!"],
            "Welcome back, {name}!": "Witaj ponownie, {name}!",
            "switch\u0004ON": "WŁ.", "Untranslated": ""}})";

TEST(FillText, PlaceholdersAreFilledWhereverTheTranslationPutsThem) {
  struct Case {
    const char* pattern;
    const char* shown;
  } cases[] = {
      {"Welcome back, {name}!", "Welcome back, Sam!"},
      {"{name}, croeso nôl!", "Sam, croeso nôl!"},
      {"{name} and {name}", "Sam and Sam"},
      {"{unknown} stays", "{unknown} stays"},
      {"no close {name", "no close {name"},
      {"", ""},
  };
  // Only "name" has a value here. A placeholder with another name, or with no closing brace, stays
  // just as it was written.
  for (const auto& c : cases) EXPECT_EQ(FillText(c.pattern, {{"name", "Sam"}}), c.shown) << c.pattern;
  // A value is never filled again: a child called "{n}" stays "{n}".
  EXPECT_EQ(FillText("{name} has {n}", {{"name", "{n}"}}, {"n", "3"}), "{n} has 3");
}

TEST(TableCatalogue, TextsContextsAndPluralFormsComeFromTheTable) {
  auto t = TableCatalogue::Read(kPolish);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Language(), "pl");
  EXPECT_EQ(t->Text("Welcome back, {name}!"), "Witaj ponownie, {name}!");
  EXPECT_EQ(t->Text(NC_("switch", "ON")), "WŁ.");
  // Untranslated, empty, or not there at all: the English, without its context.
  EXPECT_EQ(t->Text("Untranslated"), "Untranslated");
  EXPECT_EQ(t->Text(NC_("switch", "OFF")), "OFF");
  EXPECT_EQ(t->Text(""), "");
  // The table covers the counts 0 to 199, and the last two digits alone do not settle the form: 1
  // takes the first form but 101 the third. So 100001 has to be looked up as 101, in the upper
  // hundred, and not as 1.
  struct Case {
    unsigned long n;
    const char* form;
  } cases[] = {{1, "Zagrano: {n} raz"},  {2, "Zagrano: {n} razy"},  {5, "Zagrano: {n} razy!"},
               {22, "Zagrano: {n} razy"}, {112, "Zagrano: {n} razy!"}, {0, "Zagrano: {n} razy!"},
               // Past the table: the form of the count with the same last two digits.
               {1022, "Zagrano: {n} razy"}, {1012, "Zagrano: {n} razy!"}, {100001, "Zagrano: {n} razy!"}};
  for (const auto& c : cases) EXPECT_EQ(t->Plural("Played: {n} time", "Played: {n} times", c.n), c.form) << c.n;
  // The table has no such text, so the choice falls back to the two English forms, and 3 takes the
  // plural.
  EXPECT_EQ(t->Plural("Lost {n} life", "Lost {n} lives", 3), "Lost {n} lives");
}

TEST(TableCatalogue, AFolderOfTablesIsEveryLanguageInIt) {
  // The process id in the name keeps test runs side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("brontix-tables-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "pl.json") << kPolish;
  std::ofstream(dir / "cy.json") << R"({"language": "cy", "name": "Cymraeg", "texts": {"Tap to play": "Tapia i chwarae"}})";
  // Two files that must be passed over without spoiling the rest: one is not JSON by its name, the
  // other is JSON but not a table.
  std::ofstream(dir / "notes.txt") << "not a table";
  std::ofstream(dir / "bad.json") << "[]";
  const TableLanguages langs(dir.string());
  // The folder goes before anything is asked of langs, so the constructor must have read all it
  // needs. Reading a table only when it is opened would fail the checks below.
  std::filesystem::remove_all(dir);
  const auto all = langs.Available();
  // Two tables and English, which needs none and comes first. Polish was written before Welsh, yet
  // Welsh is listed before it.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].code, "en");
  EXPECT_EQ(all[1].code + " " + all[1].name, "cy Cymraeg");
  EXPECT_EQ(all[2].code + " " + all[2].name, "pl Polski");
  EXPECT_EQ(langs.Open("cy")->Text("Tap to play"), "Tapia i chwarae");
  // An unknown code still opens a catalogue, one that gives the English back, so the result can be
  // used without a null check.
  EXPECT_EQ(langs.Open("xx")->Text("Tap to play"), "Tap to play");
}

// The browser's country names for a language its Intl lacks: a table the build packed.
TEST(TableCountryNames, NamesFromTheLanguagesTableAndNothingElse) {
  const auto dir = std::filesystem::temp_directory_path() / ("brontix-countries-" + std::to_string(::getpid()));
  // A real file one folder down, for the language "cy/x" below: if a code with a slash in it were
  // joined into a path, the answer would be "not this" and not the empty name expected.
  std::filesystem::create_directories(dir / "cy");
  std::ofstream(dir / "cy.json") << R"({"DE": "Yr Almaen", "GB": "Y Deyrnas Unedig", "FR": 3})";
  std::ofstream(dir / "pl.json") << "[\"DE\", \"Niemcy\"]";
  std::ofstream(dir / "cy" / "x.json") << R"({"DE": "not this"})";
  const TableCountryNames names(dir.string());
  // A name that cannot be had is empty, whatever the cause: FR's value is a number, PK has no
  // entry, the Polish file is a list and Spanish has no file. The country code's case does not
  // matter: "gb" finds GB.
  struct Case {
    const char *code, *language, *name;
  } cases[] = {{"DE", "cy", "Yr Almaen"}, {"gb", "cy", "Y Deyrnas Unedig"}, {"FR", "cy", ""}, {"PK", "cy", ""},
               {"DE", "pl", ""},          {"DE", "es", ""},               {"DE", "cy/x", ""}, {"DE", "../cy", ""}};
  for (const Case& c : cases) EXPECT_EQ(names.Name(c.code, c.language), c.name) << c.code << " in " << c.language;
  std::filesystem::remove_all(dir);
}

TEST(TableCatalogue, WhatIsNotATableDoesNotRead) {
  for (const char* bad : {"", "[]", "{\"texts\": {}}", R"({"language": "pl", "texts": {"a": 3}})",
                          R"({"language": "pl", "texts": {"a": ["b", 4]}})",
                          R"({"language": "pl", "plurals": [-1], "texts": {}})"}) {
    // A new string for each text, so the reason left by one bad table cannot pass for the reason
    // of the next.
    std::string why;
    EXPECT_FALSE(TableCatalogue::Read(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

// English and Polish.
class TwoLanguages : public Languages {
 public:
  // pt_BR is listed so that a code with a region can be matched. It has no table behind it: Open
  // gives it the plain catalogue, as it does for any code but pl.
  std::vector<LanguageName> Available() const override { return {{"en", "English"}, {"pl", "Polski"}, {"pt_BR", "Português"}}; }
  std::shared_ptr<const Catalogue> Open(const std::string& code) const override {
    // The result of Read is used unchecked, so kPolish has to stay a table that reads; a test
    // above checks that it does.
    if (code == "pl") return std::make_shared<TableCatalogue>(*TableCatalogue::Read(kPolish));
    return std::make_shared<Catalogue>();
  }
};

TEST(LanguageChoice, SystemNamesBecomeCatalogueCodes) {
  const TwoLanguages langs;
  // The encoding and the part after @ are dropped, and case and dash or underscore make no
  // difference. The region stays only if the list has that code: pt-BR gives pt_BR, but pt_PT
  // gives pt. The result need not be on offer, as pt and cy are not.
  struct Case {
    const char* system;
    const char* code;
  } cases[] = {{"pl_PL.UTF-8", "pl"}, {"pl", "pl"}, {"PL-pl", "pl"},  {"pt-BR", "pt_BR"},
               {"pt_PT", "pt"},       {"cy_GB@euro", "cy"}, {"en_GB.UTF-8", "en"}};
  for (const auto& c : cases) EXPECT_EQ(LanguageChoice::Code(c.system, langs), c.code) << c.system;
}

TEST(LanguageChoice, TheDesktopsWishIsReadAsGettextReadsIt) {
  using V = std::vector<std::string>;
  // The arguments stand for LANGUAGE, LC_ALL, LC_MESSAGES and LANG. The first is a list parted by
  // colons, whose entries come before the locale.
  EXPECT_EQ(LanguageChoice::FromEnvironment("cy:pl", nullptr, nullptr, "en_GB.UTF-8"), (V{"cy", "pl", "en_GB.UTF-8"}));
  // Of the other three only the first one set counts: LC_ALL hides the two after it, and
  // LC_MESSAGES hides LANG.
  EXPECT_EQ(LanguageChoice::FromEnvironment(nullptr, "pl_PL.UTF-8", "fr_FR", "es_ES"), (V{"pl_PL.UTF-8"}));
  EXPECT_EQ(LanguageChoice::FromEnvironment(nullptr, nullptr, "fr_FR", "es_ES"), (V{"fr_FR"}));
  // In the C locale gettext ignores LANGUAGE: no wish at all.
  EXPECT_EQ(LanguageChoice::FromEnvironment("pl", nullptr, nullptr, "C"), V{});
  EXPECT_EQ(LanguageChoice::FromEnvironment("pl", nullptr, nullptr, "C.UTF-8"), V{});
  EXPECT_EQ(LanguageChoice::FromEnvironment(nullptr, nullptr, nullptr, nullptr), V{});
}

TEST(LanguageChoice, AskedThenKeptThenTheSystemsThenEnglish) {
  const TwoLanguages langs;
  MemoryStore kept, polish;
  LanguageChoice::Keep(polish, "pl");
  MemoryStore gone;
  gone.texts["language"] = "cy";  // kept once, its catalogue since removed
  // The first source that names a language on offer decides. With fr_FR and pl_PL wished, French
  // has no catalogue and Polish is taken. A kept pl wins over a wish for en_GB, but not over an
  // asked en. A kept cy that is no longer on offer is passed over, which leaves English. The store
  // may be null.
  struct Case {
    const char* asked;
    const KeptStore* kept;
    std::vector<std::string> wished;
    const char* chosen;
  } cases[] = {
      {"", &kept, {}, "en"},
      {"", &kept, {"fr_FR", "pl_PL.UTF-8"}, "pl"},
      {"", &kept, {"de_DE"}, "en"},
      {"", &polish, {"en_GB"}, "pl"},
      {"en", &polish, {"pl"}, "en"},
      {"pl", nullptr, {}, "pl"},
      {"", &gone, {}, "en"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageChoice::Choose(c.asked, c.kept, c.wished, langs), c.chosen) << c.asked;
}

TEST(LanguageChoice, ABadCodeSaysWhichLanguagesThereAre) {
  const TwoLanguages langs;
  EXPECT_EQ(LanguageChoice::Check("pl", langs), "");
  const std::string why = LanguageChoice::Check("xx", langs);
  // The message has to repeat the code that was given and list the languages there are, with their
  // names, so the reader can pick a right one.
  EXPECT_NE(why.find("'xx'"), std::string::npos) << why;
  EXPECT_NE(why.find("pl (Polski)"), std::string::npos) << why;
  // The shape of a code is checked with the other settings, before the catalogues are known.
  for (const char* bad : {"x", "../../etc", "pl PL", "_pl", "toolonglanguage"}) {
    std::string error;
    EXPECT_FALSE(Settings::Load({"--language", bad}, nullptr, &error)) << bad;
    EXPECT_NE(error.find("language code"), std::string::npos) << error;
  }
  // The same setting from the environment: the lookup answers for BRONTIX_LANGUAGE alone, and no
  // flag is given that could win over it.
  auto s = Settings::Load({}, [](const char* n) { return std::string(n) == "BRONTIX_LANGUAGE" ? "pl" : nullptr; }, nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->language, "pl");
}

TEST(ShownTexts, FollowTheLanguageInUseAndTheChoiceIsKept) {
  Harness h;
  // Set before UseLanguage, which has to find Polish among these languages.
  h.gm.languages = std::make_shared<TwoLanguages>();
  // TrN fills {n} with the count by itself; no value for it is passed.
  EXPECT_EQ(h.gm.TrN("Played: {n} time", "Played: {n} times", 3), "Played: 3 times");
  h.gm.UseLanguage("pl", true);
  EXPECT_EQ(h.gm.Language(), "pl");
  EXPECT_EQ(h.gm.Tr("Welcome back, {name}!", {{"name", "Sam"}}), "Witaj ponownie, Sam!");
  EXPECT_EQ(h.gm.TrN("Played: {n} time", "Played: {n} times", 1), "Zagrano: 1 raz");
  // Entry 24 of the plural table is 1, the second form: "razy" without the exclamation mark that
  // marks the third.
  EXPECT_EQ(h.gm.TrN("Played: {n} time", "Played: {n} times", 24), "Zagrano: 24 razy");
  // The true passed to UseLanguage above is what stores the choice.
  EXPECT_EQ(h.gm.Kept().Get(LanguageChoice::kKeptName).text, "pl");
  // Not kept: for this run only (a --language flag).
  h.gm.UseLanguage("en", false);
  EXPECT_EQ(h.gm.Tr("Welcome back, {name}!", {{"name", "Sam"}}), "Welcome back, Sam!");
  // English is shown by now, but the kept choice must still be Polish, so the next start goes back
  // to it.
  EXPECT_EQ(h.gm.Kept().Get(LanguageChoice::kKeptName).text, "pl");
}

}  // namespace
}  // namespace brontix
