#pragma once
// The one game-state object: the signed-in player, the level being played with its score,
// start time and performance grids, the level lists, the server settings, the skin tables
// and the play options. It lives on a kept object for the whole run.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AccessArrangements.h"
#include "core/Records.h"
#include "platform/Behaviour.h"
#include "platform/Catalogue.h"
#include "platform/CountryNames.h"
#include "platform/Languages.h"
#include "platform/Color.h"
#include "platform/Http.h"
#include "platform/Object.h"

namespace brontix {

class KeptStore;
class GameManager;

// gm's Tr, or English with the placeholders filled when there is no game state.
std::string TrOr(const GameManager* gm, std::string_view msgid, TextArgs args = {});
// gm's TrN, or English's forms.
std::string TrNOr(const GameManager* gm, std::string_view one, std::string_view many, unsigned long n,
                  TextArgs args = {});

// A 12 x 12 grid; cell [A - 1][B - 1] holds the fact A times B of times table B.
using Grid = std::array<std::array<int, 12>, 12>;

class GameManager : public Behaviour {
 public:
  static constexpr const char* kOfficialCreator = "XAWLNJIT";

  GameManager();

  // The recorded game state of this engine; looked up (and recorded) when none is or it is gone.
  static GameManager* Instance(Engine& engine);

  // ---- Fields, in the game's own order ----
  std::shared_ptr<Object> Toast;                     // toast panel template (design)
  Ref<Object> ActiveToast;                           // the toast panel made at start-up
  bool HasSeenMainMenu = false;
  std::shared_ptr<const Catalogue> translations;    // the chosen language's texts; never null
  std::shared_ptr<const Languages> languages;       // what the device has catalogues for; never null
  std::shared_ptr<const CountryNames> countryNames = std::make_shared<NoCountryNames>();  // never null
  std::string ServerURL;                             // base of every server request
  std::string ServerURL1;                            // local development base (unused by requests)
  std::string ServerURL2;
  std::string apiKey;
  std::string GeoHost;                               // the geolocation service: host[:port], or a base URL
  std::string ConfigDir;                             // the user's config folder; empty when none
  std::shared_ptr<KeptStore> store;                  // where kept texts go, when not the config folder
  bool IsConnected = false;
  bool DeviceListLost = false;                       // the kept device id did not read
  std::vector<std::shared_ptr<Object>> Dinosaurs;    // one model template per dinosaur type (design)
  std::vector<std::string> UISounds;                 // design
  std::vector<std::string> ThemeBackgrounds;         // design
  std::vector<std::string> ThemeNames;
  std::vector<std::string> Calculators;              // problem panel pictures
  std::vector<std::string> CalculatorNames;
  std::vector<std::string> Keys;                     // keypad key pictures
  std::vector<std::string> KeyNames;
  std::vector<std::string> CalculatorBackgrounds;    // keypad panel pictures
  std::vector<Color> CalculatorProblemColors;
  std::vector<std::string> CalculatorProblemFonts;
  std::vector<int> CalculatorProblemFontSizes;
  std::optional<std::string> UserName;
  std::optional<std::string> UserID;  // the secret code: sent only when acting as the player
  std::optional<std::string> PublicID;  // how lists, likes and follows name the player
  std::optional<std::string> School;
  bool SchoolAsked = false;                          // the school question came up this sign-in
  bool ClassArrangementsAsked = false;               // the class's arrangements were asked for this sign-in
  int Score = 0;
  int LevelScore = 0;
  float LevelPlayTime = 0;
  std::optional<std::string> CountryCode;
  int DinoType = 0;
  std::optional<std::string> DinoColor;
  int Age = 0;
  int TimePlayed = 0;
  std::vector<std::string> Friends;
  std::vector<Level> MyLevels;
  std::vector<std::string> Followers;
  int RPGLevel = 0;
  int LevelDelta = 0;
  std::map<std::string, std::string> Flags;          // two-letter code to flag picture; holds "GB"
  std::optional<Stats> bufferedStats;
  Grid Corrects{};
  Grid Incorrects{};
  Grid CorrectTimes{};
  std::string JSONFile;                              // the official levels resource text (design)
  Level CurrentLevel;
  Levels OfficialLevels;
  Levels UserLevels;
  Friend CurrentFriend;
  bool isFocus = false;
  bool isAdaptive = true;
  int Lives = 3;                                     // held, never read
  std::vector<int> ScoreMultipliersForAges;          // held, never read

  // ---- Start-up ----
  void Start() override;
  // Keeps the interface's language the catalogue's, for the front ends' voices and direction.
  void Update() override;

  // ---- Player ----
  void SetUser(const std::optional<std::string>& name, const std::optional<std::string>& id);
  void SetProfile(const Profile& a);
  void SetSchool(const std::optional<std::string>& s) { School = s; }
  void SetRPGLevel(int level) { RPGLevel = level; }
  void SetFriend(const Friend& f) { CurrentFriend = f; }
  // What the report dialog is about: "name" with a public id or "level" with a level id, and
  // the words it shows.
  struct ReportSubject {
    std::string kind, target, shown;
  };
  ReportSubject Reporting;
  void MenuSeen(bool seen) { HasSeenMainMenu = seen; }
  void toggleFocus(bool on) { isFocus = on; }
  void toggleAdaptive(bool on) { isAdaptive = on; }

  // ---- Current level and play ----
  void SetLevelParams(const Level& a);
  void StartPlayTime();
  void AdjustScore(int adj);
  // Records one answer; factors outside 1..12 are ignored (nothing recorded).
  void UpdatePerformance(bool Correct, float QTime, int A, int B);
  bool Likeable() const;

  // ---- Level lists ----
  void PopulateLevels(const Levels& a, const std::string& who);
  void ResetLevels();

  // ---- Skins and pictures (an index outside its table takes the nearest entry) ----
  Theme GetTheme(int ix) const;
  Calc GetCalc(int ix) const;
  Key GetKey(int ix) const;
  std::string GetCalcBG(int ix) const;
  std::string GetFlag(const std::optional<std::string>& nationality) const;
  Object* GetDinosaur();
  void ColorDinosaur(Object* dino) const;

  // ---- Network ----
  void CheckNetwork();
  bool CheckNet() const;
  // A new form holding "apikey" only; every server request starts from it.
  Form FormWithKey() const;

  // ---- Toasts (the toast panel shows them) ----
  void ShowToast(const std::string& text, int seconds, int mode);
  // A toast about someone or something: a later action on it drops it (DropToastsAbout).
  void ShowToast(const std::string& text, int seconds, int mode, const std::string& about);
  // What is waiting to be said about it is older than what the child has just done: gone, and
  // one on show slides away.
  void DropToastsAbout(const std::string& about);
  void StopToast();
  std::vector<ToastEvent> toastQueue;                // waiting toasts, oldest first

  // ---- Result upload ----
  void SaveState(const std::string& nextTarget);
  Routine StateUpload(std::string nextTarget);
  // A result not answered in this time waits in the outbox, and the child goes on.
  static constexpr double kSaveWaitSeconds = 5;

  // ---- Access settings ----
  // The signed-in player's, read from this device at sign-in (or when the player changed).
  const AccessArrangements& Access();
  // Takes them for the signed-in player and keeps them on this device; false when not kept.
  bool SetAccess(const AccessArrangements& a);
  // Reads them again from this device.
  void ReloadAccess();
  // The desktop or the browser asks for less motion: calm motion's default for a player who
  // has not chosen.
  bool ReducedMotionAsked = false;
  // The desktop or browser changed its wish while the game runs: followed at once unless the
  // player chose calm motion themselves.
  void SetReducedMotionAsked(bool asked);
  // The child's teacher set some of them for this child (since this sign-in).
  bool AccessFromTeacher = false;

  // ---- Kept texts ----
  // The store set, else the config folder, else memory for this run.
  KeptStore& Kept();

  // ---- Shown texts (the catalogue of the chosen language) ----
  // The shown text of a msgid marked with N_ or NC_.
  std::string Translate(std::string_view a) const;
  // Shows every text from now on in code's language (English when there is no catalogue for
  // it); with keep, this device starts in it next time too.
  void UseLanguage(const std::string& code, bool keep);
  std::string Language() const { return translations ? translations->Language() : "en"; }
  // A level's name and description as shown: the official levels' through the catalogue,
  // the ones children made as they wrote them.
  std::string LevelName(const Level& a) const;
  std::string LevelDescription(const Level& a) const;
  // Translate through the engine's game state; the msgid (English) when there is none.
  static std::string Shown(Engine& engine, std::string_view msgid);
  // TrN through the engine's game state; English's forms when there is none.
  static std::string ShownN(Engine& engine, std::string_view one, std::string_view many, unsigned long n);
  // The shown text with its "{name}" placeholders filled.
  std::string Tr(std::string_view msgid, TextArgs args = {}) const;
  // The form for the count n, with "{n}" and the other placeholders filled.
  std::string TrN(std::string_view one, std::string_view many, unsigned long n, TextArgs args = {}) const;

 private:
  std::shared_ptr<KeptStore> keptStore_;  // made for keptFolder_ when no store was set
  std::string keptFolder_;
  AccessArrangements access_;
  std::optional<std::string> accessPlayer_;  // whose access_ holds; none: read again
};

}  // namespace brontix
