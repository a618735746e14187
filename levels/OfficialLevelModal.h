#pragma once
// The dialog of an official level ("OfficialLevelModal"): its details and Play; no likes,
// play count, date or top score.
#include "core/Records.h"
#include "platform/Behaviour.h"

namespace brontix {

class OfficialLevelModal : public Behaviour {
 public:
  void Start() override;
  void Cancel();
  void Play();

  Level* A = nullptr;  // GameManager's CurrentLevel
};

}  // namespace brontix
