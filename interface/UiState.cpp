#include "interface/UiState.h"

#include "platform/Engine.h"

namespace brontix {

UiState& UiState::Of(Engine& e) { return e.Attached<UiState>(); }

Vec2 UiState::CanvasOf(const Engine& e) {
  const UiState* s = e.FindAttached<UiState>();
  return s ? s->canvasSize : kDesignCanvas;
}

bool UiState::RightToLeft(const Engine& e) {
  const UiState* s = e.FindAttached<UiState>();
  return s && s->rightToLeft;
}

}  // namespace brontix
