#pragma once
// The help a child may have in the tables check, chosen in the settings dialog and kept on
// this device for each player, in "<config folder>/access-arrangements".
#include <string>

namespace brontix {

struct AccessArrangements {
  bool audio = false;         // each question read aloud
  bool timeAlert = false;     // a soft tick 2 s before the time is up
  bool nextButton = false;    // "Next" instead of the 3 s pause
  bool largeText = false;     // larger text, high contrast
  bool keyboardOnly = false;  // the on-screen keypad hidden
  bool calmMotion = false;    // nothing on screen moves to hurry the child: no countdown
  friend bool operator==(const AccessArrangements&, const AccessArrangements&) = default;

  static constexpr const char* kFile = "access-arrangements";

  // A player's choices; all off when none were kept (or there is no folder).
  static AccessArrangements Load(const std::string& configDir, const std::string& player);
  // Keeps a player's choices beside the others'; false when the file cannot be written.
  static bool Save(const std::string& configDir, const std::string& player, const AccessArrangements& a);

  // "010010": the choices in field order (files from before calm motion have five).
  std::string Encode() const;
  static AccessArrangements Decode(const std::string& flags);
};

}  // namespace brontix
