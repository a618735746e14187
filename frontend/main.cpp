// brontix: the times-tables game. See `brontix --help` and the README for the flags and the
// script commands.
#include <iostream>
#include <string>
#include <vector>

#include "BrontixVersion.h"
#include "frontend/GameApp.h"
#include "frontend/LaunchOptions.h"
#include "ui/BrontixGame.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "brontix " << BRONTIX_VERSION << "\n";
    return 0;
  }
  std::string why;
  auto options = brontix::LaunchOptions::Parse(args, &why);
  if (!options) {
    std::cerr << "brontix: " << why << " (brontix --help lists the options)\n";
    return 2;
  }
  brontix::BrontixGame game;
  brontix::GameApp app(std::move(*options), game);
  return app.Run();
}
