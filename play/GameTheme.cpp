#include "play/GameTheme.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "play/Problem.h"

namespace brontix {

int GameTheme::CalcIndex(int calc, int skins) {
  if (skins <= 0) return 0;
  if (calc >= skins) return skins - 1;
  return calc < 0 ? 0 : calc;
}

void GameTheme::Start() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  const Level& level = gm->CurrentLevel;

  if (Object* bg = e.Find("Background"))
    if (auto* img = bg->Get<Image>()) img->picture = gm->GetTheme(level.theme).Background;

  int ix = CalcIndex(level.calc, static_cast<int>(gm->Calculators.size()));
  Calc c = gm->GetCalc(ix);
  if (Object* panel = e.Find("ProblemPanel"))
    if (auto* img = panel->Get<Image>()) img->picture = c.Background;
  if (Object* text = e.Find("ProblemText"))
    if (auto* problem = text->Get<Problem>())
      problem->SetupProblem(c.ProblemColor, c.ProblemFont, c.ProblemFontSize);
  if (Object* keypad = e.Find("CalculatorPanel"))
    if (auto* img = keypad->Get<Image>()) img->picture = c.ContainerBackground;
}

}  // namespace brontix
