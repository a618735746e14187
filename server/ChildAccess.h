#pragma once
// What a teacher sets for one child of a class: the game's access settings, taken at the
// child's sign-in like the class's arrangements (they turn settings on; the child's own
// choices on a device stay). Kept with the membership as a small JSON object; "" when unset.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Catalogue.h"

namespace brontix::server {

struct ChildAccess {
  std::string font = "andika";  // or "opendyslexic"
  bool largeText = false;
  bool highContrast = false;
  bool audio = false;
  bool keyboardOnly = false;
  bool switchPlay = false;
  int scanSeconds = 2;    // 1..3
  bool calmMotion = false;
  int timePercent = 100;  // 100, 150 or 200
  bool timeAlert = false;
  bool nextButton = false;

  // From form fields (a getter of each by name): nothing, and *error says why, when a value is
  // not one of its choices.
  template <typename Field>
  static std::optional<ChildAccess> FromFields(const Field& field, std::string* error);
  nlohmann::json Json() const;
  std::string Text() const { return Json().dump(); }
  // A kept text; the usual settings when it is empty or does not read.
  static ChildAccess Read(const std::string& text);
};

template <typename Field>
std::optional<ChildAccess> ChildAccess::FromFields(const Field& field, std::string* error) {
  ChildAccess a;
  const std::string font = field("font");
  if (font != "andika" && font != "opendyslexic") return *error = N_("The font is Andika or OpenDyslexic"), std::nullopt;
  a.font = font;
  const std::string scan = field("scanseconds"), time = field("moretime");
  if (scan != "1" && scan != "2" && scan != "3") return *error = N_("The scan time is 1, 2 or 3 seconds"), std::nullopt;
  if (time != "100" && time != "150" && time != "200") return *error = N_("More time is x1, x1.5 or x2"), std::nullopt;
  a.scanSeconds = std::stoi(scan);
  a.timePercent = std::stoi(time);
  auto on = [&](const char* name) { return field(name) == "1"; };
  a.largeText = on("largetext");
  a.highContrast = on("highcontrast");
  a.audio = on("audio");
  a.keyboardOnly = on("keyboardonly");
  a.switchPlay = on("switchplay");
  a.calmMotion = on("calmmotion");
  a.timeAlert = on("timealert");
  a.nextButton = on("nextbutton");
  return a;
}

}  // namespace brontix::server
