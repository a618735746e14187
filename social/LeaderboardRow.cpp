/*
 * Fills one list row with a player and runs the requests its taps start. SetContent stores the
 * Leader that the later taps read and connects the buttons. A tap on the row leads through Click
 * to GetProfile and the friend dialog, while RemoveFollower and Block share Act, which ends by
 * having the friends screen fetch its list again. Both routines raise the same overlay, wait for
 * the connection, then post a form; fetching_ and acting_ turn away repeated taps meanwhile.
 */
#include "social/LeaderboardRow.h"

#include <string>

#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "profiles/ServerCalls.h"
#include "social/Social.h"

namespace brontix {

namespace {
void SetLabel(Object& row, const char* name, const std::string& text) {
  Object* o = row.FindDescendant(name);
  if (Label* l = o ? o->Get<Label>() : nullptr) l->text = text;
}

// Both ids must be present: two missing ids would otherwise compare equal and mark a stranger's
// row as the player's own.
bool IsMe(const Leader& a, const GameManager& gm) { return a.id && gm.PublicID && *a.id == *gm.PublicID; }
}  // namespace

// May be called again on the same row: the name size is captured and the buttons are wired on the
// first fill only.
void LeaderboardRow::SetContent(const Leader& a, bool followerActions) {
  GameManager* gm = GameManager::Instance(engine());
  ThisFriend = a;
  Object& row = owner();
  SetLabel(row, "PlayerNameText", a.name.value_or(""));
  SetLabel(row, "PlayerScoreText", std::to_string(a.score));
  // TRANSLATORS: under a player's name in a list: their level, how many they follow, how many follow them.
  SetLabel(row, "PlayerStatsText", gm->Tr("Level: {level} | Following: {following} | Followers: {followers}",
                                          {{"level", a.rpglevel.value_or("")},
                                           {"following", std::to_string(a.following)},
                                           {"followers", std::to_string(a.followers)}}));
  if (Object* flag = row.FindDescendant("FlagImage"))
    if (Image* img = flag->Get<Image>()) img->picture = gm->GetFlag(a.countrycode);
  if (IsMe(a, *gm))
    if (Image* img = row.Get<Image>()) img->color = MeColor;
  // The player's own row keeps its score even on the followers list, since nobody removes or
  // blocks themselves.
  const bool actions = followerActions && !IsMe(a, *gm);
  for (const char* action : {"RemoveButton", "BlockButton"})
    if (Object* o = row.FindDescendant(action)) o->SetActive(actions);
  if (Object* score = row.FindDescendant("PlayerScoreText")) score->SetActive(!actions);
  if (Object* o = row.FindDescendant("PlayerNameText"))
    if (Label* l = o->Get<Label>()) {
      // Zero means not captured yet. Reading the size on every fill would pick up the reduced
      // FollowerNameSize after a follower fill and lose the design's size.
      if (nameSize_ == 0) nameSize_ = l->fontSize;
      l->fontSize = actions ? FollowerNameSize : nameSize_;
    }
  // Wired here, not at Start, so the row answers a tap from the frame it first shows.
  if (!wired_) {
    if (Button* b = row.Get<Button>()) b->AddListener([this] { Click(); });
    if (Object* o = row.FindDescendant("RemoveButton"))
      if (Button* b = o->Get<Button>()) b->AddListener([this] { RemoveFollower(); });
    if (Object* o = row.FindDescendant("BlockButton"))
      if (Button* b = o->Get<Button>()) b->AddListener([this] { Block(); });
    // Without this a refill would add the listeners again, and one tap would call each handler
    // twice.
    wired_ = true;
  }
}

void LeaderboardRow::RemoveFollower() {
  // The flag is shared with Block, so neither action can start while the other is waiting for its
  // reply.
  if (acting_) return;
  StartRoutine(Act("/removefollower", "followerid",
                   GameManager::Instance(engine())->Tr("{name} no longer follows you",
                                                       {{"name", ThisFriend.name.value_or("")}})));
}

void LeaderboardRow::Block() {
  if (acting_) return;
  StartRoutine(Act("/block", "playerid",
                   GameManager::Instance(engine())->Tr("You blocked {name}", {{"name", ThisFriend.name.value_or("")}})));
}

// The strings are taken by value because the routine outlives the call that started it; references
// to the callers' temporaries would dangle after the first wait.
Routine LeaderboardRow::Act(std::string path, std::string field, std::string done) {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  acting_ = true;
  overlay_.Show(e);
  co_await WaitConnected(e);
  // Here "id" is the acting player and field carries the other one; in GetProfile "id" is the
  // player being looked up.
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or("")).Add(field, ThisFriend.id.value_or(""));
  ServerReply reply = co_await AskServer(e, path, form);
  // Lowered before the reply is judged, so a failure also leaves the row ready for another try.
  overlay_.Hide(e);
  acting_ = false;
  // Any body other than "OK" counts as a failure, even when the transfer itself went through.
  if (reply.failed() || reply.body() != "OK") {
    e.log().Write(path + " failed: " + Log::Shorten(reply.failed() ? reply.transfer->error : reply.body()));
    gm->ShowToast(gm->Translate(N_("Could not reach the server. Please try again.")), 3, 0);
    co_return;
  }
  gm->ShowToast(done, 3, 0);
  // The list is filled again without this row; this behaviour ends with it.
  if (Object* screen = e.Find("FriendsScreen"))
    if (auto* social = screen->Get<Social>()) social->RefreshRemote();
}

void LeaderboardRow::Click() {
  if (IsMe(ThisFriend, *GameManager::Instance(engine()))) return;
  // The second test covers the time after the fetch, when fetching_ is false again but the dialog
  // is still open.
  if (fetching_ || engine().IsSceneLoaded("FriendModal")) return;
  StartRoutine(GetProfile());
}

void LeaderboardRow::OnDestroy() {
  // The list can be refilled under a fetch; the overlay must not outlive it.
  if (fetching_) overlay_.Hide(engine());
}

Routine LeaderboardRow::GetProfile() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  fetching_ = true;
  overlay_.Show(e);
  co_await WaitConnected(e);
  Form form = gm->FormWithKey();
  form.Add("id", ThisFriend.id.value_or(""));
  // Tells the server who is asking; left out when the player has no id yet.
  if (gm->UserID) form.Add("me", *gm->UserID);
  ServerReply reply = co_await AskServer(e, "/getfriend", form);

  if (!reply.failed()) e.log().Write(Log::Shorten(reply.body()));
  // A reply with just one of id and name is kept; it is dropped only when both are absent.
  std::optional<Friend> f = reply.Read<Friend>();
  // A record without the player's id or name would open an empty dialog: no answer at all.
  if (f && !f->id && !f->name) f.reset(), reply.why = "no player in the reply";
  if (f) {
    // Stored before the scene is asked for, so the friend is in place by the time the dialog is
    // built.
    gm->SetFriend(*f);
    e.LoadSceneOnTop("FriendModal");
  } else {
    e.log().Write("/getfriend failed: " + Log::Shorten(reply.why));
    gm->ShowToast(gm->Translate(kNotLoadedToast), 3, 0);
  }
  // Reached on success and failure alike. Until fetching_ is cleared, OnDestroy is what lowers the
  // overlay if the row goes away.
  overlay_.Hide(e);
  fetching_ = false;
}

}  // namespace brontix
