#pragma once
// The heatmap board ("Heatmap", on top of the main menu): the player's lifetime results on the
// 144 facts 1 x 1 .. 12 x 12. It opens on how fluent each fact is (the fluency board); taps
// step on to accuracy with the answers, average speed and the number of answers, then round to
// fluency again; the cross closes it.
#include <memory>
#include <optional>
#include <string>

#include "platform/Catalogue.h"
#include "core/Records.h"
#include "platform/Behaviour.h"

namespace brontix {

class Object;

class Heatmap : public Behaviour {
 public:
  static constexpr const char* kScene = "Heatmap";
  static constexpr const char* kTileTag = "HeatmapTile";
  // What fluent means, said wherever the word is shown to a child.
  static constexpr const char* kHint =
      N_("Fluent: fast and right on days at least 3 days apart. Tap to change the view.");
  static constexpr int kFacts = 12;
  static constexpr int kViews = 4;
  static constexpr float kCellWidth = 222;

  void Start() override;
  void OnDestroy() override;

  void Click();
  void DismissError();
  void SetupGrid(const Stats& stats);
  void ResizeCells();

  // The percentage of right answers truncated towards zero, absent when never answered.
  static std::optional<int> Accuracy(int corrects, int incorrects);

  // Design values.
  std::shared_ptr<Object> HMB;  // the cell template
  std::string NoStatsText = N_("No statistics yet! Play a level and come back to see your heatmap.");
  std::string FailedText = N_("Your statistics could not be fetched. Please try again later.");

  int state = 0;
  Object* ErrorPanel = nullptr;

 private:
  Routine GetStats();
  void ShowError(const std::string& text);
  // Brings cells made after some taps to the view the title already names.
  void ApplyView();
  Object* Container() const;

  bool holdsLoading_ = false;
};

}  // namespace brontix
