#pragma once
// One player of the device's list: its label shows the name and the secret code; its go
// button signs the player in and opens the main menu.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace brontix {

class Button;
class Label;

class UserRow : public Copyable<UserRow, Behaviour> {
 public:
  std::string UserName;
  std::string UserID;
  Ref<Object> GoButton;
  Ref<Object> UserText;

  void Start() override;
  void PopulateUser(const std::string& name, const std::string& id);
  void Click();
  void Kill();
  Routine GetProfile();

  bool fetching = false;  // a profile is on its way
};

}  // namespace brontix
