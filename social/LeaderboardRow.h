#pragma once
// One row of a leaderboard or follow list: name, score, level and follow counts, flag; a tap
// on another player's row fetches that player and opens the friend dialog. On the list of
// followers each row also offers REMOVE (they stop following) and BLOCK (they can never again
// follow or see the player's news).
#include "platform/Catalogue.h"
#include "core/Records.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "social/LoadingOverlay.h"

namespace brontix {

class LeaderboardRow : public Copyable<LeaderboardRow, Behaviour> {
 public:
  static constexpr const char* kTag = "UserRow";
  static constexpr const char* kNotLoadedToast = N_("Could not reach the server to show this dinosaur. Please try again.");

  // followerActions: the row is on the player's own list of followers.
  void SetContent(const Leader& a, bool followerActions = false);
  void Click();
  void RemoveFollower();
  void Block();
  void OnDestroy() override;

  Leader ThisFriend;
  Color MeColor{1.0f, 0.85f, 0.35f, 1};  // design
  // On a follower's row REMOVE and BLOCK take the score's place, and the name is smaller so that
  // the longest name ends before them.
  int FollowerNameSize = 70;  // design

 private:
  Routine GetProfile();
  // Posts path with the follower's public id in field; on "OK" toasts done and fills the list again.
  Routine Act(std::string path, std::string field, std::string done);

  bool wired_ = false;
  // One fetch at a time: a second tap would open the dialog twice.
  bool fetching_ = false;
  bool acting_ = false;
  int nameSize_ = 0;  // the design's own size, kept at the first fill
  LoadingOverlay overlay_;
};

}  // namespace brontix
