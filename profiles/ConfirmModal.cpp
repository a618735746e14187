/*
 * Takes a secret code, asks the server to link that dinosaur to this device and shows the outcome.
 * Start collects the screens and SetMode leaves only the first one showing. ExitScreenOne then
 * either goes straight to the result or shows the waiting screen while RunData asks the server.
 * Both routes end in ShowResult, and ExitScreenThree closes the dialog, refreshing the player list
 * if Success was set.
 */
#include "profiles/ConfirmModal.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/TextInput.h"
#include "profiles/ExistingUsers.h"
#include "profiles/ServerCalls.h"

namespace brontix {

namespace {
constexpr const char* kNotFound = N_("Dinosaur Not Found, Try Another Code");

void SetLabelUnder(Object* screen, const char* name, const std::string& text) {
  Object* o = screen ? screen->FindDescendant(name) : nullptr;
  if (auto* l = o ? o->Get<Label>() : nullptr) l->text = text;
}
void Show(const Ref<Object>& o, bool on) {
  if (Object* p = o.get()) p->SetActive(on);
}
}  // namespace

void ConfirmModal::Start() {
  Engine& e = engine();
  if (Object* o = e.Find("ScreenOne")) ScreenOne = o->ref();
  if (Object* o = e.Find("ScreenTwo")) ScreenTwo = o->ref();
  if (Object* o = e.Find("ScreenThree")) ScreenThree = o->ref();
  if (Object* b = e.Find("ScreenOneButton"))
    if (auto* button = b->Get<Button>()) button->AddListener([this] { ExitScreenOne(); });
  if (Object* b = e.Find("ScreenThreeButton"))
    if (auto* button = b->Get<Button>()) button->AddListener([this] { ExitScreenThree(); });
  // "CloseConfirmButton" closes the dialog with the kit's own closer.
}

// Start must have run first: the screens are reached through the refs it fills, and with empty
// refs nothing would be hidden. The second argument is ignored.
void ConfirmModal::SetMode(int mode, const std::string&) {
  Mode = mode;
  SetLabelUnder(ScreenOne.get(), "HeaderText", GameManager::Shown(engine(), N_("Enter The Secret Code Of The Dinosaur You Wish To Add!")));
  Show(ScreenTwo, false);
  Show(ScreenThree, false);
}

void ConfirmModal::ExitScreenOne() {
  // Read before screen one is hidden, since the field sits inside it and Find is meant for shown
  // objects.
  Object* input = engine().Find("CodeText");
  auto* in = input ? input->Get<TextInput>() : nullptr;
  CodeText = in ? in->text() : std::string();
  Show(ScreenOne, false);
  if (CodeText.empty()) {
    // Nothing typed matches no dinosaur; there is nothing to ask the server.
    ShowResult(kNotFound);
    return;
  }
  Show(ScreenTwo, true);
  StartRoutine(RunData());
}

// Takes the untranslated text and translates it here, so callers pass the marked string as it is.
void ConfirmModal::ShowResult(const std::string& text) {
  Show(ScreenTwo, false);
  Show(ScreenThree, true);
  SetLabelUnder(ScreenThree.get(), "FinalText", GameManager::Shown(engine(), text));
}

Routine ConfirmModal::RunData() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  Form form = gm ? gm->FormWithKey() : Form{};
  // Codes are sent in capitals, so "rex42" goes out as "REX42".
  form.Add("uuid", e.device().UniqueId()).Add("id", UpperCase(CodeText));
  ServerReply reply = co_await AskServer(e, "/allocate", form);
  if (reply.failed() || reply.body().empty()) {
    // A lost request linked nothing; saying "added" would leave the child looking for it.
    e.log().Write("/allocate failed: " + reply.transfer->error);
    ShowResult(N_("Could Not Reach The Server, Try Again Later"));
    co_return;
  }
  // Only this exact reply means no match; other non-empty replies count as added.
  if (reply.body() == "Error") {
    ShowResult(kNotFound);
    co_return;
  }
  ShowResult(N_("Dinosaur Successfully Added To Device"));
  Success = true;
}

void ConfirmModal::ExitScreenThree() {
  if (Success) {
    Object* list = engine().Find("ExistingUsers");
    if (auto* users = list ? list->Get<ExistingUsers>() : nullptr) users->Refresh();
  }
  engine().UnloadScene("ConfirmModal");
}

}  // namespace brontix
