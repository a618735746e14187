#pragma once
// The dialog of a shared level ("LevelModal"): its details, its top scorer and the heart.
// A like is kept locally while the dialog is open; the server hears of it once, at closing,
// and only when the like state differs from the one the dialog opened with.
#include <string>

#include "core/Records.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class LevelModal : public Behaviour {
 public:
  void Start() override;

  void Like();
  void Cancel();
  void Play();
  void ColorHeart(const std::string& liked);
  void RefreshContainer();

  // The level shown: GameManager's CurrentLevel itself.
  Level* A = nullptr;
  bool PreviousLikeState = false;
  bool CurrentLikeState = false;

  // Design values.
  Color LikedColor{1, 0, 0, 1};
  Color UnlikedColor{0.5f, 0.5f, 0.5f, 1};

 private:
  Routine RefreshLike();
  Routine LikeThis();
  Routine UnloadCode(bool shouldPlay);
  // Gives the shared list's copies of this level the dialog's likes, so its rows see them.
  void ShareLikes() const;
  void SetButtons(bool pressable);

  // Set by the first close: "/like" flips the like on the server, so one change must never
  // be sent twice, and a heart tap after it was sent would go unheard.
  bool closing_ = false;
};

}  // namespace brontix
