#include "interface/UiState.h"

#include "platform/Engine.h"
#include "platform/TextDirection.h"

namespace brontix {

UiState& UiState::Of(Engine& e) { return e.Attached<UiState>(); }

void UiState::Announce(Engine& e, std::string text) {
  auto& said = Of(e).announced;
  // Nobody listening: only the latest few are worth keeping.
  if (said.size() >= 16) said.erase(said.begin());
  said.push_back(std::move(text));
}

Vec2 UiState::CanvasOf(const Engine& e) {
  const UiState* s = e.FindAttached<UiState>();
  return s ? s->canvasSize : kDesignCanvas;
}

std::string UiState::LanguageOf(const Engine& e) {
  const UiState* s = e.FindAttached<UiState>();
  return s ? s->language : "en";
}

bool UiState::RightToLeft(const Engine& e) {
  const UiState* s = e.FindAttached<UiState>();
  return s && TextDirection::RightToLeftLanguage(s->language);
}

}  // namespace brontix
