#pragma once
// Runs the brontix program to its end, its output gathered in a file.
#include <string>
#include <vector>

#include "tests/server/Api.h"

namespace brontix::test {

struct GameResult {
  int exitCode = -1;   // 128 + signal when it was killed
  std::string output;  // standard output and standard error, interleaved
};

// Runs the game with these arguments in folder `dir`, with HOME and the configuration folder
// pointing there too, so a run never touches the user's own files.
GameResult RunGame(const std::vector<std::string>& args, const std::string& dir);

// The same, started and left running; FinishGame waits for its end and reads its output.
// `configHome` replaces the configuration folder when given.
int StartGame(const std::vector<std::string>& args, const std::string& dir, const std::string& configHome = "");
GameResult FinishGame(int pid, const std::string& dir);
// What the running game has written so far.
std::string GameOutput(const std::string& dir);

// Sam, made through the server as a child in New Zealand (so no school question) on a device
// id of this process's own whose first block is `prefix` (8 hex digits).
struct MadePlayer {
  std::string device;
  std::string id;  // the secret code; empty when the server refused
};
MadePlayer MakeSam(const Api& api, const std::string& prefix);

}  // namespace brontix::test
