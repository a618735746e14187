#pragma once
// One cell of the heatmap: a fact K x j with the player's lifetime results on it, shown in one
// of four views (accuracy, average time, attempts, correct answers) on its own colour.
#include <optional>
#include <string>
#include <vector>

#include "platform/Catalogue.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class HeatmapBox : public Copyable<HeatmapBox, Behaviour> {
 public:
  // Never answered: a calm slate, not a black hole in the board.
  static constexpr Color kUnanswered{0.33f, 0.36f, 0.44f, 1};
  // What a cell never answered says, in every view.
  static constexpr const char* kNeverText = N_("not yet");
  static constexpr Color kDarkText{0.08f, 0.09f, 0.13f, 1};
  static constexpr Color kLightText{1, 1, 1, 1};
  // Dark text on light cells, white on dark ones, so every figure stays readable.
  static Color TextOn(Color cell);

  // The accuracy view. time is the summed answer time of the right answers, in hundredths of
  // a second; val the percentage of right answers, absent when the fact was never answered.
  void SetupBox(int num, int denom, std::optional<int> val, int time, int corrects, int incorrects);
  // The question ("7 x 8") or its answer ("56") in "HMBText".
  void FlipProblems(bool isShowingAnswers);
  // Back to the accuracy view after another.
  void ShowAccuracy();
  // The average-time view.
  void FlipBox();
  // The attempts view.
  void FlipBoxAgain();
  // The correct-answers view.
  void FlipBoxFinal();

  // The average seconds of one right answer; 0 when there is none to average.
  static float AverageSeconds(int time, int corrects);
  // The entry of Colors for an average time, or -1 for no time (shown black).
  static int SpeedEntry(float seconds);

  // Design values: the scale from poorest (0) to best (9).
  std::vector<Color> Colors;

  int numerator = 0;
  int denominator = 0;
  std::optional<int> value;
  float timePlayed = 0;  // average seconds per right answer
  int numCorrects = 0;
  int numIncorrects = 0;

 private:
  // Colors[entry], kept inside the scale whatever the counts were.
  Color ScaleColor(int entry) const;
  void Show(const std::string& lower, Color color);
};

}  // namespace brontix
