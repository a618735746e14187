#pragma once
// A headless game with the level screens, a fake server and a signed-in player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/Image.h"
#include "tests/harness/Harness.h"
#include "tests/harness/FakeHttp.h"

namespace brontix {

class LevelsFixture : public ::testing::Test {
 protected:
  static constexpr const char* kMe = "REXCODE1";      // the secret code, sent when acting
  static constexpr const char* kMePublic = "REXPUBLC";  // how likes lists name the player

  LevelsFixture();

  // A shared level "<prefix><i>" by "MAKER<i>" with the given likes.
  static Level Shared(const std::string& name, std::vector<std::string> likes = {});
  // The "/levels" reply text holding these levels.
  static std::string Page(const std::vector<Level>& levels);
  // n levels named "<prefix>0" .. "<prefix>n-1".
  static std::vector<Level> Named(const std::string& prefix, int n);

  // Opens the browser and lets the official list settle.
  void OpenBrowser();
  // Presses a tab (or show-more) and steps until its "/levels" request has gone out.
  FakeHttp::Request* PressTab(const std::string& tab);
  FakeHttp::Request* PressShowMore() { return PressTab("ShowMore"); }
  // Texts of "LevelName" of the rows shown, top to bottom.
  std::vector<std::string> RowNames() const;
  bool Loaded(const std::string& scene) const { return h.engine.IsSceneLoaded(scene); }
  Color Tint(const std::string& name) const;

  Harness h;
  FakeHttp& http;
};

}  // namespace brontix
