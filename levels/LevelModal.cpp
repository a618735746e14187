/*
 * Runs the dialog of the level held in GameManager's CurrentLevel. Start fills the labels and
 * wires the buttons; a heart tap then edits the record in memory, copies the likes to the shared
 * list and refreshes the rows behind. Cancel and Play both leave through UnloadCode, which reports
 * a changed like before the scene goes. Once closing_ is set, all three taps are ignored.
 */
#include "levels/LevelModal.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/ServerRequest.h"
#include "core/ShownDate.h"
#include "levels/LevelBrowser.h"
#include "levels/LevelDetails.h"
#include "levels/LevelRow.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"

namespace brontix {

namespace {
constexpr const char* kScene = "LevelModal";
constexpr const char* kButtons[] = {"Heart", "CancelButton", "PlayButton"};

// With no user id nothing counts as liked.
bool HasLiked(const Level& a, const std::optional<std::string>& user) {
  return user && std::find(a.likeslist.begin(), a.likeslist.end(), *user) != a.likeslist.end();
}

void Wire(Object& root, const char* name, std::function<void()> fn) {
  Object* o = root.FindDescendant(name);
  if (Button* b = o ? o->Get<Button>() : nullptr) b->AddListener(std::move(fn));
}
}  // namespace

void LevelModal::Start() {
  GameManager* gm = GameManager::Instance(engine());
  Object& root = owner();
  A = &gm->CurrentLevel;
  // Likes are matched by PublicID, whereas "/like" is sent with UserID; the two are not
  // interchangeable. Both states start equal, so opening and closing alone sends nothing.
  PreviousLikeState = CurrentLikeState = HasLiked(*A, gm->PublicID);
  Wire(root, "Heart", [this] { Like(); });
  SetText(root, "LikesText", std::to_string(A->likescount));
  // TRANSLATORS: {date} is the day the level was made, such as "01 January 2027".
  SetText(root, "ModalCreatedText", gm->Tr("Created: {date}", {{"date", ShownDate::Long(gm, A->timestamp)}}));
  FillLevelDetails(root, *A, *gm);
  SetText(root, "ModalPlaysText", gm->TrN("Played: {n} time", "Played: {n} times",
                                          static_cast<unsigned long>(std::max(0, A->playcount))));
  // Without a scorer's name the label keeps the text from the design, which says there is no top
  // score yet.
  if (A->topscore.name)
    SetText(root, "ModalTopScoreText",
            // TRANSLATORS: {name} is the best player of this level and {score} their score.
            gm->Tr("Top Scorer: {name} ({score})",
                   {{"name", *A->topscore.name}, {"score", std::to_string(A->topscore.score)}}));
  Wire(root, "CancelButton", [this] { Cancel(); });
  Wire(root, "PlayButton", [this] { Play(); });
  Wire(root, "ReportButton", [this] {
    Engine& e = engine();
    GameManager::Instance(e)->Reporting = {"level", A->levelid.value_or(""), A->levelname.value_or("")};
    if (!e.IsSceneLoaded("ReportDialog")) e.LoadSceneOnTop("ReportDialog");
  });
  StartRoutine(RefreshLike());
}

void LevelModal::Like() {
  if (!closing_) StartRoutine(LikeThis());
}

void LevelModal::Cancel() {
  if (!closing_) StartRoutine(UnloadCode(false));
}

void LevelModal::Play() {
  if (!closing_) StartRoutine(UnloadCode(true));
}

// Exactly "YES" gives the liked colour; any other text gives the unliked one.
void LevelModal::ColorHeart(const std::string& liked) {
  Object* heart = owner().FindDescendant("Heart");
  if (Image* img = heart ? heart->Get<Image>() : nullptr)
    img->color = liked == "YES" ? LikedColor : UnlikedColor;
}

// Both branches end in LevelRow::RefreshAll; with neither screen present nothing happens.
void LevelModal::RefreshContainer() {
  Engine& e = engine();
  // The friend dialog's rows are level rows too, refreshed the same way.
  if (e.IsSceneLoaded("FriendModal")) {
    LevelRow::RefreshAll(e);
  } else if (Object* o = e.Find("LevelBrowserContainer")) {
    if (LevelBrowser* browser = o->Get<LevelBrowser>()) browser->BackgroundRefresh();
  }
}

Routine LevelModal::RefreshLike() {
  ColorHeart(CurrentLikeState ? "YES" : "NO");
  co_await NextFrame();
}

Routine LevelModal::LikeThis() {
  GameManager* gm = GameManager::Instance(engine());
  const std::string name = A->levelname.value_or("");
  const std::string me = gm->PublicID.value_or("");
  if (CurrentLikeState) {
    CurrentLikeState = false;
    ColorHeart("NO");
    gm->ShowToast(gm->Tr("You unliked {level}", {{"level", name}}), 3, 0);
    A->RemoveLike(me);
  } else {
    CurrentLikeState = true;
    ColorHeart("YES");
    gm->ShowToast(gm->Tr("You liked {level}", {{"level", name}}), 3, 0);
    A->AddLike(me);
  }
  // The order matters: rows read their count from the shared list, so refreshing them before the
  // likes are copied there would show the old number.
  ShareLikes();
  RefreshContainer();
  SetText(owner(), "LikesText", std::to_string(A->likescount));
  co_await NextFrame();
}

Routine LevelModal::UnloadCode(bool shouldPlay) {
  // Set before the wait below, so a tap during the request cannot start a second close.
  closing_ = true;
  SetButtons(false);
  Engine& e = engine();
  // Compares the end states, not the taps: opened unliked, two taps send nothing and three taps
  // send one "/like".
  if (CurrentLikeState != PreviousLikeState) {
    GameManager* gm = GameManager::Instance(e);
    Form form = gm->FormWithKey();
    form.Add("levelid", gm->CurrentLevel.levelid.value_or(""))
        .Add("playerid", gm->UserID.value_or(""));
    // Awaited, so the scene is left after the request has finished.
    co_await AskServer(e, "/like", form);
  }
  // Play replaces the screen with the game; Cancel takes away just this dialog and keeps what lies
  // beneath.
  if (shouldPlay) e.LoadScene("Game");
  else e.UnloadScene(kScene);
}

void LevelModal::ShareLikes() const {
  // Two absent ids compare equal, so without this check a level with no id would hand its likes to
  // all others without one.
  if (!A->levelid) return;
  GameManager* gm = GameManager::Instance(engine());
  for (Level& l : gm->UserLevels.levels)
    if (&l != A && l.levelid == A->levelid) {
      l.likeslist = A->likeslist;
      l.likescount = A->likescount;
    }
}

void LevelModal::SetButtons(bool pressable) {
  for (const char* name : kButtons)
    if (Object* o = owner().FindDescendant(name))
      if (Button* b = o->Get<Button>()) b->interactable = pressable;
}

}  // namespace brontix
