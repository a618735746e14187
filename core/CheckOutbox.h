#pragma once
// Tables check results on their way to the server ("/checkresult"), through the outbox: kept on
// the device until the server has answered, sent whenever the device is online; the server
// keeps a check id once, so a result whose answer was lost and is sent again counts once.
#include <string>

#include "core/Records.h"
#include "platform/Http.h"

namespace brontix {

class Engine;

struct CheckOutbox {
  static constexpr const char* kPath = "/checkresult";

  // Keeps the result on the device, then sends it as soon as it can.
  static void Add(Engine& e, const std::string& player, const CheckRecord& record);
  // True while the result waits for the server.
  static bool Holds(Engine& e, const std::string& checkid);
  // The "/checkresult" form without the key: id, checkid, timestamp, practice, questions,
  // answers, times, and the arrangements when there were any.
  static Form BuildForm(const std::string& player, const CheckRecord& record);
};

}  // namespace brontix
