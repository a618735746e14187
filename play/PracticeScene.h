#pragma once
// The calm practice screen "Practice": the play screen's problem panel and keypad, a soft bar
// under the question for the fluency time, the session's progress and fluent count on the
// left with a stop button, the learned notice, and the summary page over everything.
namespace brontix {

class Engine;

void BuildPracticeScene(Engine& engine);
void RegisterPracticeScene(Engine& engine);

}  // namespace brontix
