// Streak banners and power-ups as drawn on the play screen: each in a place of its own, never
// over the keys or the question, never over one another.
#include <set>

#include "play/PowerUp.h"
#include "play/Problem.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class PlaySpots : public FrontFixture {};

// Every problem brings a power-up and right answers in a row bring two streak banners, so
// power-ups queue behind one another while banners come and go beside them.
TEST_F(PlaySpots, BannersAndPowerUpsNeverLieOverTheKeysTheQuestionOrEachOther) {
  LoadGame();
  auto& problem = *h.engine.FindComponent<Problem>();
  problem.PowerUpProbability = 1;
  ASSERT_TRUE(h.Press("IntroPanel"));
  ASSERT_TRUE(h.Until([&] { return !problem.D.empty(); }, 120));

  struct Shown {
    std::string name;
    Object* owner;  // the power-up a caption belongs to
    Rect rect;
  };
  std::set<std::string> seen;
  int checked = 0;
  auto look = [&] {
    frame = presenter.Frame(canvas->sizes(), h.engine.clock().realTime());
    std::vector<Shown> shown;
    Rect keys, question;
    for (const ShownItem& i : presenter.drawn()) {
      const std::string& n = i.object->name;
      if (n == "CalculatorCavvas") keys = i.rect;
      if (n == "ProblemPanel") question = i.rect;
      if (i.alpha <= 0) continue;
      if (n == "StreakBanner" || n == "PowerUp") shown.push_back({n, i.object, i.rect});
      if (n == "PowerUpText") shown.push_back({n, i.object->parent(), i.rect});
    }
    ASSERT_GT(keys.w, 0);
    ASSERT_GT(question.w, 0);
    for (size_t a = 0; a < shown.size(); ++a) {
      seen.insert(shown[a].name);
      ++checked;
      EXPECT_FALSE(Overlap(shown[a].rect, keys)) << shown[a].name << " over the keys";
      EXPECT_FALSE(Overlap(shown[a].rect, question)) << shown[a].name << " over the question";
      for (size_t b = a + 1; b < shown.size(); ++b)
        if (shown[a].owner != shown[b].owner)
          EXPECT_FALSE(Overlap(shown[a].rect, shown[b].rect)) << shown[a].name << " over " << shown[b].name;
    }
  };
  for (int n = 0; n < 6 && !HasFailure(); ++n) {
    for (char d : std::to_string(problem.C)) ASSERT_TRUE(h.Press(std::string("Key") + d));
    for (int f = 0; f < 20 && !HasFailure(); ++f) look(), h.Frames(1);
  }
  for (int f = 0; f < 400 && !HasFailure(); f += 4) look(), h.Frames(4);
  EXPECT_EQ(seen, (std::set<std::string>{"PowerUp", "PowerUpText", "StreakBanner"}));
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace brontix
