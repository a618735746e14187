#pragma once
// The scenes of the profile screens: "CreateProfile", "ProfileSelect", "ConfirmModal",
// "UsersOverlay" and "AddSchool".
namespace brontix {

class Engine;

void RegisterProfileScenes(Engine& engine);

void BuildCreateProfile(Engine& e);
void BuildProfileSelect(Engine& e);
void BuildConfirmModal(Engine& e);
void BuildUsersOverlay(Engine& e);
void BuildAddSchool(Engine& e);

}  // namespace brontix
