/*
 * Ties each profile scene's name to the function that builds it, so that LoadScene and
 * LoadSceneOnTop can open it by name.
 */
#include "profiles/ProfileScenes.h"

#include "platform/Engine.h"

namespace brontix {

void RegisterProfileScenes(Engine& engine) {
  engine.RegisterScene("CreateProfile", BuildCreateProfile);
  engine.RegisterScene("ProfileSelect", BuildProfileSelect);
  engine.RegisterScene("ConfirmModal", BuildConfirmModal);
  engine.RegisterScene("UsersOverlay", BuildUsersOverlay);
  engine.RegisterScene("AddSchool", BuildAddSchool);
}

}  // namespace brontix
