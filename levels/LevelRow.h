#pragma once
// One row of a level list: fills itself from a level and opens that level's dialog when tapped.
// The friend dialog uses the same rows for a friend's levels.
#include "core/Records.h"
#include "platform/Behaviour.h"
#include "platform/Component.h"

namespace brontix {

class Engine;

class LevelRow : public Copyable<LevelRow, Behaviour> {
 public:
  static constexpr const char* kTag = "LevelBrowserBox";

  void PopulateRow(const Level& b, bool Official);
  // Shows the likes count of the shared list's record of this level.
  void UpdateLikes();
  void Click();

  // UpdateLikes on every shown row: what both level lists do after a like.
  static void RefreshAll(Engine& engine);

  Level Lev;
  bool isOfficial = false;

 private:
  // The record of this level in the shared list, or null when it has left the list. Rows hold
  // a copy; the list's record is the one a like changes.
  Level* ListRecord() const;

  bool wired_ = false;
};

}  // namespace brontix
