#pragma once
// The Loading overlay as one screen's requests use it: raised once however many requests
// start, and dropped even when the load has been queued but not yet applied.
#include <memory>

namespace brontix {

class Engine;
struct SceneLoad;

class LoadingOverlay {
 public:
  void Show(Engine& e);
  void Hide(Engine& e);

 private:
  std::shared_ptr<SceneLoad> pending_;
};

}  // namespace brontix
