/*
 * Chooses a text's size factor by climbing from its object through the parents, stopping at the
 * first listed name.
 */
#include "interface/DrawLook.h"

#include <algorithm>

#include "platform/Object.h"

namespace brontix {

float DrawLook::ScaleFor(const Object& o) const {
  if (mainScale == textScale || mainNames.empty()) return textScale;
  for (const Object* at = &o; at; at = at->parent())
    if (std::find(mainNames.begin(), mainNames.end(), at->name) != mainNames.end()) return mainScale;
  return textScale;
}

}  // namespace brontix
