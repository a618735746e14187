// Power-ups and the 2D body that carries them away.
#include "platform/Body2D.h"
#include "play/TakeTurns.h"
#include "tests/play2/Play2Fixture.h"

namespace brontix {
namespace {

class PowerUpTest : public Play2Fixture {
 protected:
  // The power-up on show in its spot.
  Object* ThePowerUp() {
    for (auto& c : h.Find("PowerUpSpot")->children())
      if (c->name == "PowerUp" && !c->destroyed() && c->activeSelf()) return c.get();
    return nullptr;
  }
};

TEST(Body2DTest, OnePushThenGravityAndDrag) {
  Engine e;
  Object* o = e.Create("Thing");
  auto* body = o->Add<Body2D>();
  // With gravity off, the push alone decides the velocity: -600 over 1/60 s gives -10.
  body->gravityScale = 0;
  body->AddForce({-600, 0});
  body->Integrate(1.0f / 60);
  EXPECT_FLOAT_EQ(body->velocity.x, -10);
  EXPECT_EQ(body->pendingForce(), (Vec2{0, 0}));
  body->Integrate(1.0f / 60);
  EXPECT_FLOAT_EQ(body->velocity.x, -10);  // a force, not a lasting push
  EXPECT_LT(o->transform.position.x, 0);

  body->drag = 1;
  body->gravityScale = 1;
  body->Integrate(0.5f);
  // Drag divides the velocity by 1 + drag x step, here 1 + 1 x 0.5, which leaves about -6.67.
  EXPECT_NEAR(body->velocity.x, -10 / 1.5f, 1e-4);
  EXPECT_LT(body->velocity.y, 0);

  // A stopped clock takes no step: the force waits.
  Vec3 at = o->transform.position;
  body->AddForce({0, 100});
  // A step of zero must neither move the body nor use up the pending force, or a push given while
  // the clock is stopped would be lost.
  body->Integrate(0);
  EXPECT_EQ(o->transform.position, at);
  EXPECT_EQ(body->pendingForce(), (Vec2{0, 100}));
}

// A power-up of the play screen's design, handed the screen's receivers as the problem that
// makes one hands them.
Object* Spawn(Harness& h) {
  Object* p = h.engine.Instantiate(*PowerUp::MakeTemplate(h.engine));
  auto* power = p->Get<PowerUp>();
  power->TimerRef = h.Find("ProgressContainer")->GetRef<LevelTimer>();
  power->LivesRef = h.Find("Lives")->GetRef<Lives>();
  power->ScoreRef = h.Find("Score")->GetRef<Score>();
  return p;
}

TEST_F(PowerUpTest, EachKindGivesItsRewardAtOnce) {
  struct Case {
    int kind;
    std::string sprite, text;
  } cases[] = {{PowerUp::SlowDown, "art/ui/powerup_slow", "Slow Down!"},
               {PowerUp::ExtraLife, "art/ui/powerup_life", "Extra Life!"},
               {PowerUp::Bonus, "art/ui/powerup_points", "+500 Points!"}};
  for (const Case& c : cases) {
    // Rewards change the clock, lives and score, so a shared harness would let one kind's reward
    // spoil the checks of the next.
    Harness fresh;
    RegisterPlayScenes(fresh.engine);
    fresh.gm.SetLevelParams(MakeLevel(3, 10));
    fresh.Load("Game");
    Object* p = Spawn(fresh);
    p->Get<PowerUp>()->SetPowerUp(c.kind);
    EXPECT_EQ(p->Get<Image>()->picture, c.sprite);
    EXPECT_EQ(fresh.Text("PowerUpText"), c.text);
    auto* t = fresh.Find("ProgressContainer")->Get<LevelTimer>();
    auto* l = fresh.Find("Lives")->Get<Lives>();
    // Each check also covers the other kinds: 0 is the slow-down, 1 the extra life and 2 the
    // bonus, and a reward must leave the other two effects alone. No frame runs between setting
    // the kind and these checks.
    EXPECT_EQ(fresh.engine.clock().timeScale(), c.kind == 0 ? 0.5f : 1.0f) << c.kind;
    EXPECT_EQ(t->isPaused, c.kind == 0);
    EXPECT_EQ(l->LifeArray.size(), c.kind == 1 ? 4u : 3u);
    EXPECT_EQ(fresh.gm.LevelScore, c.kind == 2 ? 500 : 0);
  }
}

// With five eggs already, an extra life cannot be given: the caption says so instead.
TEST_F(PowerUpTest, AnExtraLifeWithEveryEggThereSaysLivesFull) {
  // Both sides of the limit are tried: four lives become five with the usual caption, while five
  // stay five and the caption changes.
  for (int lives : {4, 5}) {
    SCOPED_TRACE(lives);
    Harness fresh;
    RegisterPlayScenes(fresh.engine);
    fresh.gm.SetLevelParams(MakeLevel(lives, 10));
    fresh.Load("Game");
    auto* l = fresh.Find("Lives")->Get<Lives>();
    ASSERT_EQ(l->LifeArray.size(), static_cast<size_t>(lives));
    Object* p = Spawn(fresh);
    p->Get<PowerUp>()->SetPowerUp(PowerUp::ExtraLife);
    EXPECT_EQ(fresh.Text("PowerUpText"), lives == 5 ? PowerUp::kLivesFullText : "Extra Life!");
    EXPECT_EQ(l->LifeArray.size(), 5u);
  }
}

TEST_F(PowerUpTest, AKindOutsideTheThreeIsRefused) {
  LoadLevel(MakeLevel());
  // No timer, lives or score is handed over here; a refused kind leaves -1 in place and gives
  // nothing.
  Object* p = h.engine.Instantiate(*PowerUp::MakeTemplate(h.engine));
  p->Get<PowerUp>()->SetPowerUp(3);
  EXPECT_EQ(p->Get<PowerUp>()->kind, -1);
  EXPECT_EQ(h.gm.LevelScore, 0);
  EXPECT_EQ(icons(), 3);
}

// A problem's power-up grows in its own spot, is held there to be read, and goes; a second one
// coming meanwhile waits for it, its reward given at once all the same.
TEST_F(PowerUpTest, AProblemsPowerUpShowsInItsSpotAndTheNextWaitsItsTurn) {
  LoadLevel(MakeLevel(3));
  NextProblemWithPowerUp(PowerUp::ExtraLife, 7);
  ASSERT_TRUE(h.Press("IntroPanel"));
  ASSERT_TRUE(h.Until([&] { return ThePowerUp() != nullptr; }, 120));
  Object* first = ThePowerUp();
  EXPECT_EQ(h.Text("PowerUpText"), "Extra Life!");
  EXPECT_EQ(icons(), 4);
  EXPECT_FLOAT_EQ(first->transform.scale.x, TakeTurns::kFirstScale);
  ASSERT_TRUE(h.Until([&] { return first->transform.scale.x == 1.0f; }, 20));

  NextProblemWithPowerUp(PowerUp::Bonus, 3);
  const int before = h.gm.LevelScore;
  Type("56");
  h.Seconds(0.5);
  EXPECT_GE(h.gm.LevelScore - before, PowerUp::kBonusPoints);
  EXPECT_EQ(ThePowerUp(), first);  // the second waits, hidden
  ASSERT_TRUE(h.Until([&] { return ThePowerUp() != first; }, 300));
  ASSERT_TRUE(h.Until([&] { return ThePowerUp() != nullptr; }, 5));
  EXPECT_EQ(ThePowerUp()->Get<PowerUp>()->kind, PowerUp::Bonus);
  h.Frames(30);
  EXPECT_EQ(ThePowerUp()->transform.position, (Vec3{0, 0, 0}));  // in its place, not drifting
  ASSERT_TRUE(h.Until([&] { return ThePowerUp() == nullptr; }, 300));
  EXPECT_EQ(h.random.pendingInts(), 0u);
}

}  // namespace
}  // namespace brontix
