/*
 * A click starts a routine that loads the dialog scene over the current one, waits for it frame by
 * frame, and only then looks up its ConfirmModal and puts it in mode 0.
 */
#include "profiles/AddExistingDinosaurButton.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "profiles/ConfirmModal.h"

namespace brontix {

void AddExistingDinosaurButton::Start() {
  if (auto* b = owner().Get<Button>()) b->AddListener([this] { Click(); });
}

void AddExistingDinosaurButton::Click() { StartRoutine(OpenDialog()); }

Routine AddExistingDinosaurButton::OpenDialog() {
  Engine& e = engine();
  auto load = e.LoadSceneOnTop("ConfirmModal");
  while (!load->done) {
    e.log().Write("Loading the Scene");
    co_await NextFrame();
  }
  Object* dialog = e.Find("ConfirmModal");
  if (auto* modal = dialog ? dialog->Get<ConfirmModal>() : nullptr) modal->SetMode(0, "");
  co_await NextFrame();
}

}  // namespace brontix
