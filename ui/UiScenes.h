#pragma once
// The scenes of the menus: "MainMenu" and "SettingsScreen". Registered after the play
// scenes, since the play screen's pause button is wired here.
namespace brontix {

class Engine;

void RegisterUiScenes(Engine& engine);

void BuildMainMenu(Engine& e);
void BuildSettingsScreen(Engine& e);
void BuildClassDialog(Engine& e);
void BuildBlockedDialog(Engine& e);
void BuildAccessPage(Engine& e);

}  // namespace brontix
