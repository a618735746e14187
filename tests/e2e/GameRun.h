#pragma once
// Runs the brontix program to its end, its output gathered in a file.
#include <string>
#include <vector>

namespace brontix::test {

struct GameResult {
  int exitCode = -1;   // 128 + signal when it was killed
  std::string output;  // standard output and standard error, interleaved
};

// Runs the game with these arguments in folder `dir`, with HOME and the configuration folder
// pointing there too, so a run never touches the user's own files.
GameResult RunGame(const std::vector<std::string>& args, const std::string& dir);

}  // namespace brontix::test
