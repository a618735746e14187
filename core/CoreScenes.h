#pragma once
// The scenes of start-up and server waits: "SplashScreen" and the "Loading" overlay.
namespace brontix {

class Engine;

void RegisterCoreScenes(Engine& engine);
void BuildSplashScene(Engine& engine);
void BuildLoadingScene(Engine& engine);

}  // namespace brontix
