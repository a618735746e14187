#pragma once
// Where the game's pictures, sounds and levels are, wherever the program was started from.
#include <string>
#include <vector>

namespace brontix {

class AssetLocator {
 public:
  // The folders tried, in order, when no --assets folder is given: beside the program
  // (an unpacked tree or a build), this source tree, the installed location, ./assets.
  static std::vector<std::string> Candidates(const std::string& programPath);

  // The first candidate holding the official levels; empty when none does.
  static std::string Find(const std::string& programPath);

  // The running program's own path ("" when the system cannot say).
  static std::string ProgramPath();
};

}  // namespace brontix
