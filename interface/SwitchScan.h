#pragma once
// Play with one switch (a key or a tap): the first press starts the focus ring moving on by
// itself, one stop every stepSeconds of the unscaled game clock; the next press chooses the
// stop in the ring. A grid of controls (the keypad) is first one stop a row; choosing a row
// scans its controls one by one, and a round of them with no choice goes back to the rows.
// After a choice the scan goes on, from the first stop when the screen has changed.
//
// The ring is worked out from the time whenever it is asked for, so nothing needs a tick.
#include <vector>

#include "interface/ShownTree.h"
#include "platform/Ref.h"
#include "platform/Vec.h"

namespace brontix {

class Object;

class SwitchScan {
 public:
  bool on = false;
  double stepSeconds = 2;

  // The switch pressed at now: the control chosen (null when the press only started the scan,
  // or chose a row).
  Object* Press(double now, const std::vector<ShownItem>& items, Vec2 canvas);
  // The controls in the ring now (one, or a row of a grid); none before the scan starts.
  std::vector<Object*> Ring(double now, const std::vector<ShownItem>& items, Vec2 canvas);
  bool scanning() const { return scanning_; }
  void Halt() { scanning_ = false; }

 private:
  using Stop = std::vector<Object*>;
  std::vector<Stop> Stops(const std::vector<ShownItem>& items, Vec2 canvas) const;
  // The round starts again with these stops, at the one holding `at` (else the first).
  void Resume(double now, const std::vector<Stop>& stops, const Object* at);
  // Steps of the round since it started.
  size_t Step(double now) const;

  bool scanning_ = false;
  double startedAt_ = 0;
  std::vector<Ref<Object>> row_;        // the chosen row whose controls are scanned
  std::vector<std::vector<Object*>> seen_;  // the stops last worked out
};

}  // namespace brontix
