#pragma once
// The Loading overlay, up while a request runs. Connected look: "LOADING..." and nothing else.
// Offline look (the device had no network when it came up): "WAITING FOR INTERNET..." after
// 2 seconds, the network checked every 2 seconds (waiting requests see it come back), and a
// button to offline practice after 5 seconds. Either way, a way back after 5 seconds: a
// request that takes that long may never end, and nobody waits under it for good.
#include "platform/Behaviour.h"

namespace brontix {

class Label;
class Object;

class LoadingScreen : public Behaviour {
 public:
  static constexpr double kCheckSeconds = 2;
  static constexpr double kButtonSeconds = 5;
  static constexpr double kBackSeconds = 5;

  Label* LoadingText = nullptr;     // "LoadingText"
  Object* OfflineButton = nullptr;  // "OfflineButton"
  Object* BackButton = nullptr;     // "LoadingBackButton"

  void Start() override;
  // The offline button: practice the first official level without the server.
  void Click();
  Routine WaitScreen();
  Routine ShowButton();
  Routine ShowBack();
  // The way back: the main menu for a signed-in player, else the splash.
  void Back();
};

}  // namespace brontix
