#pragma once
// The tables check screen: the question and its answer box on the left, the keypad (with a go
// key) on the right, a small exit button, and the practice, "Ready?", pause, leave and results
// pages laid over them.
namespace brontix {

class Engine;

inline constexpr const char* kTablesCheckScene = "TablesCheck";

void BuildTablesCheckScene(Engine& engine);

}  // namespace brontix
