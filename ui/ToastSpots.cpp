#include "ui/ToastSpots.h"

#include <map>

#include "platform/Engine.h"
#include "profiles/FingerSize.h"
#include "social/Heatmap.h"
#include "ui/Toast.h"

namespace brontix {

namespace {

struct Spot {
  bool room = true;
  float bottom = 0, w = 0, h = 0;  // centred across the canvas, from its lower edge
};

// A toast is tapped to go: a finger high (with its buttons) wherever it shows.
constexpr float kTall = FingerSize::kUnits + 8;

// Titles sit in the top band of every screen, so the toast goes low: into the empty foot of a
// list panel, or between the bottom buttons.
const std::map<std::string, Spot>& Spots() {
  static const std::map<std::string, Spot> spots{
      {"ProfileSelect", {true, 505, 1500, kTall}},
      {"Levels", {true, 40, 1600, kTall}},
      {"CreateLevel", {true, 40, 1400, kTall}},
      {"Friends", {true, 190, 1500, kTall}},
      {"NewsFeed", {true, 60, 1500, kTall}},
      {Heatmap::kScene, {false}},
      // The settings card fills the screen, and the check is a rehearsal: toasts wait.
      {"SettingsScreen", {false}},
      {"ClassDialog", {false}},
      {"TablesCheck", {false}},
  };
  return spots;
}

}  // namespace

void AddToastSpot(Engine& engine, const std::string& scene) {
  auto it = Spots().find(scene);
  if (it == Spots().end()) return;
  for (auto& root : engine.roots()) {
    if (root->scene() != scene || root->destroyed()) continue;
    const Spot& s = it->second;
    Object* o = engine.Create(s.room ? Toast::kSpotName : Toast::kNoRoomName, root.get());
    if (s.room) o->rect.Place(0.5f, 0, 0, s.bottom, s.w, s.h);
    else o->rect.Stretch();
    return;
  }
}

}  // namespace brontix
