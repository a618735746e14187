/*
 * Runs the level editor, gathering the settings page by page and posting the finished level to the
 * server. Start looks up the scene's objects by name, wires the buttons, fills the tile pages and
 * shows page 0. The arrows start DoPage, which has ReadPage copy the choices into fields before
 * the next page appears, because the lookups see only shown objects. Share takes the last page's
 * two texts and starts PushLevel, which ends in the main menu, or in ShareFailed with the editor
 * still open. Page is the zero-based index into Pages, Voices and Descriptions.
 */
#include "levels/CreateLevel.h"

#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "core/ServerRequest.h"
#include "levels/SelectableButton.h"
#include "levels/SelectableImage.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "platform/TextInput.h"

namespace brontix {

namespace {
constexpr const char* kLoading = "Loading";
constexpr const char* kMainMenu = "MainMenu";

void Wire(Engine& e, const char* name, std::function<void()> fn) {
  if (Button* b = e.Find<Button>(name)) b->AddListener(std::move(fn));
}

// What the player typed into a page-8 field (its input, or a plain label's text).
std::string Typed(Engine& e, const char* name) {
  // The input is asked first: the scene puts a TextInput and a Label that starts empty on the same
  // object, so asking the label first would miss what was typed.
  if (TextInput* in = e.Find<TextInput>(name)) return in->text();
  if (Label* l = e.Find<Label>(name)) return l->text;
  return {};
}

// Comma-separated with no trailing comma: {2, 5, 10} gives "2,5,10", and an empty list gives an
// empty string.
std::string Joined(const std::vector<int>& values) {
  std::string out;
  for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}

// Choices on hidden pages keep their state but are not found here, so a selected "Lives3" cannot
// be taken for a times table.
std::vector<brontix::SelectableButton*> SelectedButtons(Engine& e) {
  std::vector<brontix::SelectableButton*> out;
  for (Object* o : e.FindShownWithTag(SelectableButton::kTag))
    if (auto* b = o->Get<brontix::SelectableButton>(); b && b->state == 1) out.push_back(b);
  return out;
}

// The last shown selected button's value, or the field's own when none is selected.
int SelectedValue(Engine& e, int current) {
  for (auto* b : SelectedButtons(e)) current = b->value;
  return current;
}

// The tile counterpart of SelectedValue: the last shown tile in state 1 wins, and with none
// selected the caller's value comes back unchanged.
int SelectedIndex(Engine& e, int current) {
  for (Object* o : e.FindShownWithTag(brontix::SelectableImage::kTag))
    if (auto* t = o->Get<brontix::SelectableImage>(); t && t->State == 1) current = t->Index;
  return current;
}
}  // namespace

void CreateLevel::Start() {
  Engine& e = engine();
  Instructions = e.Find<Label>("Instructions");
  RightButton = e.Find("RightButton");
  LeftButton = e.Find("LeftButton");
  ShareButton = e.Find("ShareButton");
  Wire(e, "RightButton", [this] { NavRight(); });
  Wire(e, "LeftButton", [this] { NavLeft(); });
  Wire(e, "ShareButton", [this] { Share(); });
  Wire(e, "ExitLevelEditor", [this] { Exit(); });
  AddPages();
  Initialise();
}

void CreateLevel::AddPages() {
  Pages.clear();
  // Object names count from 1 and indices from 0, so Screen1 is Pages[0] and Screen9 is Pages[8].
  // A page that is not found stays in the list as null, which keeps the later indices right.
  for (int i = 1; i <= kLastPage + 1; ++i) Pages.push_back(engine().Find("Screen" + std::to_string(i)));
  SetupThemeScreen();
  SetupCalcScreen();
  SetupKeysScreen();
  DeInitPages();
}

void CreateLevel::Initialise() {
  Speak(0);
  Navigate(0);
  if (LeftButton) LeftButton->SetActive(false);
  if (ShareButton) ShareButton->SetActive(false);
}

// Tile i gets index i, and that index is what ReadPage later stores in Theme, Calc or Keys, so the
// tiles must follow the table's order. Here SelectableImage alone means the template field, which
// hides the class of that name; the class needs its namespace.
void CreateLevel::FillTiles(const char* panel, size_t count, const char* table) {
  Object* parent = engine().Find(panel);
  if (!parent || !SelectableImage) return;
  for (size_t i = 0; i < count; ++i) {
    Object* tile = engine().Instantiate(*SelectableImage, parent);
    tile->name = std::string(table) + "Tile" + std::to_string(i);
    if (auto* t = tile->Get<brontix::SelectableImage>()) {
      t->SetIndex(static_cast<int>(i));
      t->Refresh(table);
    }
  }
}

void CreateLevel::SetupThemeScreen() {
  FillTiles("ThemePanel", GameManager::Instance(engine())->ThemeBackgrounds.size(), "THEME");
}

void CreateLevel::SetupCalcScreen() {
  FillTiles("CalcPanel", GameManager::Instance(engine())->Calculators.size(), "CALC");
}

void CreateLevel::SetupKeysScreen() {
  FillTiles("KeysPanel", GameManager::Instance(engine())->Keys.size(), "KEY");
}

void CreateLevel::DeInitPages() {
  for (Object* page : Pages)
    if (page) page->SetActive(false);
}

// Every page is hidden first, so at most one shows; an index out of range leaves none showing.
void CreateLevel::Navigate(int p) {
  DeInitPages();
  if (p >= 0 && p < static_cast<int>(Pages.size()) && Pages[p]) Pages[p]->SetActive(true);
}

// Page must already hold the new index. The first page has no left arrow, and on the last one the
// Share button takes the place of the right arrow.
void CreateLevel::ResetButtons() {
  if (LeftButton) LeftButton->SetActive(Page > 0);
  if (RightButton) RightButton->SetActive(Page < kLastPage);
  if (ShareButton) ShareButton->SetActive(Page == kLastPage);
}

void CreateLevel::Speak(int index) {
  SoundSource* voice = engine().Find<SoundSource>("VoiceOver");
  if (!voice || index < 0 || index >= static_cast<int>(Voices.size())) return;
  voice->clip = Voices[index];
  voice->Play();
}

// Called before the page being left is read, so the log shows the settings as they were before
// that page's choices.
void CreateLevel::DebugOut() {
  Log& log = engine().log();
  std::string tables = "Including TT: ";
  for (int t : TimesTables) tables += std::to_string(t) + " ";
  log.Write(tables);
  log.Write("Using Problem Time Of: " + std::to_string(ProblemTime));
  log.Write("Using Lives Of: " + std::to_string(Lives));
}

// Page changes only after DoPage's delay, so a second tap within it aims at the same target and
// does not skip a page. The check here and the one in NavLeft keep the target within 0 to
// kLastPage.
void CreateLevel::NavRight() {
  DebugOut();
  if (Page < kLastPage) StartRoutine(DoPage(Page, +1));
}

void CreateLevel::NavLeft() {
  DebugOut();
  if (Page > 0) StartRoutine(DoPage(Page, -1));
}

bool CreateLevel::ReadPage(int p) {
  Engine& e = engine();
  switch (p) {
    case 1:
      TimesTables.clear();
      for (auto* b : SelectedButtons(e)) TimesTables.push_back(b->value);
      // A level needs at least one times table; with none selected, DoPage keeps the player on
      // this page.
      return !TimesTables.empty();
    case 2:
      ProblemTime = SelectedValue(e, ProblemTime);
      break;
    case 3:
      Lives = SelectedValue(e, Lives);
      Speak(3);
      break;
    case 4:
      ProblemTypes = SelectedValue(e, ProblemTypes);
      Speak(4);
      e.log().Write("Using Problem Types: " + std::to_string(ProblemTypes));
      break;
    case 5:
      Theme = SelectedIndex(e, Theme);
      break;
    case 6:
      Calc = SelectedIndex(e, Calc);
      break;
    case 7:
      Keys = SelectedIndex(e, Keys);
      break;
    default:
      break;
  }
  return true;
}

// Here p is the page being left and n the step, +1 or -1. Reading comes before the wait and before
// Navigate, while the page's choices are still shown. A refused page becomes its own target: it is
// shown again and its voice repeated.
Routine CreateLevel::DoPage(int p, int n) {
  int target = Page + n;
  if (!ReadPage(p)) target = Page;
  co_await WaitSeconds(kPageDelay);
  Navigate(target);
  Speak(target);
  // Set before ResetButtons and the instruction text, which both work from Page.
  Page = target;
  ResetButtons();
  if (Instructions) Instructions->text = GameManager::Shown(engine(), Descriptions[Page]);
  engine().log().Write("Problem Time: " + std::to_string(ProblemTime));
}

// The name and description are read here because ReadPage has no case for the last page. If either
// is empty, nothing is changed or sent. Otherwise sharing_ and the disabled button hold off
// further taps until ShareFailed clears them; a share that gets through leaves the editor for the
// menu instead.
void CreateLevel::Share() {
  if (sharing_) return;
  Engine& e = engine();
  const std::string name = Typed(e, "NameText");
  const std::string description = Typed(e, "DescriptionText");
  if (name.empty() || description.empty()) {
    e.log().Write("NOShare");
    return;
  }
  LevelName = name;
  LevelDescription = description;
  sharing_ = true;
  if (Button* b = ShareButton ? ShareButton->Get<Button>() : nullptr) b->interactable = false;
  if (e.HasScene(kLoading) && !e.IsSceneLoaded(kLoading)) e.LoadSceneOnTop(kLoading);
  StartRoutine(PushLevel());
}

void CreateLevel::Exit() { engine().LoadScene(kMainMenu); }

Routine CreateLevel::PushLevel() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or(""))
      .Add("timestables", Joined(TimesTables))
      .Add("problemtime", std::to_string(ProblemTime))
      .Add("problemtypes", std::to_string(ProblemTypes))
      .Add("lives", std::to_string(Lives))
      .Add("levelname", LevelName)
      .Add("leveldescription", LevelDescription)
      .Add("theme", std::to_string(Theme))
      .Add("calc", std::to_string(Calc))
      .Add("keys", std::to_string(Keys))
      .Add("playername", gm->UserName.value_or(""))
      .Add("timestamp", std::to_string(e.wallClock().NowUnix()));
  ServerReply reply = co_await AskServer(e, "/addlevel", form);
  e.log().Write("/addlevel reply: " + Log::Shorten(reply.body()));
  if (reply.failed()) {
    ShareFailed(reply.transfer->error);
    co_return;
  }
  // Tested before the reply is read as a level, so that this answer gets its own toast in the menu
  // and does not count as a failed share.
  if (reply.body() == "SWEAR") {
    e.LoadScene(kMainMenu);  // first: the toast is for the menu
    gm->ShowToast(gm->Tr("Unable to create {level}", {{"level", LevelName}}), 3, 0);
  } else {
    std::optional<Level> level = reply.Read<Level>();
    if (!level) {
      ShareFailed("unreadable reply: " + reply.why);
      co_return;
    }
    gm->SetLevelParams(*level);
    e.LoadScene(kMainMenu);
    gm->ShowToast(gm->Tr("{level} has been created! Play Now?", {{"level", LevelName}}), 10, 2);
  }
}

// Undoes what Share did, for a failed transfer and for a reply that cannot be read: the loading
// scene goes, and the button and sharing_ are reset. The level's fields are left alone, so another
// try sends the same settings.
void CreateLevel::ShareFailed(const std::string& why) {
  Engine& e = engine();
  e.log().Write("/addlevel failed: " + why);
  if (e.HasScene(kLoading)) e.UnloadScene(kLoading);
  GameManager* gm = GameManager::Instance(e);
  gm->ShowToast(gm->Tr("Could not share {level}. Please try again!", {{"level", LevelName}}), 3, 0);
  sharing_ = false;
  if (Button* b = ShareButton ? ShareButton->Get<Button>() : nullptr) b->interactable = true;
}

}  // namespace brontix
