/*
 * Holds the state that outlives single scenes: player, profile, current level, results, language
 * and access choices, with lookups that turn stored indices and codes into pictures and texts.
 * Other code reaches the manager through Instance. SetUser clears what belonged to the former
 * player and SetProfile fills in the new one's values. SetLevelParams must run before a level's
 * answers, since AdjustScore and UpdatePerformance add to what it resets.
 */
#include "core/GameManager.h"

#include <algorithm>

#include "core/FolderStore.h"
#include "core/LanguageChoice.h"
#include "core/LevelBounds.h"
#include "core/RecordReader.h"
#include "interface/UiState.h"
#include "platform/Engine.h"
#include "platform/Media.h"

namespace brontix {


GameManager::GameManager() {
  // Defaults point at the local brontix-server; the game's settings replace them at start.
  ServerURL = "http://127.0.0.1:1337";
  ServerURL1 = "http://127.0.0.1:1337";
  ServerURL2 = ServerURL1;
  apiKey = "BRONTIXDEV";
  GeoHost = "127.0.0.1:1337";
  translations = std::make_shared<Catalogue>();
  languages = std::make_shared<EnglishOnly>();
}

// What is kept is the language the opened catalogue reports, which need not be the code asked for.
// The interface learns of it in the next Update.
void GameManager::UseLanguage(const std::string& code, bool keep) {
  translations = languages->Open(code);
  if (keep) LanguageChoice::Keep(Kept(), translations->Language());
}

// Official names are message ids and get translated; a player's own level named "Volcano" is shown
// as typed.
std::string GameManager::LevelName(const Level& a) const {
  const std::string name = a.levelname.value_or("");
  return a.userid == kOfficialCreator && !name.empty() ? Translate(name) : name;
}

std::string GameManager::LevelDescription(const Level& a) const {
  const std::string text = a.leveldescription.value_or("");
  return a.userid == kOfficialCreator && !text.empty() ? Translate(text) : text;
}

std::string GameManager::Translate(std::string_view a) const {
  return translations ? translations->Text(a) : std::string(WithoutContext(a));
}

std::string TrOr(const GameManager* gm, std::string_view msgid, TextArgs args) {
  return gm ? gm->Tr(msgid, args) : FillText(WithoutContext(msgid), args);
}

std::string TrNOr(const GameManager* gm, std::string_view one, std::string_view many, unsigned long n, TextArgs args) {
  if (gm) return gm->TrN(one, many, n, args);
  return FillText(WithoutContext(n == 1 ? one : many), args, {"n", std::to_string(n)});
}

std::string GameManager::Shown(Engine& engine, std::string_view msgid) {
  if (GameManager* gm = Instance(engine)) return gm->Translate(msgid);
  return std::string(WithoutContext(msgid));
}

std::string GameManager::ShownN(Engine& engine, std::string_view one, std::string_view many, unsigned long n) {
  return TrNOr(Instance(engine), one, many, n);
}

std::string GameManager::Tr(std::string_view msgid, TextArgs args) const { return FillText(Translate(msgid), args); }

std::string GameManager::TrN(std::string_view one, std::string_view many, unsigned long n, TextArgs args) const {
  const std::string form = translations ? translations->Plural(one, many, n) : std::string(n == 1 ? one : many);
  return FillText(form, args, {"n", std::to_string(n)});
}

// The manager found is remembered in the engine, and searched for again once it has ended or the
// slot holds something else. A failed search empties the slot.
GameManager* GameManager::Instance(Engine& engine) {
  if (auto* gm = dynamic_cast<GameManager*>(engine.gameState.get()); gm && !gm->ended()) return gm;
  GameManager* gm = engine.FindComponent<GameManager>();
  engine.gameState = gm ? Ref<Component>(gm->owner().GetRef<GameManager>()) : Ref<Component>();
  return gm;
}

void GameManager::Start() {
  Engine& e = engine();
  e.log().Write("GameManager Initialised...");
  e.clock().SetTargetFrameRate(60);
  e.LoadScene("SplashScreen");
  std::string why;
  if (auto levels = ReadRecord<Levels>(JSONFile, &why)) {
    OfficialLevels = *levels;
  } else {
    e.log().Write("Official levels do not read: " + why);
  }
  if (Toast) {
    Object* panel = e.Instantiate(*Toast);
    e.KeepAcrossLoads(panel);
    ActiveToast = panel->ref();
  }
  e.KeepAcrossLoads(&owner());
}

// A store set from outside wins. Otherwise one is held for the current folder, or a MemoryStore
// without a folder. It is replaced once ConfigDir changes, so do not hold the reference across
// such a change.
KeptStore& GameManager::Kept() {
  if (store) return *store;
  if (!keptStore_ || keptFolder_ != ConfigDir) {
    keptFolder_ = ConfigDir;
    keptStore_ = ConfigDir.empty() ? std::shared_ptr<KeptStore>(std::make_shared<MemoryStore>())
                                   : std::make_shared<FolderStore>(ConfigDir);
  }
  return *keptStore_;
}

// accessPlayer_ unset means not read yet, while an empty string means read with nobody signed in;
// the two must stay distinct.
const AccessArrangements& GameManager::Access() {
  const std::string player = UserID.value_or("");
  if (accessPlayer_ == player) return access_;
  accessPlayer_ = player;
  AccessArrangements unchosen;
  unchosen.calmFromDesktop = true;
  access_ = player.empty() ? unchosen : AccessArrangements::Find(Kept(), player).value_or(unchosen);
  // Overrides a stored calmMotion too, as long as it follows the desktop.
  if (access_.calmFromDesktop) access_.calmMotion = ReducedMotionAsked;
  return access_;
}

// Access() must run before access_ is replaced, as the comparison needs the current player's old
// value. The choice applies at once even when the result is false, which only says it was not
// saved.
bool GameManager::SetAccess(const AccessArrangements& a) {
  AccessArrangements chosen = a;
  // Calm motion changed is the player's own choice: the desktop's wish moves it no more.
  if (chosen.calmMotion != Access().calmMotion) chosen.calmFromDesktop = false;
  const std::string player = UserID.value_or("");
  access_ = chosen;
  accessPlayer_ = player;
  return !player.empty() && AccessArrangements::Save(Kept(), player, chosen);
}

void GameManager::SetReducedMotionAsked(bool asked) {
  ReducedMotionAsked = asked;
  if (accessPlayer_ && access_.calmFromDesktop) access_.calmMotion = asked;
}

void GameManager::Update() {
  if (translations) {
    UiState& ui = UiState::Of(engine());
    if (ui.language != translations->Language()) ui.language = translations->Language();
  }
}

// access_ keeps its old value until the next Access() reads the store.
void GameManager::ReloadAccess() { accessPlayer_.reset(); }

void GameManager::SetUser(const std::optional<std::string>& name, const std::optional<std::string>& id) {
  UserName = name;
  UserID = id;
  SchoolAsked = false;
  ClassArrangementsAsked = false;
  AccessFromTeacher = false;
  ReloadAccess();
  PublicID.reset();  // until this player's profile comes
}

void GameManager::SetProfile(const Profile& a) {
  Score = a.score;
  DinoType = a.dinotype;
  Age = a.age;
  DinoColor = a.dinocolor;
  TimePlayed = a.timePlayed;
  Friends = a.friends;
  MyLevels = a.levels;
  Followers = a.followedby;
  RPGLevel = a.rpglevel;
  School = a.school;
  CountryCode = a.countrycode;
  PublicID = a.publicid;
}

// Score carries on across levels; the level's own score and the three grids start afresh.
void GameManager::SetLevelParams(const Level& a) {
  LevelScore = 0;
  CurrentLevel = LevelBounds::Bounded(a);
  Corrects = Grid{};
  Incorrects = Grid{};
  CorrectTimes = Grid{};
}

// The moment of the start, not a length: time played is the clock now less this.
void GameManager::StartPlayTime() { LevelPlayTime = static_cast<float>(engine().clock().time()); }

// Each total stops at zero by itself: with Score 50 and LevelScore 3, an adj of -5 leaves 45 and
// 0.
void GameManager::AdjustScore(int adj) {
  Score += adj;
  LevelScore += adj;
  if (Score < 0) Score = 0;
  if (LevelScore < 0) LevelScore = 0;
}

void GameManager::UpdatePerformance(bool Correct, float QTime, int A, int B) {
  // A fact outside the 12 x 12 grid cannot be recorded; dropping it keeps the grids sound.
  if (A < 1 || A > 12 || B < 1 || B > 12) return;
  if (Correct) {
    Corrects[A - 1][B - 1] += 1;
    // Hundredths of a second, cut off: 2.349 s adds 234. The cell is a sum, so an average needs
    // the same cell of Corrects as divisor.
    CorrectTimes[A - 1][B - 1] += static_cast<int>(QTime * 100);
  } else {
    Incorrects[A - 1][B - 1] += 1;
  }
}

// False for official levels and for one the player has already liked. Until PublicID is known the
// list cannot be checked, and other levels give true.
bool GameManager::Likeable() const {
  if (CurrentLevel.userid == std::optional<std::string>(kOfficialCreator)) return false;
  const auto& likes = CurrentLevel.likeslist;
  return !PublicID || std::find(likes.begin(), likes.end(), *PublicID) == likes.end();
}

// Levels for "USER" are appended, so ResetLevels must come before a new list; any other who
// replaces the official levels.
void GameManager::PopulateLevels(const Levels& a, const std::string& who) {
  if (who == "USER") {
    Levels next;
    next.levels = UserLevels.levels;
    next.levels.insert(next.levels.end(), a.levels.begin(), a.levels.end());
    UserLevels = std::move(next);
  } else {
    OfficialLevels = a;
  }
}

void GameManager::ResetLevels() { UserLevels.levels.clear(); }

namespace {
// Skin indices come from levels made by players: one outside its table takes the nearest
// entry (the last one for too large, the first for negative) instead of reading past it.
template <class T>
T At(const std::vector<T>& v, int ix) {
  // Tested first because std::clamp needs a low bound not above the high one, and an empty table
  // would give 0 and -1. With 4 entries, 9 becomes 3 and -2 becomes 0.
  if (v.empty()) return T{};
  return v[static_cast<size_t>(std::clamp(ix, 0, static_cast<int>(v.size()) - 1))];
}
}  // namespace

Theme GameManager::GetTheme(int ix) const { return Theme{At(ThemeBackgrounds, ix), At(ThemeNames, ix)}; }

// Each table is clamped by its own length, so the six must stay equally long for one skin's values
// to match.
Calc GameManager::GetCalc(int ix) const {
  Calc c;
  c.Background = At(Calculators, ix);
  c.Name = At(CalculatorNames, ix);
  c.ContainerBackground = At(CalculatorBackgrounds, ix);
  c.ProblemColor = At(CalculatorProblemColors, ix);
  c.ProblemFont = At(CalculatorProblemFonts, ix);
  c.ProblemFontSize = At(CalculatorProblemFontSizes, ix);
  return c;
}

Key GameManager::GetKey(int ix) const { return Key{At(Keys, ix), At(KeyNames, ix)}; }

std::string GameManager::GetCalcBG(int ix) const { return At(CalculatorBackgrounds, ix); }

// The match is exact and FillGameDesign files codes in upper case, so "fr" falls back to "GB" like
// an unknown or absent code.
std::string GameManager::GetFlag(const std::optional<std::string>& nationality) const {
  if (nationality) {
    auto it = Flags.find(*nationality);
    if (it != Flags.end()) return it->second;
  }
  auto gb = Flags.find("GB");
  return gb != Flags.end() ? gb->second : std::string();
}

// Changes and returns the shared template itself, not a copy; Dinosaurs keeps ownership.
Object* GameManager::GetDinosaur() {
  if (Dinosaurs.empty()) return nullptr;
  Object* dino = At(Dinosaurs, DinoType).get();
  dino->transform.rotation = Quat{0, 20, 0, 10}.Normalized();
  float s = DinoType == 2 ? 2.0f : DinoType == 1 ? 1.7f : 1.1f;
  dino->transform.scale = Vec3{s, s, s};
  return dino;
}

// Reaches MeshPart alone: in the models of FillGameDesign that is the body, while the details are
// an Image and keep their colours. A missing or unparsable colour leaves the model as it was.
void GameManager::ColorDinosaur(Object* dino) const {
  if (!dino || !DinoColor) return;
  auto colour = ParseHtmlColor("#" + *DinoColor);
  if (!colour) return;
  for (MeshPart* part : dino->GetInChildren<MeshPart>(false))
    if (part->enabled) part->materialColor = *colour;
}

void GameManager::CheckNetwork() {
  IsConnected = false;
  IsConnected = CheckNet();
  engine().log().Write(std::string("Network: ") + (IsConnected ? "True" : "False"));
}

// Tells whether the device has a link, not whether the server answers; FactCache therefore clears
// IsConnected itself after a network error.
bool GameManager::CheckNet() const { return engine().device().reachability() != Reachability::None; }

Form GameManager::FormWithKey() const {
  Form f;
  f.Add("apikey", apiKey);
  return f;
}

}  // namespace brontix
