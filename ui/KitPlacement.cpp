#include "ui/KitPlacement.h"

#include "platform/Engine.h"
#include "platform/Layouts.h"
#include "ui/ScrollBar.h"
#include "ui/DismissModal.h"
#include "ui/HeaderScaler.h"

namespace brontix {

namespace {

struct Closer {
  const char* scene;
  const char* button;  // closes its own scene
};
constexpr Closer kClosers[] = {{"ConfirmModal", "CloseConfirmButton"}};

// Screens whose root holds a "Header" strip sized from the screen's height.
constexpr const char* kHeaders[] = {"NewsFeed"};

}  // namespace

void AddKitBehaviours(Engine& engine, const std::string& scene) {
  for (auto& root : engine.roots()) {
    if (root->scene() != scene || root->destroyed()) continue;
    for (const Closer& c : kClosers)
      if (scene == c.scene)
        if (Object* b = root->FindDescendant(c.button)) b->Add<DismissModal>()->Scene = c.scene;
    for (const char* s : kHeaders)
      if (scene == s && root->FindChild("Header")) root->Add<HeaderScaler>();
    // Every list that scrolls shows that it does.
    for (ScrollView* view : root->GetInChildren<ScrollView>(true)) {
      Object& v = view->owner();
      if (v.FindChild("ScrollBar")) continue;
      for (auto& child : v.children())
        if (child->Get<ListLayout>() || child->Get<GridLayout>()) {
          ScrollBar::AddTo(engine, v, *child);
          break;
        }
    }
  }
}

}  // namespace brontix
