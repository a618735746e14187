/*
 * Reads and changes the interface state attached to an engine: writers go through Of, while the
 * const readers fall back to defaults when no state is attached.
 */
#include "interface/UiState.h"

#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/TextDirection.h"

namespace brontix {

UiState& UiState::Of(Engine& e) { return e.Attached<UiState>(); }

// At most 16 texts wait: with 16 already there, the oldest goes before the new one is added.
void UiState::Announce(Engine& e, std::string text) {
  auto& said = Of(e).announced;
  // Nobody listening: only the latest few are worth keeping.
  if (said.size() >= 16) said.erase(said.begin());
  said.push_back(std::move(text));
}

void UiState::AnnounceShown(Engine& e, std::initializer_list<const char*> labels) {
  std::string said;
  // A name with no object, no label or an empty text adds no line.
  for (const char* name : labels)
    if (Object* o = e.Find(name))
      if (auto* l = o->Get<Label>(); l && !l->text.empty()) said += (said.empty() ? "" : "\n") + l->text;
  if (!said.empty()) Announce(e, said);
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
