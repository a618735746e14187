/*
 * Finds the name of a picture button by an exact match on its icon path and puts that name,
 * translated, on the button for screen readers.
 */
#include "core/IconNames.h"

#include <array>
#include <utility>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Catalogue.h"
#include "platform/Object.h"

namespace brontix {

namespace {

// The names are kept as English msgids; Give translates them into the language in use at the time
// of its call.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kNames{{
    // TRANSLATORS: what a screen reader says for a button that shows only a picture.
    {"art/ui/icon_close", NC_("button name", "Close")},
    {"art/ui/icon_back", NC_("button name", "Back")},
    {"art/ui/icon_left", NC_("button name", "Previous")},
    {"art/ui/icon_right", NC_("button name", "Next")},
    {"art/ui/icon_settings", NC_("button name", "Settings")},
    {"art/ui/icon_sound_on", NC_("button name", "Sound")},
    {"art/ui/icon_sound_off", NC_("button name", "Sound")},
    {"art/ui/icon_pause", NC_("button name", "Pause")},
    {"art/ui/icon_play", NC_("button name", "Play")},
    {"art/ui/heart_empty", NC_("button name", "Like")},
    {"art/ui/heart_full", NC_("button name", "Like")},
}};

}  // namespace

std::string_view IconNames::Of(std::string_view icon) {
  for (const auto& [picture, name] : kNames)
    if (picture == icon) return name;
  return {};
}

void IconNames::Give(Engine& e, Object& button, std::string_view icon, std::string_view msgid) {
  if (msgid.empty()) msgid = Of(icon);
  // A picture missing from the table, with no msgid given, leaves accessName as it was, and so
  // does an object without a Button.
  if (Button* b = button.Get<Button>(); b && !msgid.empty()) b->accessName = GameManager::Shown(e, msgid);
}

}  // namespace brontix
