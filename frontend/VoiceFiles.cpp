/*
 * Turns a clip name without extension into the path of a .wav or .ogg that exists, or "". A voice
 * clip in a language other than English is looked for under each root first; whatever is not found
 * there falls back to the plain name under the assets.
 */
#include "frontend/VoiceFiles.h"

#include <filesystem>

#include "platform/Log.h"

namespace brontix {

namespace {
constexpr std::string_view kVoice = "voice/";

bool Exists(const std::string& stem, std::string* found) {
  std::error_code ec;
  for (const char* ext : {".wav", ".ogg"})
    if (std::filesystem::exists(stem + ext, ec)) {
      *found = stem + ext;
      return true;
    }
  return false;
}
}  // namespace

VoiceFiles::VoiceFiles(std::string assetRoot, std::vector<std::string> languageRoots, Log* log)
    : assetRoot_(std::move(assetRoot)), languageRoots_(std::move(languageRoots)), log_(log) {
  languageRoots_.insert(languageRoots_.begin(), assetRoot_);
}

std::string VoiceFiles::Find(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return "";
  std::string found;
  const bool voice = name.compare(0, kVoice.size(), kVoice) == 0;
  const bool code = !language_.empty() && language_.find_first_of("/.") == std::string::npos;
  if (voice && code && language_ != "en") {
    const std::string rest = name.substr(kVoice.size());
    // With language "de", "voice/number7" is tried as voice/de/number7.wav and then .ogg, root by
    // root, so an earlier root wins.
    for (const std::string& root : languageRoots_)
      if (Exists(root + "/voice/" + language_ + "/" + rest, &found)) return found;
    // insert reports true only for a new pair, so repeated plays log once.
    if (log_ && told_.insert(language_ + "/" + rest).second)
      log_->Write("Voice clip " + rest + " is not made in " + language_ + ": English is played instead");
  }
  if (Exists(assetRoot_ + "/" + name, &found)) return found;
  return "";
}

}  // namespace brontix
