#pragma once
// One row of a leaderboard or follow list: name, score, level and follow counts, flag; a tap
// on another player's row fetches that player and opens the friend dialog.
#include "core/Records.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "social/LoadingOverlay.h"

namespace brontix {

class LeaderboardRow : public Copyable<LeaderboardRow, Behaviour> {
 public:
  static constexpr const char* kTag = "UserRow";
  static constexpr const char* kNotLoadedToast = "Could not reach the server to show this dinosaur. Please try again.";

  void SetContent(const Leader& a);
  void Click();
  void OnDestroy() override;

  Leader ThisFriend;
  Color MeColor{1.0f, 0.85f, 0.35f, 1};  // design

 private:
  Routine GetProfile();

  bool wired_ = false;
  // One fetch at a time: a second tap would open the dialog twice.
  bool fetching_ = false;
  LoadingOverlay overlay_;
};

}  // namespace brontix
