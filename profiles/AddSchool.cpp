/*
 * Drives the school search from typing to the server call. Start wires the buttons and the field
 * by object name and reads the school list; after that a text change drops the current choice and
 * rebuilds or clears the rows. selectedSchool ties the steps together: Select fills it and unlocks
 * the go button, an edit empties it, and Upload reads it once Go or Decline has started it. The
 * scene unloads at the end of Upload or, with nothing sent, in Back.
 */
#include "profiles/AddSchool.h"

#include "core/GameManager.h"
#include "core/SchoolReminder.h"
#include "core/RecordReader.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/TextInput.h"
#include "profiles/SchoolRow.h"
#include "profiles/ServerCalls.h"

namespace brontix {

namespace {
void Bind(Engine& e, const char* name, std::function<void()> fn) {
  Object* o = e.Find(name);
  if (auto* b = o ? o->Get<Button>() : nullptr) b->AddListener(std::move(fn));
}
}  // namespace

void AddSchool::Start() {
  Engine& e = engine();
  Bind(e, "ASBackButton", [this] { Back(); });
  Bind(e, "ASGoButton", [this] { Go(); });
  Bind(e, "ASDeclineButton", [this] { Decline(); });
  SetGoPressable(false);
  std::string why;
  if (auto schools = ReadRecord<Schools>(JSONFile, &why)) {
    AllSchools = std::move(*schools);
  } else {
    e.log().Write("The school list does not read: " + why);
  }
  e.log().Write("Schools: " + std::to_string(AllSchools.schools.size()));
  if (Object* field = e.Find("ASInputField"))
    if (auto* in = field->Get<TextInput>()) in->onChanged.push_back([this](const std::string&) { ValueChangeCheck(); });
}

void AddSchool::SetGoPressable(bool on) {
  Object* o = engine().Find("ASGoButton");
  if (auto* b = o ? o->Get<Button>() : nullptr) b->interactable = on;
}

void AddSchool::ValueChangeCheck() {
  Engine& e = engine();
  SetGoPressable(false);
  for (Object* row : e.FindShownWithTag("SchoolRow"))
    if (auto* img = row->Get<Image>()) img->color = Color{};
  // The picked row is about to go, so Go must not be able to send its school.
  selectedSchool.clear();
  Object* field = e.Find("ASInputField");
  auto* in = field ? field->Get<TextInput>() : nullptr;
  const std::string text = UpperCase(in ? in->text() : std::string());
  // "ST" counts 2 and clears the rows; "STM" counts 3 and searches.
  if (CharacterCount(text) > 2) {
    Search(text);
  } else {
    for (Object* row : e.FindShownWithTag("SchoolRow")) e.Destroy(row);
  }
}

void AddSchool::Search(const std::string& upperText) {
  Engine& e = engine();
  for (Object* row : e.FindShownWithTag("SchoolRow")) e.Destroy(row);
  Object* area = e.Find("AREA");
  if (!Row || !area) return;
  size_t shown = 0;
  for (const School& s : AllSchools.schools) {
    if (shown == kMaxRows) break;
    // Matches anywhere in the name, ignoring case: "OAK" finds "Royal Oak Primary". Schools
    // without a name are skipped and don't use up one of the kMaxRows places.
    if (!s.name || UpperCase(*s.name).find(upperText) == std::string::npos) continue;
    Object* row = e.Instantiate(*Row, area);
    if (auto* r = row->Get<SchoolRow>()) r->SetUpParams(s);
    ++shown;
  }
}

void AddSchool::Select(const std::string& name) {
  selectedSchool = name;
  SetGoPressable(true);
}

void AddSchool::Go() {
  if (selectedSchool.empty()) return;
  StartRoutine(Upload());
}

void AddSchool::Decline() {
  selectedSchool = kDeclined;
  StartRoutine(Upload());
}

void AddSchool::Back() {
  Engine& e = engine();
  if (GameManager* gm = GameManager::Instance(e))
    SchoolReminder::PutOff(gm->Kept(), gm->PublicID.value_or(""), e.wallClock().NowUnix());
  e.UnloadScene("AddSchool");
}

Routine AddSchool::Upload() {
  // One choice is sent once; a second tap while it goes would only send it again.
  if (uploading) co_return;
  // Not reset afterwards, because the scene is unloaded whether or not the request succeeds.
  uploading = true;
  Engine& e = engine();
  // Copied before the first wait: an edit during it would clear selectedSchool.
  const std::string school = selectedSchool;
  GameManager* gm = GameManager::Instance(e);
  // Stored before the request, so a failed send still leaves the choice in the game state.
  if (gm) gm->School = school;
  ShowLoading(e);
  co_await WaitSeconds(1);
  gm = GameManager::Instance(e);
  Form form = gm ? gm->FormWithKey() : Form{};
  form.Add("id", gm && gm->UserID ? *gm->UserID : std::string()).Add("school", school);
  ServerReply reply = co_await AskServer(e, "/setschool", form);
  if (reply.failed()) e.log().Write("/setschool failed: " + reply.transfer->error);
  HideLoading(e);
  e.UnloadScene("AddSchool");
}

}  // namespace brontix
