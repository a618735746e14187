#pragma once
// Which language the game starts in: the one asked for (--language, BRONTIX_LANGUAGE), else the
// one chosen on this device before, else the system's (the desktop's LANGUAGE/LANG, the
// browser's languages) when there is a catalogue for it, else English.
#include <string>
#include <vector>

namespace brontix {

class KeptStore;
class Languages;

class LanguageChoice {
 public:
  static constexpr const char* kKeptName = "language";  // the device's choice, in the game's store

  // "cy_GB.UTF-8", "cy-GB", "pt_BR@euro" -> "cy", "cy", "pt_BR"... as catalogue codes are named:
  // the language, and its region only where a catalogue for that region exists.
  static std::string Code(const std::string& systemName, const Languages& available);
  // The desktop's wish, most wanted first: LANGUAGE (a ":" list), then LC_ALL, LC_MESSAGES, LANG.
  static std::vector<std::string> FromEnvironment(const char* language, const char* lcAll, const char* lcMessages,
                                                  const char* lang);
  // The language to use; asked is the override ("" for none) and must have a catalogue
  // (checked by Check before).
  static std::string Choose(const std::string& asked, const KeptStore* kept, const std::vector<std::string>& wished,
                            const Languages& available);
  // Empty when code can be used, else a message saying which codes can.
  static std::string Check(const std::string& code, const Languages& available);
  // Keeps the child's choice for the next start on this device.
  static void Keep(KeptStore& kept, const std::string& code);
};

}  // namespace brontix
