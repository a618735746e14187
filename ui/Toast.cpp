/*
 * Plays queued toasts through one looping routine and lets taps cut the current one short.
 * DisplayToast picks the front entry and switches the animator's controller; Update reads that
 * controller to decide which way to move the panel. Taps go through Interrupt to DoInterrupt,
 * which stops the loop, takes the shown toast off the queue and starts the loop again. Both paths
 * share onShow, which tells RemoveShown whether the front entry is the one on display.
 */
#include "ui/Toast.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/ServerRequest.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"

namespace brontix {

// Toasts queued before a GameManager exists stay in the fallback queue; nothing here moves them
// over once there is one.
std::vector<ToastEvent>& Toast::Events() {
  GameManager* gm = GameManager::Instance(engine());
  return gm ? gm->toastQueue : orphanQueue_;
}

void Toast::Start() {
  panel_ = owner().FindDescendant("Panel");
  ActionButtonLike = owner().FindDescendant("ActionLike");
  ActionButtonReplay = owner().FindDescendant("ActionReplay");
  if (panel_) {
    Anim = panel_->Get<Animator>();
    if (Object* t = panel_->FindDescendant("ToastText")) text_ = t->Get<Label>();
    if (auto* b = panel_->Get<Button>()) b->AddListener([this] { Dismiss(); });
    panel_->rect.anchoredPosition = hiddenPosition;
  }
  if (ActionButtonLike) {
    if (auto* b = ActionButtonLike->Get<Button>()) b->AddListener([this] { Like(); });
    ActionButtonLike->SetActive(false);
  }
  if (ActionButtonReplay) {
    if (auto* b = ActionButtonReplay->Get<Button>()) b->AddListener([this] { Replay(); });
    ActionButtonReplay->SetActive(false);
  }
  // Update leaves the panel alone while the animator is disabled, so it rests in its hidden place
  // until DisplayToast enables it for the first toast.
  if (Anim) Anim->enabled = false;
  StartLoop();
}

void Toast::Update() {
  // Drawn over whatever scene was loaded after it.
  if (!owner().parent() && owner().SiblingIndex() + 1 != static_cast<int>(engine().roots().size()))
    owner().SetAsLastSibling();
  if (!panel_ || !Anim || !Anim->enabled) return;
  // The screen it spoke to has gone: out of the way at once.
  if (onShow && !Events().empty() && !Events().front().scene.empty() &&
      Events().front().scene != engine().MainScene() && Animations.size() > 1 && Anim->controller == Animations[0])
    SlideOut();
  const bool in = !Animations.empty() && Anim->controller == Animations[0];
  const Vec2 target = in ? shownPosition : hiddenPosition;
  Vec2& at = panel_->rect.anchoredPosition;
  // The speed covers the whole path in slideSeconds: 460 units in 0.5 s is 46 for a 0.05 s frame.
  const float step = std::hypot(hiddenPosition.x - shownPosition.x, hiddenPosition.y - shownPosition.y) *
                     static_cast<float>(engine().clock().deltaTime()) / slideSeconds;
  const float dx = target.x - at.x, dy = target.y - at.y;
  const float dist = std::hypot(dx, dy);
  // Snapping over the last stretch prevents overshoot and keeps the division by dist away from
  // zero.
  if (dist <= step || dist == 0) {
    at = target;
  } else {
    at.x += dx / dist * step;
    at.y += dy / dist * step;
  }
}

void Toast::SetUpToast(const std::string& text, int delay, int action) {
  Events().push_back(ToastEvent{text, delay, action});
}

void Toast::SlideOut() {
  if (Anim && Animations.size() > 1) Anim->controller = Animations[1];
}

// Stopping the old routine first keeps two loops from working on one queue. An entry still at the
// front is shown again from the beginning.
void Toast::StartLoop() {
  Running.Stop();
  onShow = false;
  Running = StartRoutine(DisplayToast());
}

// Clearing onShow makes a second call harmless: with A and B queued and A on show, the first call
// removes A and the next leaves B alone.
void Toast::RemoveShown() {
  auto& events = Events();
  if (onShow && !events.empty()) events.erase(events.begin());
  onShow = false;
}

Routine Toast::DisplayToast() {
  for (;;) {
    if (Events().empty()) {
      co_await WaitSeconds(1);
      continue;
    }
    // A copy, because the queue can grow or lose entries during the waits below, which would leave
    // a reference into the vector dangling.
    const ToastEvent shown = Events().front();
    if (!shown.scene.empty() && shown.scene != engine().MainScene()) {
      // Its screen has gone: said now, it would answer nothing the child did here.
      engine().log().Write("Toast dropped (for " + shown.scene + "): " + shown.ToastText);
      // Erased directly, since RemoveShown acts only when onShow is set, and it is still false
      // here.
      Events().erase(Events().begin());
      continue;
    }
    onShow = true;
    if (text_) text_->text = shown.ToastText;
    if (Anim) {
      if (!Animations.empty()) Anim->controller = Animations[0];
      Anim->enabled = true;
    }
    if (auto* sound = owner().Get<SoundSource>()) sound->Play();
    if (ActionButtonLike) ActionButtonLike->SetActive(shown.ToastMode == 1);
    if (ActionButtonReplay) ActionButtonReplay->SetActive(shown.ToastMode == 2);
    if (shown.ToastMode == 1 && ActionButtonLike && ButtonSprites.size() > 1)
      if (auto* img = ActionButtonLike->Get<Image>()) img->picture = ButtonSprites[1];
    // The delay includes the slide in: with slideSeconds at 0.5, a delay of 3 leaves the panel
    // about 2.5 s at rest. The wait of 1 after SlideOut lets it leave before the next toast
    // replaces the text.
    co_await WaitSeconds(shown.ToastDelay);
    SlideOut();
    co_await WaitSeconds(1);
    RemoveShown();
  }
}

void Toast::Interrupt(const std::string& action) {
  if (interrupting) return;
  StartRoutine(DoInterrupt(action));
}

// The action is taken by value so that the routine owns its string across the wait, after the
// caller's temporary is gone. The display loop stops first, or it could bring up the next toast
// while this one slides out. LikeThis runs as its own routine, so a slow server does not delay the
// slide or the restart.
Routine Toast::DoInterrupt(std::string action) {
  interrupting = true;
  Running.Stop();
  if (action == "RETRY") {
    engine().LoadSceneOnTop("Loading");
  } else if (action == "LIKE") {
    StartRoutine(LikeThis());
    if (ActionButtonLike && ButtonSprites.size() > 2)
      if (auto* img = ActionButtonLike->Get<Image>()) img->picture = ButtonSprites[2];
  }
  SlideOut();
  RemoveShown();
  co_await WaitSeconds(1);
  StartLoop();
  interrupting = false;
  // Loaded only after the one-second wait, while "Loading" has been on top since the tap.
  if (action == "RETRY") engine().LoadScene("Game");
}

Routine Toast::LikeThis() {
  GameManager* gm = GameManager::Instance(engine());
  if (!gm) co_return;
  Form form = gm->FormWithKey();
  form.Add("levelid", gm->CurrentLevel.levelid.value_or(""));
  form.Add("playerid", gm->UserID.value_or(""));
  co_await AskServer(engine(), "/like", form);
}

}  // namespace brontix
