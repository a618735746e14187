// The voice of the language shown, and English with a log line where that language's clip
// was not made: a fixture folder of each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "frontend/VoiceFiles.h"
#include "platform/Log.h"

namespace brontix {
namespace {

namespace fs = std::filesystem;

TEST(VoiceFiles, TheLanguagesClipElseEnglishWithALogLine) {
  const fs::path dir = fs::temp_directory_path() / ("brontix-voices-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path assets = dir / "assets", built = dir / "build";
  for (const fs::path& f : {assets / "voice/times.ogg", assets / "voice/number7.ogg", assets / "voice/cy/times.ogg",
                            built / "voice/ur/number7.ogg", assets / "sounds/right.wav"}) {
    fs::create_directories(f.parent_path());
    std::ofstream(f) << "clip";
  }
  Log log;
  VoiceFiles files(assets.string(), {built.string()}, &log);
  struct Case {
    const char *language, *clip, *file;
    bool told;
  } cases[] = {
      {"en", "voice/times", "assets/voice/times.ogg", false},
      {"cy", "voice/times", "assets/voice/cy/times.ogg", false},
      {"cy", "voice/number7", "assets/voice/number7.ogg", true},  // made in English only
      {"ur", "voice/number7", "build/voice/ur/number7.ogg", false},  // made by the build
      {"ur", "voice/times", "assets/voice/times.ogg", true},
      {"cy", "sounds/right", "assets/sounds/right.wav", false},  // not a voice: the same in every language
      {"cy", "voice/../../secret", "", false},
      {"../cy", "voice/times", "assets/voice/times.ogg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.clip);
    const size_t before = log.lines().size();
    files.SetLanguage(c.language);
    const std::string found = files.Find(c.clip);
    EXPECT_EQ(found, *c.file ? (dir / c.file).string() : "");
    const bool told = log.lines().size() > before;
    EXPECT_EQ(told, c.told);
    if (told) {
      EXPECT_NE(log.lines().back().find(c.language), std::string::npos) << log.lines().back();
      EXPECT_NE(log.lines().back().find("English"), std::string::npos) << log.lines().back();
    }
  }
  // Said once a clip, not each time it plays.
  files.SetLanguage("cy");
  const size_t said = log.lines().size();
  files.Find("voice/number7");
  EXPECT_EQ(log.lines().size(), said);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brontix
