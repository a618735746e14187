#pragma once
// The secret-code dialog: screen one takes the code, screen two waits for the server, screen
// three says whether the dinosaur was added to this device.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace brontix {

class ConfirmModal : public Behaviour {
 public:
  int Mode = 0;        // 0: add a player by code
  std::string CodeText;
  bool Success = false;
  Ref<Object> ScreenOne, ScreenTwo, ScreenThree;

  void Start() override;
  void SetMode(int mode, const std::string& existing);
  void ExitScreenOne();
  void ExitScreenThree();
  Routine RunData();

 private:
  void ShowResult(const std::string& text);
};

}  // namespace brontix
