#pragma once
// A player's access settings, for the whole game and the tables check alike: chosen in the
// settings dialog's Access page or set by the child's teacher, and kept on this device for
// each player in the kept text "access-arrangements".
#include <optional>
#include <string>
#include <vector>

namespace brontix {

class KeptStore;

enum class AccessFont { Andika, OpenDyslexic };

struct AccessArrangements {
  bool audio = false;         // questions and results read aloud
  bool timeAlert = false;     // the check: a soft tick 2 s before the time is up
  bool nextButton = false;    // the check: "Next" instead of the 3 s pause
  bool largeText = false;     // every text larger, the question and keypad most of all
  bool keyboardOnly = false;  // the on-screen keypad hidden
  bool calmMotion = false;    // nothing shatters, spins, fades, flies or shakes; no countdown in the check
  bool highContrast = false;  // a palette with at least 7:1 for every text, outlined buttons
  bool switchPlay = false;    // one key or tap moves the focus on every scanSeconds, a second press chooses
  AccessFont font = AccessFont::Andika;
  int scanSeconds = 2;        // 1, 2 or 3
  int timePercent = 100;      // the per-question time in levels: 100, 150 or 200
  // Calm motion follows what the desktop or browser asks, now and while the game runs: the
  // player has not chosen it (a choice of theirs or their teacher's ends it).
  bool calmFromDesktop = false;
  friend bool operator==(const AccessArrangements&, const AccessArrangements&) = default;

  static constexpr const char* kFile = "access-arrangements";
  static constexpr int kScanChoices[] = {1, 2, 3};
  static constexpr int kTimeChoices[] = {100, 150, 200};

  // The arrangements a tables check is taken with, by the names the server keeps them under, in
  // its order: audio, timealert, nextbutton, largetext (large text in high contrast),
  // keyboardonly, calmmotion (no countdown), opendyslexic.
  std::vector<std::string> CheckNames() const;

  float TimeFactor() const { return static_cast<float>(timePercent) / 100.0f; }
  const char* FontName() const { return font == AccessFont::OpenDyslexic ? "OpenDyslexic" : "Andika"; }

  // A player's kept choices; nothing when none were kept for this player.
  static std::optional<AccessArrangements> Find(const KeptStore& store, const std::string& player);
  static AccessArrangements Load(const KeptStore& store, const std::string& player);
  // Keeps a player's choices beside the others'; false when the store refuses.
  static bool Save(KeptStore& store, const std::string& player, const AccessArrangements& a);
  // The same in a config folder (all off, or false, without one).
  static AccessArrangements Load(const std::string& configDir, const std::string& player);
  static bool Save(const std::string& configDir, const std::string& player, const AccessArrangements& a);

  // "010010": one character a choice in field order, trailing defaults past the sixth left out, so files from
  // before the later choices read as they were written (a line from before calmFromDesktop: chosen).
  std::string Encode() const;
  static AccessArrangements Decode(const std::string& flags);
};

}  // namespace brontix
