#pragma once
// The top-score box of a player's level, on "TopScoreBox": who holds the best score and with
// how much while the player trails; "YOU ARE LEADING WITH" and the player's score once level
// or ahead, with a voice-over the first time. Removed at once on an official level.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class SoundSource;

class TopScoreBox : public Behaviour {
 public:
  static constexpr int kPieceLength = 11;
  static constexpr double kScoreSeconds = 4;
  static constexpr double kLineSeconds = 1;

  Ref<SoundSource> VoiceOver;  // wired by the scene's builder

  std::vector<std::string> Phrases;
  std::vector<std::string> WinningPhrases;
  std::string Score;
  bool hasNotPlayedVoiceover = true;
  RoutineHandle Running;

  void Start() override;

  // Cuts value into consecutive pieces of at most length characters; empty gives none.
  static std::vector<std::string> Chop(const std::string& value, int length);
  // Starts the cycle over at its score step (every score change on a player's level).
  void Recycle();
  void PlayVoiceOver();
  Routine Cycle();

 private:
  bool Leading() const;
  void Show(const std::string& text);
  bool ready_ = false;
};

}  // namespace brontix
