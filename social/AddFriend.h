#pragma once
// The add-by-code dialog ("AddFriend", over the social screen): the child types another
// player's friend code (their public id) and starts following them; code entry, then waiting, then success or
// failure, closed from any of them.
#include <string>

#include "platform/Behaviour.h"

namespace brontix {

class Object;

class AddFriend : public Behaviour {
 public:
  void Start() override;

  void Attempt();
  void Close();

  Object* Wrapper = nullptr;  // "FriendAddWrapper"
  Object* Loading = nullptr;  // "FriendAddLoading"
  Object* Success = nullptr;  // "SuccessPanel"
  Object* Failure = nullptr;  // "FailurePanel"
  std::string ID;

 private:
  Routine Add();
  void Finish(bool followed);

  bool sent_ = false;
  bool closing_ = false;
};

}  // namespace brontix
