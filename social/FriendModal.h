#pragma once
// The friend dialog ("FriendModal", over the social screen): another player's name, score,
// country, play time and levels, and a button to follow or unfollow them. The button's state
// always comes from the player's own profile as the server returns it after a change.
#include <memory>
#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class GameManager;
class Object;

class FriendModal : public Behaviour {
 public:
  void Start() override;

  void FriendButtonClick();
  void Cancel();
  // After a like in the level dialog on top: the level rows show the new counts.
  void BackgroundRefresh();

  // "59 sec", "59 min", "2 h" in the shown language: whole seconds, minutes below an hour, else hours.
  static std::string PlayTimeText(int seconds, const GameManager& gm);
  // The friend's country in the shown language, named from its code; else as the server kept
  // it (the geolocation's English); else the default country.
  static std::string LocationText(const Friend& f, const GameManager& gm);

  Friend ThisFriend;
  bool Addable = true;
  Object* NoLevels = nullptr;
  Object* LevelsContainer = nullptr;

  // Design values.
  std::shared_ptr<Object> LevelRow;
  std::vector<std::string> FriendButtons;  // 0: "FOLLOW", 1: "UNFOLLOW"
  // Undoing a follow is a different act from making one, so it looks different too.
  std::vector<Color> FriendButtonColors;

 private:
  void SetupLevels();
  void RetestFriendship();
  void SetButton(bool pressable);
  void Close();
  Routine Change(bool follow);
  Routine UpdateProfile();

  // A follow or unfollow under way: a second tap would send it again.
  bool busy_ = false;
  bool closing_ = false;
};

}  // namespace brontix
