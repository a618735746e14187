#include <iostream>
#include <set>

#include "tests/frontend/FrontFixture.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace brontix {
namespace {

class RenderTest : public FrontFixture {};

TEST_F(RenderTest, PlayScreenShot) {
  LoadGame();
  std::string why;
  for (int i = 0; i < 8; ++i) {
    Render();
    ASSERT_TRUE(canvas->SavePng("/tmp/front-game" + std::to_string(i) + ".png", &why)) << why;
    h.Seconds(0.25);
  }
  h.Press("IntroPanel");
  h.Seconds(2);
  Render();
  canvas->SavePng("/tmp/front-game-play.png", &why);
  std::cout << h.engine.clock().realTime() << "\n";
}

}  // namespace
}  // namespace brontix
