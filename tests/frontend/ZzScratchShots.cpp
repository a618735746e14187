// scratch: not committed
#include <cstdlib>
#include "play/PowerUp.h"
#include "play/Problem.h"
#include "tests/frontend/FrontFixture.h"
#include "tests/harness/FakeHttp.h"
namespace brontix {
namespace {
// Both game tests run from a loaded scene, set Streak and start the routine by hand, then save
// pictures for a person to look at.
class ZzShots : public FrontFixture {};
TEST_F(ZzShots, Play) {
  // The test skips itself unless ZZSHOTS is set, because it writes under /tmp and checks little
  // beyond a button press.
  if (!getenv("ZZSHOTS")) GTEST_SKIP();
  LoadGame();
  h.Frames(2);
  ASSERT_TRUE(h.Press("IntroPanel"));
  h.Frames(60);
  auto* p = h.engine.FindComponent<Problem>();
  p->DoPowerUp();
  // Streak is set before the routine starts, so the routine already finds 2 in it on its first
  // step.
  p->Streak = 2;
  p->StartRoutine(p->DoStreak(true));
  h.Frames(20);
  Render();
  std::string err;
  canvas->SavePng("/tmp/i31c_play1.png", &err);
  for (auto& i : items) {
    // An item can come without an object, and then there is no name to compare.
    if (!i.object) continue;
    std::string n = i.object->name;
    if (n=="CalculatorCavvas"||n=="ProblemPanel"||n=="PowerUp"||n=="PowerUpText"||n=="BannerSpot"||n=="PowerUpSpot"||n=="StreakBanner"||n=="ProgressContainer"||n=="PauseButton"||n=="Lives"||n=="Score"||n=="TopScoreBox"||n=="Dinosaur"||n=="ProblemText")
      printf("%s %.0f %.0f %.0f %.0f\n", n.c_str(), i.rect.x, i.rect.y, i.rect.w, i.rect.h);
  }
  h.Frames(40);
  Render();
  canvas->SavePng("/tmp/i31c_play2.png", &err);
}
}
}
namespace brontix { namespace {
TEST_F(ZzShots, Offline) {
  if (!getenv("ZZSHOTS")) GTEST_SKIP();
  // No LoadGame runs here, so the level is set before the scene loads; front() needs a list that
  // isn't empty.
  h.gm.SetLevelParams(h.gm.OfficialLevels.levels.front());
  h.Load("Offline");
  h.Frames(30);
  auto* p = h.engine.FindComponent<Problem>();
  p->Streak = 2;
  p->StartRoutine(p->DoStreak(true));
  h.Frames(20);
  Render();
  std::string err;
  canvas->SavePng("/tmp/i31c_off.png", &err);
}
}}
namespace brontix { namespace {
TEST_F(ZzShots, NamePage) {
  if (!getenv("ZZSHOTS")) GTEST_SKIP();
  FakeHttp::Install(h.engine);
  h.Load("CreateProfile");
  h.Frames(3);
  ASSERT_TRUE(h.Press("ContinueButton"));
  h.Frames(3);
  for (int i = 0; i < 9; ++i) {
    Render();
    presenter.KeyDown(KeyPress{KeyName::Tab});
    Object* ring = presenter.input().ring();
    // The line tells where the ring stands after this press, or "-" when there is none.
    printf("tab %d: %s focused=%d\n", i, ring ? ring->name.c_str() : "-", presenter.input().focused() != nullptr);
  }
  std::string err;
  Render();
  canvas->SavePng("/tmp/i31c_name.png", &err);
}
}}
