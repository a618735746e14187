/*
 * Paints one cell of the multiplication board. SetupBox stores a fact's counts and average time
 * and draws the accuracy view; the other view methods redraw from those stored values, so SetupBox
 * has to run before them. Each view turns its figure into a step of the Colors scale and passes
 * text and colour to Show, which also recolours both labels to suit the background.
 */
#include "social/HeatmapBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "core/GameManager.h"

namespace brontix {

namespace {
void SetLabel(Object& cell, const char* name, const std::string& text) {
  Object* o = cell.FindDescendant(name);
  if (Label* l = o ? o->Get<Label>() : nullptr) l->text = text;
}
}  // namespace

void HeatmapBox::SetupBox(int num, int denom, std::optional<int> val, int time, int corrects,
                          int incorrects) {
  numerator = num;
  denominator = denom;
  value = val;
  numCorrects = corrects;
  numIncorrects = incorrects;
  timePlayed = AverageSeconds(time, corrects);
  FlipProblems(false);
  ShowAccuracy();
}

void HeatmapBox::ShowAccuracy() {
  // Ten points a step, with everything below 20% on the poorest: 95% gives 9 - 1 = 8, 100% gives
  // 9, and 5% would give -1 without the max.
  if (value) Show(std::to_string(*value) + "%", ScaleColor(std::max(0, *value / 10 - 1)));
  else Show(kNeverText, kUnanswered);
}

void HeatmapBox::FlipProblems(bool isShowingAnswers) {
  SetLabel(owner(), "HMBText",
           isShowingAnswers ? std::to_string(numerator * denominator)
                            : std::to_string(numerator) + " \u00D7 " + std::to_string(denominator));
}

float HeatmapBox::AverageSeconds(int time, int corrects) {
  // The server sums the times of every right answer, so the average needs the count; a fact
  // never answered right has no average rather than a division by zero.
  if (corrects <= 0) return 0;
  // Hundredths to seconds: 1250 over 5 right answers is 2.5.
  return static_cast<float>(static_cast<double>(time) / corrects / 100.0);
}

int HeatmapBox::SpeedEntry(float t) {
  // Written as a negation so that NaN is turned away along with zero and negatives.
  if (!(t > 0)) return -1;
  // Each bound belongs to the faster band.
  static constexpr float kBounds[] = {1, 2, 3, 4, 5, 6, 8, 10};
  // Steps down one entry per bound missed: 2.5 s misses 1 and 2 and stops at 3 with entry 7. Over
  // 10 s ends at 1, so entry 0 is not used for speed.
  int entry = 9;
  for (float bound : kBounds) {
    if (t <= bound) return entry;
    --entry;
  }
  return 1;
}

void HeatmapBox::FlipBox() {
  const int entry = SpeedEntry(timePlayed);
  if (numCorrects == 0 && numIncorrects == 0) return Show(kNeverText, kUnanswered);
  // Tried but without an average, as when every answer was wrong: a dash, not "not yet".
  if (entry < 0) return Show("-", kUnanswered);
  char text[32];
  std::snprintf(text, sizeof text, "%.2fs", static_cast<double>(timePlayed));
  Show(text, ScaleColor(entry));
}

void HeatmapBox::FlipBoxAgain() {
  // Widened before adding, so two large counts cannot overflow int.
  const long long a = static_cast<long long>(numCorrects) + numIncorrects;
  if (a == 0) return Show(kNeverText, kUnanswered);
  // Four answers a step: 14 gives 3, and 36 already reaches 9.
  Show(std::to_string(a), ScaleColor(a < 40 ? static_cast<int>(a / 4) : 9));
}

void HeatmapBox::FlipBoxFinal() {
  const int c = numCorrects;
  if (c == 0) return Show(numIncorrects == 0 ? kNeverText : "-", kUnanswered);
  // Three right answers a step, so 27 reaches the top entry.
  Show(std::to_string(c), ScaleColor(c < 30 ? c / 3 : 9));
}

Color HeatmapBox::ScaleColor(int entry) const {
  // With no colours, last would be -1 and clamp would get an upper bound below its lower one,
  // which is undefined.
  if (Colors.empty()) return kUnanswered;
  const int last = static_cast<int>(Colors.size()) - 1;
  return Colors[static_cast<size_t>(std::clamp(entry, 0, last))];
}

Color HeatmapBox::TextOn(Color c) {
  // Relative luminance of the sRGB colour; above the middle grey, dark text reads better.
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  const float l = 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
  return l > 0.18f ? kDarkText : kLightText;
}

void HeatmapBox::Show(const std::string& lower, Color color) {
  SetLabel(owner(), "HMBTextLower", GameManager::Shown(engine(), lower));
  if (Image* img = owner().Get<Image>()) img->color = color;
  for (const char* name : {"HMBText", "HMBTextLower"})
    if (Object* o = owner().FindDescendant(name))
      if (Label* l = o->Get<Label>()) l->color = TextOn(color);
}

}  // namespace brontix
