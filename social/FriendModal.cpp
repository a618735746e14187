/*
 * Shows one friend and changes whether the player follows them. Start takes the friend from
 * GameManager's CurrentFriend, fills the labels and builds the level rows. A tap on the follow
 * button runs Change, which asks the server and, on success, waits for UpdateProfile to load the
 * player's profile; RetestFriendship then sets the button from the Friends list. busy_ and
 * closing_ tie Change to Cancel, so that a close asked for during a request happens when it ends.
 */
#include "social/FriendModal.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "levels/LevelRow.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "profiles/ServerCalls.h"
#include "social/Social.h"

namespace brontix {

namespace {
constexpr const char* kScene = "FriendModal";

// A missing object or Label is passed over, so a scene without one of these names still opens.
void SetLabel(Object& root, const char* name, const std::string& text) {
  Object* o = root.FindDescendant(name);
  if (Label* l = o ? o->Get<Label>() : nullptr) l->text = text;
}

void Wire(Object& root, const char* name, std::function<void()> fn) {
  Object* o = root.FindDescendant(name);
  if (Button* b = o ? o->Get<Button>() : nullptr) b->AddListener(std::move(fn));
}
}  // namespace

void FriendModal::Start() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  Object& root = owner();
  // The dialog works from its own member from here on, so the id it sends stays that of the friend
  // it opened with.
  ThisFriend = gm->CurrentFriend;
  // The level dialog looks its level up among the shared levels, taking the first with its id:
  // copies kept from an earlier opening would show that opening's likes.
  std::erase_if(gm->UserLevels.levels, [this](const Level& kept) {
    // A kept level without an id is never dropped, as there is nothing to match it by.
    return kept.levelid && std::any_of(ThisFriend.levels.begin(), ThisFriend.levels.end(),
                                       [&](const Level& now) { return now.levelid == kept.levelid; });
  });
  gm->PopulateLevels(Levels{ThisFriend.levels}, "USER");
  LevelsContainer = root.FindDescendant("FriendLevels");
  Wire(root, "CloseButton", [this] { Cancel(); });
  Wire(root, "ModalFriendButton", [this] { FriendButtonClick(); });
  Wire(root, "ReportButton", [this] {
    Engine& e = engine();
    // Filled in before the report dialog is loaded, so the details are there when it opens. The
    // test below keeps a second tap from stacking another copy.
    GameManager::Instance(e)->Reporting = {"name", ThisFriend.id.value_or(""), ThisFriend.name.value_or("")};
    if (!e.IsSceneLoaded("ReportDialog")) e.LoadSceneOnTop("ReportDialog");
  });

  const std::string name = ThisFriend.name.value_or("");
  SetLabel(root, "HeaderText", gm->Tr("{name}'s Levels", {{"name", name}}));
  SetLabel(root, "ModalScoreText", gm->Tr("Score: {score}", {{"score", std::to_string(ThisFriend.score)}}));
  SetLabel(root, "ModalFriendNameText", name);
  SetLabel(root, "LocationText", LocationText(ThisFriend, *gm));
  if (Object* flag = root.FindDescendant("ModalFlagImage"))
    if (Image* img = flag->Get<Image>()) img->picture = gm->GetFlag(ThisFriend.countrycode);
  SetLabel(root, "ModalLevelsCountText",
           gm->Tr("Levels Created: {n}", {{"n", std::to_string(ThisFriend.levels.size())}}));
  SetLabel(root, "ModalTimePlayedText", gm->Tr("Play Time: {time}", {{"time", PlayTimeText(ThisFriend.timePlayed, *gm)}}));
  SetLabel(root, "FriendModalNoLevelsText", gm->Tr("{name} Has Not Created Any Levels", {{"name", name}}));

  NoLevels = root.FindDescendant("FriendModalNoLevelsPanel");
  // Must come before SetupLevels, which turns the panel on again when the friend has no levels.
  if (NoLevels) NoLevels->SetActive(false);
  SetupLevels();
  RetestFriendship();
}

std::string FriendModal::LocationText(const Friend& f, const GameManager& gm) {
  std::string name = gm.countryNames->Name(f.countrycode.value_or(""), gm.Language());
  // The stored country may itself be empty, so the name is tested once more before the default is
  // used.
  if (name.empty() && f.country) name = *f.country;
  return name.empty() ? gm.Translate(N_("United Kingdom")) : name;
}

std::string FriendModal::PlayTimeText(int seconds, const GameManager& gm) {
  // Clamped before the cast, since a negative number would become a huge unsigned one. The
  // divisions below drop the remainder: 59 gives "59 sec", 3599 / 60 gives "59 min" and 7199 /
  // 3600 gives "1 h".
  const auto n = static_cast<unsigned long>(std::max(0, seconds));
  // TRANSLATORS: a friend's play time, shortened: {n} seconds, minutes or hours.
  if (n < 60) return gm.TrN("{n} sec", "{n} sec", n);
  // TRANSLATORS: a friend's play time in whole minutes, shortened.
  if (n < 3600) return gm.TrN("{n} min", "{n} min", n / 60);
  // TRANSLATORS: a friend's play time in whole hours, shortened.
  return gm.TrN("{n} h", "{n} h", n / 3600);
}

void FriendModal::SetupLevels() {
  // Comes before the template check, so the message appears even where no rows can be built.
  if (ThisFriend.levels.empty() && NoLevels) NoLevels->SetActive(true);
  if (!LevelRow || !LevelsContainer) return;
  for (const Level& level : ThisFriend.levels) {
    Object* row = engine().Instantiate(*LevelRow, LevelsContainer);
    // The member LevelRow hides the type of the same name here, hence the namespace in front.
    if (auto* r = row->Get<brontix::LevelRow>()) r->PopulateRow(level, false);
  }
}

// Sets Addable and the button's look and caption together, so they agree. An id found in Friends
// gives Addable = false and pic = 1, the unfollow look; otherwise pic = 0. A design list too short
// for pic leaves that part of the look unchanged.
void FriendModal::RetestFriendship() {
  const auto& friends = GameManager::Instance(engine())->Friends;
  const std::string id = ThisFriend.id.value_or("");
  Addable = std::find(friends.begin(), friends.end(), id) == friends.end();
  Object* button = owner().FindDescendant("ModalFriendButton");
  if (Image* img = button ? button->Get<Image>() : nullptr) {
    const size_t pic = Addable ? 0 : 1;
    if (pic < FriendButtons.size()) img->picture = FriendButtons[pic];
    if (pic < FriendButtonColors.size()) img->color = FriendButtonColors[pic];
  }
  SetLabel(owner(), "ModalFriendText", GameManager::Shown(engine(), Addable ? N_("FOLLOW") : N_("UNFOLLOW")));
}

void FriendModal::FriendButtonClick() {
  if (busy_ || closing_) return;
  busy_ = true;
  SetButton(false);
  // Addable is passed by value: the direction is fixed at the tap, though RetestFriendship may
  // rewrite the member before Change ends.
  StartRoutine(Change(Addable));
}

void FriendModal::Cancel() {
  if (closing_) return;
  closing_ = true;
  // A change under way closes the dialog once the server has answered, so the list beneath
  // is fetched after the change and shows it.
  if (!busy_) Close();
}

// In front of "::" a name lookup ignores the data member LevelRow, so this reaches the type
// without the namespace.
void FriendModal::BackgroundRefresh() { LevelRow::RefreshAll(engine()); }

void FriendModal::SetButton(bool pressable) {
  Object* o = owner().FindDescendant("ModalFriendButton");
  if (Button* b = o ? o->Get<Button>() : nullptr) b->interactable = pressable;
}

// Reached from Cancel when nothing is under way, otherwise from the end of Change. The list
// beneath is refreshed on every close, whether or not a follow was changed.
void FriendModal::Close() {
  Engine& e = engine();
  if (Social* social = e.Find<Social>("FriendsScreen")) social->RefreshRemote();
  e.UnloadScene(kScene);
}

// Sends one follow or unfollow and tells the player the result. A failed request changes neither
// the profile nor the button's look; it only shows a toast and makes the button pressable again.
Routine FriendModal::Change(bool follow) {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  const std::string name = ThisFriend.name.value_or("");
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or("")).Add("friendid", ThisFriend.id.value_or(""));
  const char* path = follow ? "/addfriend" : "/removefriend";
  ServerReply reply = co_await AskServer(e, path, form);

  if (reply.failed()) {
    // The child is told only what the server has done.
    e.log().Write(std::string(path) + " failed: " + reply.transfer->error);
    gm->ShowToast(gm->Tr(follow ? N_("Unable to follow {name}") : N_("Unable to unfollow {name}"), {{"name", name}}), 3, 0,
                  ThisFriend.id.value_or(""));
  } else {
    gm->ShowToast(gm->Tr(follow ? N_("You Started Following {name}") : N_("You Unfollowed {name}"), {{"name", name}}), 3,
                  0, ThisFriend.id.value_or(""));
    // Awaited while busy_ is still set, so the button cannot be pressed until its new state is
    // known.
    co_await UpdateProfile();
  }
  busy_ = false;
  SetButton(true);
  // Carries out the close that Cancel put off; busy_ is already false and the profile request has
  // ended.
  if (closing_) Close();
}

Routine FriendModal::UpdateProfile() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or(""));
  ServerReply reply = co_await AskServer(e, "/user", form);
  auto profile = reply.Read<Profile>();
  // A lost reply must not wipe the player's score, levels and follows.
  if (profile) gm->SetProfile(*profile);
  else e.log().Write("/user failed: " + Log::Shorten(reply.why));
  // Runs with or without a new profile; without one, Friends is not updated here and the button
  // follows the list as it stands.
  RetestFriendship();
}

}  // namespace brontix
