#pragma once
// The heatmap dialog's scene, loaded on top of the main menu.

namespace brontix {

class Engine;

void RegisterHeatmapScene(Engine& engine);

}  // namespace brontix
