// The game as launched from a terminal when things around it go wrong: a stop signal, a bad
// settings file, a config folder that cannot be written. No server is needed for these.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "core/StoredDevice.h"
#include "tests/e2e/GameRun.h"
#include "tests/server/ServerProcess.h"

namespace brontix::test {
namespace {

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Polls for a condition; the generous limit only keeps a broken build from hanging the suite.
bool Eventually(const std::function<bool()>& condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A script that leaves a picture to show it is running, then would go on for days of frames.
std::string LongScript(const TempDir& dir) {
  const std::string file = dir.File("long.script");
  WriteFile(file, "until-scene SplashScreen 20\nscreenshot " + dir.File("running.png") + "\nframes 999999999\n");
  return file;
}

TEST(Launch, AStopSignalEndsTheGameAtTheNextFrame) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    TempDir dir;
    const int pid = StartGame({"--headless", "--script", LongScript(dir)}, dir.File(""));
    const bool running = Eventually([&] { return std::filesystem::exists(dir.File("running.png")); });
    ::kill(pid, sig);
    if (!running) ::kill(pid, SIGKILL);
    ASSERT_TRUE(running) << GameOutput(dir.File(""));
    int status = 0;
    const bool ended = Eventually([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) ::kill(pid, SIGKILL), ::waitpid(pid, &status, 0);
    ASSERT_TRUE(ended) << "still running";
    EXPECT_TRUE(WIFEXITED(status)) << "killed by the signal rather than stopping: " << status;
  }
}

// A bad line is reported, without its raw bytes, and skipped: the flags and the rest apply.
TEST(Launch, ABadSettingsLineIsReportedAndTheGameStillStarts) {
  TempDir dir;
  WriteFile(dir.File("config/brontix/settings.ini"),
            "this is not a setting\ngeo-host = \x1b[2J\x07bad\nrequest-timeout = 5\n");
  const std::string script = dir.File("short.script");
  WriteFile(script, "until-scene SplashScreen 20\n");
  GameResult r = RunGame({"--headless", "--server", "http://127.0.0.1:9", "--script", script}, dir.File(""));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("settings.ini:1: expected name = value (line skipped)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("settings.ini:2:"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.output.find('\x07'), std::string::npos);
}

// A config folder that cannot be made (its parent is a file, which stops root too) means a
// new device every launch: the child is told once, with the way back.
TEST(Launch, AConfigFolderThatCannotBeWrittenIsSaidOnScreen) {
  TempDir dir;
  WriteFile(dir.File("not-a-folder"), "x");
  const std::string script = dir.File("toast.script");
  WriteFile(script, std::string("until-shown ToastText 20\nexpect ToastText ") + StoredDevice::kNotKeptToast + "\n");
  const int pid = StartGame({"--headless", "--script", script}, dir.File(""), dir.File("not-a-folder"));
  GameResult r = FinishGame(pid, dir.File(""));
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
}  // namespace brontix::test
