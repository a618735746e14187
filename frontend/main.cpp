// brontix: the times-tables game. See `brontix --help` and the README for the flags and the
// script commands.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "BrontixVersion.h"
#include "core/LanguageChoice.h"
#include "frontend/AssetLocator.h"
#include "frontend/GameApp.h"
#include "frontend/GettextLanguages.h"
#include "frontend/IcuCountryNames.h"
#include "frontend/LaunchOptions.h"
#include "ui/BrontixGame.h"

// Answers a lone --version at once, otherwise parses the arguments, gives the game its languages
// and country names, and hands both options and game to the app, whose Run result becomes the exit
// code. Arguments that don't parse end the program with 2 and the reason on stderr, before any
// game exists.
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
  const std::string locale =
      brontix::GettextLanguages::Find(brontix::GettextLanguages::Candidates(brontix::AssetLocator::ProgramPath()));
  // English stands in when no locale directory is found, so the game is handed a real object
  // either way.
  std::shared_ptr<const brontix::Languages> languages = std::make_shared<brontix::EnglishOnly>();
  if (!locale.empty()) languages = std::make_shared<brontix::GettextLanguages>(locale);
  // getenv gives null for an unset variable, so null pointers arrive here in ordinary runs.
  game.SetLanguages(languages, brontix::LanguageChoice::FromEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                                                        std::getenv("LC_MESSAGES"), std::getenv("LANG")));
  game.SetCountryNames(std::make_shared<brontix::IcuCountryNames>());
  brontix::GameApp app(std::move(*options), game);
  return app.Run();
}
