/*
 * Writes a child's access settings as JSON and reads them back. Read starts from the defaults and
 * overwrites a setting only when its key holds an accepted value, so one bad entry costs only
 * itself. The keys must match those of Json, or a setting would be lost between writing and
 * reading.
 */
#include "server/ChildAccess.h"

namespace brontix::server {

using nlohmann::json;

json ChildAccess::Json() const {
  return json{{"font", font},         {"largetext", largeText},   {"highcontrast", highContrast},
              {"audio", audio},       {"keyboardonly", keyboardOnly}, {"switchplay", switchPlay},
              {"scanseconds", scanSeconds}, {"calmmotion", calmMotion}, {"moretime", timePercent},
              {"timealert", timeAlert}, {"nextbutton", nextButton}};
}

ChildAccess ChildAccess::Read(const std::string& text) {
  ChildAccess a;
  // With exceptions off, parse marks broken text as discarded, which is no object, so the defaults
  // are returned.
  const json j = text.empty() ? json() : json::parse(text, nullptr, false);
  if (!j.is_object()) return a;
  auto flag = [&j](const char* key, bool& to) {
    if (j.contains(key) && j[key].is_boolean()) to = j[key].get<bool>();
  };
  // A 4 for scanseconds matches no choice and leaves the 2 already there.
  auto number = [&j](const char* key, int& to, std::initializer_list<int> choices) {
    if (!j.contains(key) || !j[key].is_number_integer()) return;
    const int v = j[key].get<int>();
    for (int c : choices)
      if (c == v) to = v;
  };
  if (j.contains("font") && j["font"] == "opendyslexic") a.font = "opendyslexic";
  flag("largetext", a.largeText);
  flag("highcontrast", a.highContrast);
  flag("audio", a.audio);
  flag("keyboardonly", a.keyboardOnly);
  flag("switchplay", a.switchPlay);
  flag("calmmotion", a.calmMotion);
  flag("timealert", a.timeAlert);
  flag("nextbutton", a.nextButton);
  number("scanseconds", a.scanSeconds, {1, 2, 3});
  number("moretime", a.timePercent, {100, 150, 200});
  return a;
}

}  // namespace brontix::server
