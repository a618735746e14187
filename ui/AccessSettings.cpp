#include "ui/AccessSettings.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace brontix {

void AccessSettings::Start() {
  Engine& e = engine();
  if (GameManager* gm = GameManager::Instance(e)) current = AccessArrangements::Load(gm->ConfigDir, gm->UserID.value_or(""));
  for (size_t i = 0; i < kSwitches.size(); ++i)
    if (Object* o = e.Find(kSwitches[i].object))
      if (auto* b = o->Get<Button>()) b->AddListener([this, i] { Toggle(i); });
  Refresh();
}

void AccessSettings::Toggle(size_t which) {
  bool& on = current.*kSwitches[which].field;
  on = !on;
  GameManager* gm = GameManager::Instance(engine());
  if (gm && !AccessArrangements::Save(gm->ConfigDir, gm->UserID.value_or(""), current))
    engine().log().Write("AccessSettings: not kept on this device; they last for this run only");
  Refresh();
}

void AccessSettings::Refresh() {
  Engine& e = engine();
  for (const Switch& s : kSwitches) {
    Object* o = e.Find(s.object);
    if (!o) continue;
    const bool on = current.*s.field;
    if (auto* img = o->Get<Image>()) img->color = on ? onColor : offColor;
    for (Label* l : o->GetInChildren<Label>(true)) {
      // TRANSLATORS: a switch in the settings: {setting} is its name, such as "Read aloud".
      l->text = TrOr(GameManager::Instance(e), on ? N_("{setting}: ON") : N_("{setting}: OFF"),
                     {{"setting", TrOr(GameManager::Instance(e), s.caption)}});
      l->color = on ? onInk : offInk;
    }
  }
}

}  // namespace brontix
