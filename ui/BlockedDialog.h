#pragma once
// The blocked players dialog ("BlockedDialog", from the settings): a row per player this player
// blocked, each with UNBLOCK; unblocked, they may follow again.
#include <string>
#include <vector>

#include "platform/Catalogue.h"
#include "core/Records.h"
#include "platform/Behaviour.h"

namespace brontix {

class BlockedDialog : public Behaviour {
 public:
  static constexpr int kRows = 5;
  static constexpr const char* kNobody = N_("You have not blocked anyone.");
  static constexpr const char* kFailed = N_("Could not reach the server. Please try again.");

  void Start() override;
  void Unblock(int row);
  void Close();

  std::vector<BlockedPlayer> Shown;

 private:
  Routine Load();
  Routine SendUnblock(BlockedPlayer who);
  void Fill();
  bool busy_ = false;
};

}  // namespace brontix
