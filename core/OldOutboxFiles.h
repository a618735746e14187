#pragma once
// What earlier versions of the game kept to send later, each in a file of its own: results in
// "pending-results" (a URL-encoded form a line) and tables checks in "pending-checks" (tab-split
// lines). Read once into the outbox, so an update loses none of them.
#include <string>
#include <vector>

#include "core/Outbox.h"

namespace brontix {

struct OldOutboxFiles {
  static constexpr const char* kResults = "pending-results";
  static constexpr const char* kChecks = "pending-checks";

  // The entries of each line that reads; false when some line did not.
  static bool ReadResults(const std::string& text, std::vector<Outbox::Entry>* out);
  static bool ReadChecks(const std::string& text, std::vector<Outbox::Entry>* out);
};

}  // namespace brontix
