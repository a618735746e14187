#pragma once
// A headless game showing the level editor, with a fake server and a signed-in player.
#include <gtest/gtest.h>

#include <string>

#include "levels/CreateLevel.h"
#include "tests/harness/Harness.h"
#include "tests/levels/FakeHttp.h"

namespace brontix {

class SoundSource;

class EditorFixture : public ::testing::Test {
 protected:
  EditorFixture();

  // Opens the editor and lets its first frame run.
  void Open();
  // Presses an arrow and lets the page change land.
  void Turn(const std::string& arrow);
  // From the welcome page to the given page, choosing table 3 on the way.
  void GoTo(int page);
  // Types the name and description on the last page.
  void Name(const std::string& name, const std::string& description);
  FakeHttp::Request* LastAddLevel();

  CreateLevel& editor() const;
  SoundSource& voice() const;
  // The pages shown, by index.
  std::vector<int> ShownPages() const;
  bool Loaded(const std::string& scene) const { return h.engine.IsSceneLoaded(scene); }

  Harness h;
  FakeHttp& http;
};

}  // namespace brontix
