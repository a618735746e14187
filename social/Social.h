#pragma once
// The social screen ("Friends", on the object "FriendsScreen"): one of three lists of
// players at a time, the global top players, those the player follows and those who follow
// the player; it opens the add-by-code dialog and goes back to the main menu.
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "social/LoadingOverlay.h"

namespace brontix {

class Object;
struct SceneLoad;

class Social : public Behaviour {
 public:
  static constexpr const char* kGlobal = "GLOBAL";
  static constexpr const char* kFriends = "FRIENDS";
  static constexpr const char* kFollowingMe = "FOLLOWINGME";

  void Start() override;

  void GlobalLeaderboard();
  void FriendsLeaderboard();
  void Followers();
  void AddFriend();
  void Back();
  // Fetches the list on show again, after something changed who follows whom.
  void RefreshRemote();
  void Speak(int index);

  // Design values.
  std::shared_ptr<Object> LeaderboardRow;
  std::vector<std::string> Voices;  // 0: the add-by-code dialog opens, 1: the screen opens
  // The list tabs in the order of their screens (global, following, followers): the chosen one
  // in its own colour with white words, the others pale with dark words.
  std::vector<Color> TabColors;
  Color IdleTabColor{0.86f, 0.9f, 0.95f, 1};
  Color IdleTabInk{0.17f, 0.18f, 0.26f, 1};

  // State.
  std::string Screen = kGlobal;

 private:
  void Select(const std::string& screen, const std::string& header);
  void MarkTab() const;
  Routine Refresh();
  Object* Part(const std::string& name) const;

  // Only the latest refresh may fill the list: two at once would both add their rows.
  RoutineHandle refresh_;
  LoadingOverlay overlay_;
  std::shared_ptr<SceneLoad> addFriend_;
};

}  // namespace brontix
