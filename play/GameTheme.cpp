/*
 * Applies the current level's look once, at start: background, problem panel, text style and
 * keypad picture. The Refs must be wired before Start runs; an empty one is passed over.
 */
#include "play/GameTheme.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "play/Problem.h"

namespace brontix {

// With 4 skins, 6 gives 3 and -1 gives 0; with no skins the result is 0.
int GameTheme::CalcIndex(int calc, int skins) {
  if (skins <= 0) return 0;
  if (calc >= skins) return skins - 1;
  return calc < 0 ? 0 : calc;
}

void GameTheme::Start() {
  GameManager* gm = GameManager::Instance(engine());
  const Level& level = gm->CurrentLevel;

  if (auto* img = owner().Get<Image>()) img->picture = gm->GetTheme(level.theme).Background;

  int ix = CalcIndex(level.calc, static_cast<int>(gm->Calculators.size()));
  Calc c = gm->GetCalc(ix);
  if (auto* img = ProblemPanel.get()) img->picture = c.Background;
  if (auto* problem = ProblemRef.get())
    problem->SetupProblem(c.ProblemColor, c.ProblemFont, c.ProblemFontSize);
  if (auto* img = Keypad.get()) img->picture = c.ContainerBackground;
}

}  // namespace brontix
