#pragma once
// Where a voice clip is read from in the language shown: the clip made for that language
// (voice/<code>/<clip>, in the assets or beside the build), else the English one with a log
// line saying which clip the language lacks, so no clip goes silent without a reason.
#include <set>
#include <string>
#include <vector>

namespace brontix {

class Log;

class VoiceFiles {
 public:
  // roots: the folders that hold voice/<code>/ folders, in order (the assets first).
  VoiceFiles(std::string assetRoot, std::vector<std::string> languageRoots, Log* log);

  void SetLanguage(const std::string& code) { language_ = code; }
  const std::string& language() const { return language_; }
  // The file to read for a clip name ("voice/number7", "sounds/right"), without checking the
  // English one exists; "" for a name that reaches outside the roots.
  std::string Find(const std::string& name);

 private:
  std::string assetRoot_;
  std::vector<std::string> languageRoots_;
  Log* log_;
  std::string language_ = "en";
  std::set<std::string> told_;  // language/clip pairs already logged
};

}  // namespace brontix
