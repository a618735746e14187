#pragma once
// The upload of a finished play ("/save") and the use of the server's answer: new total
// score and progression level, the server's copy of the level, overall statistics, the next
// scene and the level-up, like and replay toasts. `GameManager::StateUpload` runs it.
#include <cstdint>
#include <string>

#include "platform/Catalogue.h"
#include "core/GameManager.h"
#include "platform/Http.h"

namespace brontix {

class Outbox;

struct ResultUpload {
  static constexpr const char* kKeptToast = N_("We'll save your result when the server is back");
  static constexpr const char* kSavedLaterToast = N_("Your last result is saved now");
  // The "/save" form: "apikey", then the 44 fields in order, then a new "resultid".
  static Form BuildForm(const GameManager& gm, float playtime, int64_t timestamp);
  // Up to 7 significant digits in general format: 73.25043, 12.5, 60.
  static std::string GeneralFormat(double value);
  // Row i of a grid, twelve integers joined by "," without spaces.
  static std::string GridRow(const Grid& grid, int i);
  // Applies a reply: false (and nothing changed) when it does not read as a save reply.
  static bool Apply(GameManager& gm, const std::string& reply, const std::string& nextTarget);
  // Applies the reply to a kept result sent later: only what still belongs to the player.
  static bool ApplyLater(GameManager& gm, const Form& sent, const std::string& reply);
  // Makes the outbox use the replies to results it sends.
  static void HandleReplies(Outbox& box);
};

}  // namespace brontix
