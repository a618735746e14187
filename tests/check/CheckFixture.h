#pragma once
// The tables check screen under test: a signed-in player with a config folder of its own, a
// fake server that answers when the test says, and helpers that step through the practice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/AccessArrangements.h"
#include "play/PlayScenes.h"
#include "play/TablesCheck.h"
#include "tests/harness/FakeHttp.h"
#include "tests/harness/Harness.h"

namespace brontix {

// A folder of its own, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string t = (std::filesystem::temp_directory_path() / "brontix-check-XXXXXX").string();
    path = mkdtemp(t.data()) ? t : std::string();
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

class CheckFixture : public ::testing::Test {
 protected:
  static constexpr const char* kPlayer = "CODE1234";
  ScratchDir dir;
  Harness h;
  FakeHttp& http = FakeHttp::Install(h.engine);

  CheckFixture() {
    RegisterPlayScenes(h.engine);
    h.StubScene("MainMenu");
    h.gm.UserID = kPlayer;
    h.gm.ConfigDir = dir.path;
  }

  // Opens the check with these arrangements and waits for the first practice question.
  void Open(const AccessArrangements& access = {}) {
    ASSERT_TRUE(AccessArrangements::Save(dir.path, kPlayer, access) || access == AccessArrangements{});
    h.Load("TablesCheck");
    ASSERT_TRUE(h.Until([&] { return check().phase == TablesCheck::Phase::Asking; }, 200));
  }
  TablesCheck& check() { return *h.engine.FindComponent<TablesCheck>(); }

  void Type(const std::string& digits) {
    for (char d : digits) {
      ASSERT_TRUE(h.Press(std::string("Key") + d)) << d;
      h.Frames(1);
    }
  }
  void PressGo() {
    ASSERT_TRUE(h.Press("KeyBlank"));
    h.Frames(1);
  }
  void WaitForQuestion() {
    ASSERT_TRUE(h.Until([&] { return check().phase == TablesCheck::Phase::Asking; }, 1000));
  }
  // The three practice questions answered at once, then START and the first question's pause.
  void PassPractice() {
    for (int i = 0; i < 3; ++i) {
      WaitForQuestion();
      Type("1");
      PressGo();
    }
    ASSERT_EQ(check().phase, TablesCheck::Phase::Ready);
    ASSERT_TRUE(h.Press("StartButton"));
    h.Frames(1);
    WaitForQuestion();
  }
  std::string Right() { return std::to_string(check().Current().Product()); }
};

}  // namespace brontix
