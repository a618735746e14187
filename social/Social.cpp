/*
 * Shows one of three player lists and switches between them. Each tab goes through Select, which
 * stores the choice in Screen, repaints the tabs and starts a refresh. Refresh then reads Screen
 * to pick the server path and the form fields, and rebuilds the rows from the reply. Screen is
 * therefore the state that ties the parts together, and it has to be set before MarkTab or
 * RefreshRemote runs.
 */
#include "social/Social.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Media.h"
#include "profiles/ServerCalls.h"
#include "social/LeaderboardRow.h"

namespace brontix {

namespace {
// A missing object, or one without a Button, is passed over, so a design may leave a button out.
void Wire(Object* o, std::function<void()> fn) {
  if (Button* b = o ? o->Get<Button>() : nullptr) b->AddListener(std::move(fn));
}
}  // namespace

void Social::Start() {
  Speak(1);
  Wire(Part("BackButton"), [this] { Back(); });
  Wire(Part("GlobalButton"), [this] { GlobalLeaderboard(); });
  Wire(Part("FriendsButton"), [this] { FriendsLeaderboard(); });
  Wire(Part("AddFriendButton"), [this] { AddFriend(); });
  Wire(Part("FollowersButton"), [this] { Followers(); });
  Screen = kGlobal;
  MarkTab();
  if (Object* o = Part("FriendCodeText"))
    if (Label* l = o->Get<Label>())
      if (GameManager* gm = GameManager::Instance(engine())) l->text = gm->Tr("Your Friend Code: {code}", {{"code", gm->PublicID.value_or("")}});
  RefreshRemote();
}

void Social::GlobalLeaderboard() { Select(kGlobal, N_("Global Top 25")); }
void Social::FriendsLeaderboard() { Select(kFriends, N_("Who I'm Following")); }
void Social::Followers() { Select(kFollowingMe, N_("Who's Following Me")); }

void Social::Select(const std::string& screen, const std::string& header) {
  if (Object* o = Part("LeaderHeadText"))
    if (Label* l = o->Get<Label>()) l->text = GameManager::Shown(engine(), header);
  Screen = screen;
  MarkTab();
  RefreshRemote();
}

void Social::MarkTab() const {
  static constexpr const char* kTabs[] = {"GlobalButton", "FriendsButton", "FollowersButton"};
  static constexpr const char* kScreens[] = {kGlobal, kFriends, kFollowingMe};
  // With fewer than three TabColors the later tabs keep the look they had.
  for (size_t i = 0; i < 3 && i < TabColors.size(); ++i) {
    Object* tab = Part(kTabs[i]);
    if (!tab) continue;
    const bool chosen = Screen == kScreens[i];
    if (Image* img = tab->Get<Image>()) img->color = chosen ? TabColors[i] : IdleTabColor;
    for (Label* l : tab->GetInChildren<Label>(true)) l->color = chosen ? Color{1, 1, 1, 1} : IdleTabInk;
  }
}

void Social::AddFriend() {
  Engine& e = engine();
  // A second tap before the dialog is up would stack a second dialog.
  if (e.IsSceneLoaded("AddFriend") || (addFriend_ && !addFriend_->done)) return;
  Speak(0);
  addFriend_ = e.LoadSceneOnTop("AddFriend");
}

void Social::Back() { engine().LoadScene("MainMenu"); }

void Social::RefreshRemote() {
  refresh_.Stop();
  refresh_ = StartRoutine(Refresh());
}

// An index outside Voices plays nothing, so a design without voices still works.
void Social::Speak(int index) {
  if (index < 0 || index >= static_cast<int>(Voices.size())) return;
  if (SoundSource* voice = engine().Find<SoundSource>("VoiceOver")) {
    voice->clip = Voices[index];
    voice->Play();
  }
}

Routine Social::Refresh() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  overlay_.Show(e);
  co_await WaitConnected(e);

  // Old rows go by their tag, which leaves other children of Content in place. This happens before
  // the request, so a failed fetch ends with an empty list.
  Object* content = Part("Content");
  if (content)
    for (auto& child : content->children())
      if (child->tag == LeaderboardRow::kTag) e.Destroy(child.get());

  Form form = gm->FormWithKey();
  // The followers' path is the starting value; the branches below replace it for the other two
  // lists.
  std::string path = "/followedby";
  if (Screen == kGlobal) {
    path = "/globalleaderboard";
    // A school's server in class mode shows each child only their classmates.
    if (gm->UserID) form.Add("me", *gm->UserID);
  } else {
    if (Screen == kFriends) path = "/friendsleaderboard";
    form.Add("id", gm->UserID.value_or(""));
  }
  ServerReply reply = co_await AskServer(e, path, form);

  auto board = reply.Read<Leaderboard>();
  // The note shows only when the reply carries one; a failed reply hides it.
  if (Object* note = Part("ClassNoteText")) {
    note->SetActive(board && board->note);
    if (auto* l = note->Get<Label>(); l && board && board->note) l->text = gm->Translate(*board->note);
  }
  if (!board) {
    e.log().Write(path + " failed: " + Log::Shorten(reply.why));
  } else if (content && LeaderboardRow) {
    // Highest score first, and equal scores keep the server's order: 50, 80, 50 becomes 80, then
    // the two 50s as they came.
    std::stable_sort(board->leaderboard.begin(), board->leaderboard.end(),
                     [](const Leader& a, const Leader& b) { return a.score > b.score; });
    for (const Leader& leader : board->leaderboard) {
      Object* row = e.Instantiate(*LeaderboardRow, content);
      // The member LeaderboardRow hides the class of the same name here, so the class needs its
      // namespace in front.
      if (auto* r = row->Get<brontix::LeaderboardRow>()) r->SetContent(leader, Screen == kFollowingMe);
    }
  }
  overlay_.Hide(e);
}

// Looked up under the screen itself, so a like-named part of a dialog on top is never taken.
Object* Social::Part(const std::string& name) const { return owner().FindDescendant(name); }

}  // namespace brontix
