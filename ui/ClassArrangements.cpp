/*
 * Merges the server's reply about a child's classes into the signed-in player's settings. Fetch
 * starts Ask on the game state's object; Ask lays the first class's flags over a copy of the
 * current arrangements, and TakeChildAccess lays the child's own entry over that. The copy is then
 * handed back whole, and the answer time goes separately to the fact cache.
 */
#include "ui/ClassArrangements.h"

#include <nlohmann/json.hpp>

#include "core/AccessArrangements.h"
#include "core/FactCache.h"
#include "core/GameManager.h"
#include "core/ServerRequest.h"
#include "platform/Engine.h"

namespace brontix {

namespace {

// What the teacher set for this child turns settings on and makes choices; what they left at
// the usual way leaves the child's own choice.
void TakeChildAccess(const nlohmann::json& j, AccessArrangements& a) {
  // A missing key or a wrong type reads as false here and as 0 below, so it changes nothing.
  auto on = [&j](const char* key) { return j.contains(key) && j[key].is_boolean() && j[key].get<bool>(); };
  auto number = [&j](const char* key) { return j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : 0; };
  for (auto [key, field] : {std::pair{"largetext", &AccessArrangements::largeText},
                            {"highcontrast", &AccessArrangements::highContrast},
                            {"audio", &AccessArrangements::audio},
                            {"keyboardonly", &AccessArrangements::keyboardOnly},
                            {"switchplay", &AccessArrangements::switchPlay},
                            {"calmmotion", &AccessArrangements::calmMotion},
                            {"timealert", &AccessArrangements::timeAlert},
                            {"nextbutton", &AccessArrangements::nextButton}})
    if (on(key)) a.*field = true;
  if (on("calmmotion")) a.calmFromDesktop = false;  // the teacher's choice, whatever the desktop says later
  if (j.contains("font") && j["font"] == "opendyslexic") a.font = AccessFont::OpenDyslexic;
  // The default scan time counts as not set and leaves the child's own; the 0 of a missing key
  // fails the range.
  if (const int s = number("scanseconds"); s >= 1 && s <= 3 && s != AccessArrangements{}.scanSeconds) a.scanSeconds = s;
  if (const int t = number("moretime"); t == 150 || t == 200) a.timePercent = t;
}

}  // namespace

void ClassArrangements::Fetch(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  if (!gm || !gm->UserID) return;
  auto* self = gm->owner().Get<ClassArrangements>();
  if (!self) self = gm->owner().Add<ClassArrangements>();
  // Ends an Ask still waiting from an earlier fetch. It has to come before the start, or it would
  // stop the new one too.
  self->StopAllRoutines();
  self->StartRoutine(self->Ask());
}

Routine ClassArrangements::Ask() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm || !gm->UserID) co_return;
  const std::string player = *gm->UserID;
  Form form = gm->FormWithKey();
  form.Add("id", player);
  ServerReply reply = co_await AskServer(e, "/myclasses", form);
  gm = GameManager::Instance(e);
  // Another child may have signed in while the reply came.
  if (!gm || gm->UserID != player) co_return;
  // Parsing without exceptions turns a body that is not JSON into a discarded value, which the
  // object check rejects just like a failed request.
  const auto j = reply.failed() ? nlohmann::json() : nlohmann::json::parse(reply.body(), nullptr, false);
  if (!j.is_object() || !j.contains("classes") || !j["classes"].is_array() || j["classes"].empty()) co_return;
  const auto& c = j["classes"][0];
  if (!c.is_object()) co_return;
  auto flag = [&c](const char* key) { return c.contains(key) && c[key].is_boolean() && c[key].get<bool>(); };
  const int seconds = c.contains("fluencyseconds") && c["fluencyseconds"].is_number_integer()
                          ? c["fluencyseconds"].get<int>()
                          : -1;

  AccessArrangements a = gm->Access();
  // These two follow the class both ways: a missing or false flag turns them off, while the flags
  // below can only turn things on.
  a.audio = flag("audio");
  a.nextButton = flag("nextbutton");
  // The class can turn these on; a child's own choice on this device is not taken away.
  a.timeAlert = a.timeAlert || flag("timealert");
  // The class's "large text in high contrast".
  a.largeText = a.largeText || flag("largetext");
  a.highContrast = a.highContrast || flag("largetext");
  a.keyboardOnly = a.keyboardOnly || flag("keyboardonly");
  if (c.contains("access") && c["access"].is_object()) {
    TakeChildAccess(c["access"], a);
    gm->AccessFromTeacher = true;
  }
  gm->SetAccess(a);
  if (FactCache* facts = FactCache::Of(e)) {
    // Calm means 0, no limit. Otherwise 2 to 10 seconds are taken: 5 is set unless the book
    // already holds 5000 ms, while 1, 11 or the -1 of a missing value leave the answer time as it
    // is.
    const int want = flag("calm") ? 0 : seconds;
    if ((want == 0 || (want >= 2 && want <= 10)) && facts->Book().fluencyMs != want * 1000) facts->SetFluency(want);
  }
  e.log().Write("Class arrangements applied");
}

}  // namespace brontix
