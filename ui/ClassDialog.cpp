/*
 * Keeps the rows of the dialog in step with the server's list of classes. Start wires the buttons
 * and runs Refresh, which fetches the list; Join and Leave check their input and start a routine
 * that posts the change and then awaits Refresh. busy_ is up while a request is out: LEAVE ignores
 * taps then, while a JOIN waits for it to fall. joining_ holds back further JOIN taps during that
 * wait, and closing_ stops new ones once the scene is being unloaded.
 */
#include "ui/ClassDialog.h"

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/TextInput.h"
#include "profiles/ServerCalls.h"

namespace brontix {

namespace {
constexpr const char* kScene = "ClassDialog";
constexpr const char* kNoServer = N_("Could not reach the server. Try again in a moment.");
// A class name from the server goes on one short label.
constexpr std::size_t kMaxName = 40;

std::string Row(int i) { return "ClassRow" + std::to_string(i); }

// ok tells an empty list from an unusable reply: it is true for any object with a classes array,
// even when entries without an integer id or a text name are passed over.
std::vector<ClassDialog::Joined> ReadClasses(const std::string& body, bool* ok) {
  std::vector<ClassDialog::Joined> out;
  const auto j = nlohmann::json::parse(body, nullptr, false);
  *ok = j.is_object() && j.contains("classes") && j["classes"].is_array();
  if (!*ok) return out;
  for (const auto& c : j["classes"]) {
    if (!c.is_object() || !c.contains("classid") || !c["classid"].is_number_integer() || !c.contains("name") ||
        !c["name"].is_string())
      continue;
    out.push_back({std::to_string(c["classid"].get<long long>()), c["name"].get<std::string>().substr(0, kMaxName)});
  }
  return out;
}
}  // namespace

void ClassDialog::Start() {
  Object& root = owner();
  // The names must match those BuildClassDialog gives, such as ClassRow0Leave; a button that is
  // not found is passed over silently.
  auto wire = [&](const std::string& name, std::function<void()> fn) {
    Object* o = root.FindDescendant(name);
    if (Button* b = o ? o->Get<Button>() : nullptr) b->AddListener(std::move(fn));
  };
  wire("JoinClassButton", [this] { Join(); });
  wire("CloseClassButton", [this] { Close(); });
  for (int i = 0; i < kRows; ++i) wire(Row(i) + "Leave", [this, i] { Leave(i); });
  // classes is still empty, so this hides all the rows until the first reply.
  ShowRows();
  Say(N_("Looking for your classes..."));
  StartRoutine(Refresh());
}

WaitUntil ClassDialog::ListReady() {
  return WaitUntil([this] { return !busy_; });
}

void ClassDialog::Say(std::string_view msgid, TextArgs args) {
  Object* o = owner().FindDescendant("ClassMessage");
  if (Label* l = o ? o->Get<Label>() : nullptr) l->text = TrOr(GameManager::Instance(engine()), msgid, args);
}

void ClassDialog::ShowRows() {
  for (int i = 0; i < kRows; ++i) {
    Object* row = owner().FindDescendant(Row(i));
    if (!row) continue;
    // With two classes rows 0 and 1 show and row 2 is off; a fourth class stays in the list but
    // gets no row.
    const bool shown = i < static_cast<int>(classes.size());
    row->SetActive(shown);
    if (!shown) continue;
    Object* name = row->FindChild(Row(i) + "Name");
    if (Label* l = name ? name->Get<Label>() : nullptr) l->text = classes[i].name;
  }
}

void ClassDialog::Join() {
  if (joining_ || closing_) return;
  Object* field = owner().FindDescendant("ClassCodeInput");
  TextInput* input = field ? field->Get<TextInput>() : nullptr;
  std::string code = input ? input->text() : "";
  // Spaces are dropped before counting: "ABC DEF" becomes six letters and is sent, while "ABCDEFG"
  // has seven and is refused here without asking the server.
  std::string letters;
  for (char c : code)
    if (c != ' ') letters.push_back(c);
  // Codes have 8 letters; classes made before that keep their 6.
  if (letters.size() != 8 && letters.size() != 6) {
    Say(N_("A class code has 8 letters."));
    return;
  }
  // Raised before the routine starts, so a second tap during the wait for the list does not queue
  // a second join.
  joining_ = true;
  StartRoutine(SendJoin(letters));
}

void ClassDialog::Leave(int row) {
  if (busy_ || closing_ || row < 0 || row >= static_cast<int>(classes.size())) return;
  // Passed by value, because the routine still needs the name after Refresh has replaced classes.
  StartRoutine(SendLeave(classes[row].id, classes[row].name));
}

void ClassDialog::Close() {
  if (closing_) return;
  closing_ = true;
  engine().UnloadScene(kScene);
}

Routine ClassDialog::Refresh() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm) co_return;
  busy_ = true;
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or(""));
  auto transfer = PostToServer(e, "/myclasses", form);
  co_await WaitTransfer(transfer);
  busy_ = false;
  bool ok = false;
  if (!transfer->failed()) classes = ReadClasses(transfer->body, &ok);
  if (!ok) {
    Say(kNoServer);
    co_return;
  }
  ShowRows();
  Say(classes.empty() ? N_("Type the code your teacher gave you.") : N_("You are in these classes:"));
}

Routine ClassDialog::SendJoin(std::string code) {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  // A tap while the list is still coming waits for it rather than being lost.
  co_await ListReady();
  // Lowered before the early return, or JOIN would take no more taps after it.
  joining_ = false;
  if (!gm) co_return;
  busy_ = true;
  Say(N_("Joining..."));
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or("")).Add("code", code);
  auto transfer = PostToServer(e, "/joinclass", form);
  co_await WaitTransfer(transfer);
  busy_ = false;
  // The refusal is bare text, not JSON, so it is picked out before parsing; otherwise it would be
  // shown as an unreachable server.
  if (!transfer->failed() && transfer->body == "FAILURE") {
    Say(N_("No class has that code. Check it with your teacher."));
    co_return;
  }
  const auto j = transfer->failed() ? nlohmann::json() : nlohmann::json::parse(transfer->body, nullptr, false);
  const bool ok = j.is_object() && j.contains("name") && j["name"].is_string();
  // A failed transfer leaves j null, so this one test covers it, unreadable text and a reply
  // without a name.
  if (!ok) {
    Say(kNoServer);
    co_return;
  }
  if (Object* field = owner().FindDescendant("ClassCodeInput"))
    if (TextInput* input = field->Get<TextInput>()) input->SetText("");
  const std::string name = j["name"].get<std::string>().substr(0, kMaxName);
  co_await Refresh();
  // Said after Refresh to replace the message that sets; the join has gone through even if
  // fetching the list again failed.
  Say(N_("You joined {class}!"), {{"class", name}});
}

Routine ClassDialog::SendLeave(std::string classId, std::string name) {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm) co_return;
  busy_ = true;
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or("")).Add("classid", classId);
  auto transfer = PostToServer(e, "/leaveclass", form);
  co_await WaitTransfer(transfer);
  busy_ = false;
  // OK and FAILURE both count as an answer and lead to a fresh list; a failed transfer or any
  // other text is reported as no server.
  if (transfer->failed() || (transfer->body != "OK" && transfer->body != "FAILURE")) {
    Say(kNoServer);
    co_return;
  }
  co_await Refresh();
  Say(N_("You left {class}."), {{"class", name}});
}

}  // namespace brontix
