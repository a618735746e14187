#include "play/TakeTurns.h"

#include "platform/Engine.h"

namespace brontix {

Object* TakeTurns::MakeSpot(Engine& e, const char* name, float x, float y, float w, float h) {
  Object* spot = e.Create(name);
  spot->rect.Place(0, 0, x, y, w, h);
  spot->Add<TakeTurns>();
  return spot;
}

Routine TakeTurns::Show(Ref<Object> shown, double seconds) {
  Ref<Object> me = owner().ref();
  while (busy_) {
    co_await NextFrame();
    if (!me.get()) co_return;
  }
  busy_ = true;
  Engine& e = engine();
  if (Object* o = shown.get()) o->SetActive(true);
  // Quickly to its full size (never beyond the spot), held there to be read, then gone.
  for (float s = kFirstScale; s < 1.0f; s += 0.05f) {
    if (Object* o = shown.get()) o->transform.scale = {s, s, s};
    co_await WaitSeconds(0.01);
  }
  if (Object* o = shown.get()) o->transform.scale = {1, 1, 1};
  co_await WaitSeconds(seconds);
  if (Object* o = shown.get()) e.Destroy(o);
  if (me.get()) busy_ = false;
}

}  // namespace brontix
