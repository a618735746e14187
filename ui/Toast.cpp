#include "ui/Toast.h"

#include <cmath>

#include "core/GameManager.h"
#include "interface/Layout.h"
#include "interface/UiState.h"
#include "core/ServerRequest.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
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
  // The screen it spoke to has gone: out of the way at once, not sliding over the next one.
  if (onShow && !Events().empty() && !Events().front().scene.empty() &&
      Events().front().scene != engine().MainScene() && Animations.size() > 1 && Anim->controller == Animations[0]) {
    SlideOut();
    panel_->rect.anchoredPosition = hiddenPosition;
  }
  // A board that fills the window opened over it.
  if (onShow && Animations.size() > 1 && Anim->controller == Animations[0])
    for (auto& root : engine().roots())
      if (root.get() != &owner() && !root->destroyed() && root->FindChild(kNoRoomName)) {
        SlideOut();
        break;
      }
  // A dialog opened, or a screen built, with a button where it lies: on this screen's own spot
  // at once, or gone at once where there is none (never sliding over the button).
  if (onShow && Animations.size() > 1 && Anim->controller == Animations[0] && CoveredControl()) {
    if (!PlaceForScreen()) SlideOut();
    panel_->rect.anchoredPosition = Anim->controller == Animations[0] ? shownPosition : hiddenPosition;
  }
  const bool in = !Animations.empty() && Anim->controller == Animations[0];
  const Vec2 target = in ? shownPosition : hiddenPosition;
  Vec2& at = panel_->rect.anchoredPosition;
  const float step = std::hypot(hiddenPosition.x - shownPosition.x, hiddenPosition.y - shownPosition.y) *
                     static_cast<float>(engine().clock().deltaTime()) / slideSeconds;
  const float dx = target.x - at.x, dy = target.y - at.y;
  const float dist = std::hypot(dx, dy);
  // From below, the way up would cross the screen's bottom buttons: a toast low on the screen
  // comes and goes at once; so does one leaving a screen that has gone, not to cross the next.
  const bool fromBelow = hiddenPosition.y < shownPosition.y;
  const bool screenGone = !in && placedFor_ != engine().MainScene();
  if (fromBelow || screenGone || dist <= step || dist == 0) {
    at = target;
  } else {
    at.x += dx / dist * step;
    at.y += dy / dist * step;
  }
}

bool Toast::PlaceForScreen() {
  const Object* spot = nullptr;
  const auto& roots = engine().roots();
  for (auto it = roots.rbegin(); it != roots.rend() && !spot; ++it) {
    Object* root = it->get();
    if (root == &owner() || root->destroyed() || !root->activeSelf()) continue;
    if (root->FindDescendant(kNoRoomName)) return false;
    spot = root->FindDescendant(kSpotName);
  }
  placedFor_ = engine().MainScene();
  Vec2 size = defaultSize;
  shownPosition = defaultShown;
  hiddenPosition = defaultHidden;
  if (spot) {
    // The panel hangs by its top edge from the canvas top centre; the spot is in lower-left
    // design units.
    const Rect r = Layout::RectOf(engine(), *spot);
    const Vec2 canvas = UiState::CanvasOf(engine());
    size = {r.w, r.h};
    shownPosition = {r.Center().x - canvas.x / 2, r.y + r.h - canvas.y};
    // Slides in from the nearer edge.
    const bool low = r.Center().y < canvas.y / 2;
    hiddenPosition = {shownPosition.x, low ? -canvas.y - 20 : r.h + 160};
  }
  if (panel_) panel_->rect.sizeDelta = size;
  return !CoveredControl();
}

namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool InScrollList(const Object& o) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (p->Get<ScrollView>()) return true;
  return false;
}

}  // namespace

Object* Toast::CoveredControl() const {
  if (!panel_) return nullptr;
  const Vec2 canvas = UiState::CanvasOf(engine());
  const Vec2 size = panel_->rect.sizeDelta;
  const Rect shown{canvas.x / 2 + shownPosition.x - size.x / 2, canvas.y + shownPosition.y - size.y, size.x, size.y};
  for (auto& root : engine().roots()) {
    if (root.get() == &owner() || root->destroyed() || !root->activeSelf()) continue;
    for (Button* b : root->GetInChildren<Button>(false)) {
      Object& o = b->owner();
      if (o.destroyed() || InScrollList(o)) continue;
      const Rect r = Layout::RectOf(engine(), o);
      if (r.w <= 0 || r.h <= 0 || r.w >= canvas.x * 0.9f) continue;
      if (Overlap(shown, r)) return &o;
    }
  }
  return nullptr;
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
    const ToastEvent shown = Events().front();
    if (!shown.scene.empty() && shown.scene != engine().MainScene()) {
      // Its screen has gone: said now, it would answer nothing the child did here.
      engine().log().Write("Toast dropped (for " + shown.scene + "): " + shown.ToastText);
      Events().erase(Events().begin());
      continue;
    }
    if (!PlaceForScreen()) {
      co_await WaitSeconds(0.25f);
      continue;
    }
    if (panel_) panel_->rect.anchoredPosition = hiddenPosition;
    onShow = true;
    if (text_) text_->text = shown.ToastText;
    if (Anim) {
      if (!Animations.empty()) Anim->controller = Animations[0];
      Anim->enabled = true;
    }
    if (auto* sound = owner().Get<SoundSource>()) sound->Play();
    if (ActionButtonLike) ActionButtonLike->SetActive(shown.ToastMode == 1);
    if (ActionButtonReplay) ActionButtonReplay->SetActive(shown.ToastMode == 2);
    // Without a button at its end the words have the whole panel.
    if (text_) text_->owner().rect.Stretch(70, 20, shown.ToastMode == 0 ? 70 : 290, 20);
    if (shown.ToastMode == 1 && ActionButtonLike && ButtonSprites.size() > 1)
      if (auto* img = ActionButtonLike->Get<Image>()) img->picture = ButtonSprites[1];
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
