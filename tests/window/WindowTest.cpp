// The game in a real window on an X server (xvfb-run), started from a folder of its own, read
// back through the window's own pixels: the art is there, and the window answers the mouse.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "core/GameManager.h"
#include "interface/Animations.h"
#include "interface/CanvasView.h"
#include "interface/Layout.h"
#include "interface/ShownTree.h"
#include "interface/UiState.h"
#include "platform/Image.h"
#include "tests/harness/EndWithParent.h"
#include "tests/harness/Harness.h"
#include "profiles/DinoChooser.h"
#include "tests/server/ServerProcess.h"
#include "tests/window/XWindow.h"
#include "ui/GameScenes.h"

namespace brontix {
namespace {

using test::XWindow;
constexpr int kW = 1280, kH = 720;

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where an object of a scene lands in a kW x kH window, from the game's own layout.
Box PixelsOf(Harness& h, const std::string& name) {
  Animations anims;
  Object* o = h.Find(name);
  EXPECT_NE(o, nullptr) << name;
  if (!o) return {};
  Rect r = Layout::RectOf(h.engine, *o);
  for (const ShownItem& item : ShownTree::Build(h.engine, anims, h.engine.clock().realTime()))
    if (item.object == o) r = item.rect;
  PixelRect p = CanvasView::Fit(kW, kH, UiState::CanvasOf(h.engine)).ToPixels(r);
  return {static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.w), static_cast<int>(p.h)};
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > tolerance)
      return false;
  return true;
}

uint32_t Rgb(float r, float g, float b) {
  auto c = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

// The share of a box's pixels that pass a test.
double Share(const XWindow::Pixels& p, Box b, const std::function<bool(uint32_t)>& test) {
  long hits = 0, all = 0;
  for (int y = std::max(0, b.y); y < std::min(p.h, b.y + b.h); ++y)
    for (int x = std::max(0, b.x); x < std::min(p.w, b.x + b.w); ++x, ++all) hits += test(p.At(x, y));
  return all ? static_cast<double>(hits) / all : 0;
}

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SDL_Init(0); }

  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    ASSERT_TRUE(x_.ok()) << "no X server at " << std::getenv("DISPLAY");
    char tmpl[] = "/tmp/brontix-window-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    RegisterGameScenes(h_.engine);
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Starts the game in its own folder (never the source tree) with a script.
  void Start(const std::string& script, std::vector<std::string> extra = {}, std::vector<std::string> moreEnv = {}) {
    std::ofstream(dir_ + "/run.script") << script;
    // BRONTIX_GAME: another copy of the game, such as one unpacked from its package.
    const char* game = std::getenv("BRONTIX_GAME");
    std::vector<std::string> args = {game && *game ? game : BRONTIX_GAME_BIN, "--seed", "3",
                                     "--window", std::to_string(kW) + "x" + std::to_string(kH),
                                     "--script", dir_ + "/run.script"};
    // Without a server of its own the game plays offline.
    if (std::find(extra.begin(), extra.end(), "--server") == extra.end())
      args.insert(args.end(), {"--offline", "--device-id", "window-test"});
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + dir_, "XDG_CONFIG_HOME=" + dir_ + "/config",
                                    "SDL_AUDIODRIVER=dummy", "BRONTIX_LOG=1", std::string("DISPLAY=") + std::getenv("DISPLAY")};
    if (const char* auth = std::getenv("XAUTHORITY")) env.push_back(std::string("XAUTHORITY=") + auth);
    env.insert(env.end(), moreEnv.begin(), moreEnv.end());
    const pid_t parent = getpid();
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      EndWithParent(parent);
      std::vector<char*> a, e;
      for (auto& s : args) a.push_back(s.data());
      for (auto& s : env) e.push_back(s.data());
      a.push_back(nullptr);
      e.push_back(nullptr);
      int fd = open((dir_ + "/output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || chdir(dir_.c_str()) != 0) _exit(126);
      dup2(fd, 1);
      dup2(fd, 2);
      execve(a[0], a.data(), e.data());
      _exit(127);
    }
  }

  std::string Output() const {
    std::ifstream in(dir_ + "/output.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Grabs the window again and again until the test holds (or a minute goes by, or the game
  // ends); the last grab is kept for the assertions that follow.
  bool Until(const std::function<bool(const XWindow::Pixels&)>& test) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        return false;
      }
      if (!window_) window_ = x_.Find("Brontix");
      if (window_) {
        if (auto p = x_.Grab(window_)) {
          last_ = std::move(*p);
          if (last_.w == kW && last_.h == kH && test(last_)) return true;
        } else {
          // The window went: a GL renderer replaces the window it was given by one of its own.
          window_ = 0;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  int Finish() {
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void Click(Box b) { x_.Click(window_, b.x + b.w / 2, b.y + b.h / 2); }

  XWindow x_;
  Harness h_;
  std::string dir_;
  pid_t pid_ = 0;
  unsigned long window_ = 0;
  XWindow::Pixels last_;
};

class EveryRenderer : public WindowTest, public ::testing::WithParamInterface<const char*> {};

// The renderer picked here (software, without a GPU) and the GL one with its kept frame.
INSTANTIATE_TEST_SUITE_P(Window, EveryRenderer, ::testing::Values("", "opengl"));

TEST_P(EveryRenderer, TheSplashShowsItsLogoAndOfflinePracticeItsKeypad) {
  std::vector<std::string> env;
  if (*GetParam()) env.push_back(std::string("SDL_RENDER_DRIVER=") + GetParam());
  Start(
      "until-scene SplashScreen 60\n"
      "until-scene ProfileSelect 120\n"  // the test taps the splash
      "until-shown OfflineButton 60\n"
      "press OfflineButton\n"
      "until-scene Offline 60\n"
      "until-scene SplashScreen 120\n",  // the test taps EXIT
      {}, env);

  // The logo's own colours: its sunny inner ellipse and its dark ink.
  h_.Load("SplashScreen");
  Box logo = PixelsOf(h_, "SplashLogo");
  const uint32_t sun = 0xFFE88F, ink = 0x2B2D42;
  auto logoShown = [&](const XWindow::Pixels& p) {
    return Share(p, logo, [&](uint32_t c) { return Near(c, sun, 6); }) > 0.15 &&
           Share(p, logo, [&](uint32_t c) { return Near(c, ink, 6); }) > 0.005;
  };
  ASSERT_TRUE(Until(logoShown)) << "the window never showed the logo; the game said:\n" << Output();
  // Around the logo the splash is its own green.
  const uint32_t green = Rgb(0.55f, 0.82f, 0.62f);
  EXPECT_TRUE(Near(last_.At(10, kH / 2), green, 2) || Near(last_.At(kW / 2, 10), green, 2));
  Click(PixelsOf(h_, "SplashScreen"));

  // The keypad as offline practice shows it, every key revealed in its tint over the key art.
  h_.device.online = false;
  h_.gm.SetLevelParams(h_.gm.OfficialLevels.levels.front());
  h_.Load("Offline");
  h_.Seconds(4);
  std::vector<std::pair<Box, Color>> keys;
  for (const char* name : {"Key1", "Key2", "Key3", "Key4", "Key5", "Key6", "Key7", "Key8", "Key9", "Key0", "KeyC"})
    keys.push_back({PixelsOf(h_, name), h_.Find(name)->Get<Image>()->color});
  auto keypadShown = [&](const XWindow::Pixels& p) {
    for (auto& [box, tint] : keys) {
      // The key's white face and its grey lip, both tinted.
      uint32_t face = Rgb(tint.r, tint.g, tint.b);
      uint32_t lip = Rgb(tint.r * 0xD3 / 255.0f, tint.g * 0xD9 / 255.0f, tint.b * 0xE3 / 255.0f);
      if (Share(p, box, [&](uint32_t c) { return Near(c, face, 4); }) < 0.4) return false;
      if (Share(p, box, [&](uint32_t c) { return Near(c, lip, 4); }) < 0.01) return false;
    }
    return true;
  };
  ASSERT_TRUE(Until(keypadShown)) << "the window never showed the keypad; the game said:\n" << Output();
  Click(PixelsOf(h_, "OfflineExit"));

  EXPECT_EQ(Finish(), 0) << Output();
  EXPECT_EQ(Output().find("Picture not found"), std::string::npos) << Output();
  if (*GetParam()) EXPECT_NE(Output().find(std::string("drawn by the ") + GetParam()), std::string::npos) << Output();
}

TEST_F(WindowTest, AMissingAssetFolderIsSaidOnScreenAndInTheLog) {
  Start("until-scene SplashScreen 60\nuntil-scene ProfileSelect 120\n", {"--assets", dir_ + "/nothing-here"});
  h_.Load("SplashScreen");
  // The note is a dark red band across the top of the screen.
  Box band{kW / 4, 15, kW / 2, 40};
  auto noteShown = [&](const XWindow::Pixels& p) {
    return Share(p, band, [](uint32_t c) {
             int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
             return r > 100 && r > 3 * g && r > 3 * b;
           }) > 0.3;
  };
  ASSERT_TRUE(Until(noteShown)) << "no note on screen; the game said:\n" << Output();
  Click(PixelsOf(h_, "SplashScreen"));
  EXPECT_EQ(Finish(), 0) << Output();
  EXPECT_NE(Output().find("Asset folder not found: " + dir_ + "/nothing-here"), std::string::npos) << Output();
}

}  // namespace
}  // namespace brontix

namespace brontix {
namespace {

// Letters typed on the name page reach the name field without a tap first.
TEST_F(WindowTest, LettersTypedOnTheNamePageReachTheName) {
  test::ServerProcess server({dir_ + "/brontix.db", {}, {}});
  ASSERT_TRUE(server.Started()) << server.FirstLine();
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  Start(
      "until-scene SplashScreen 60\n"
      "press SplashScreen\n"
      "until-shown OverlayNewButton 60\n"  // the empty list's own way on
      "press OverlayNewButton\n"
      "until-scene CreateProfile 60\n"
      "press ContinueButton\n"
      "until-shown NameText 60\n"
      "print name page\n"
      "until-shown DinoChooser 60\n"  // the test types and presses NEXT
      "expect TitleText Meet MIA" + DinoChooser::NameEnding(0) + "\n",
      {"--server", "http://" + host, "--geo-host", host, "--device-id", "0000c31c-0000-4000-8000-000000000001"});
  ASSERT_TRUE(Until([&](const XWindow::Pixels&) { return Output().find("name page") != std::string::npos; }))
      << Output();
  x_.Type(window_, "mia");
  // The letters drawn in the field in its dark ink, where the grey placeholder was.
  h_.Load("CreateProfile");
  h_.Find("DemoPanel")->SetActive(true);
  h_.Find("DinoChooser")->SetActive(false);
  const Box field = PixelsOf(h_, "NameText");
  ASSERT_TRUE(Until([&](const XWindow::Pixels& p) {
    return Share(p, field, [](uint32_t c) { return Near(c, 0x1F2433, 40); }) > 0.002;
  })) << Output();
  Click(PixelsOf(h_, "ContinueButton"));
  EXPECT_EQ(Finish(), 0) << Output();
}


// A player on a desktop that turns its animations off while the game runs: when the window
// comes back to the front, calm motion follows, and back again.
TEST_F(WindowTest, CalmMotionFollowsTheDesktopWhenTheWindowComesBack) {
  test::ServerProcess server({dir_ + "/brontix.db", {}, {}});
  ASSERT_TRUE(server.Started()) << server.FirstLine();
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  auto animations = [&](bool on) {
    std::filesystem::create_directories(dir_ + "/config/gtk-3.0");
    std::ofstream(dir_ + "/config/gtk-3.0/settings.ini") << "[Settings]\ngtk-enable-animations=" << (on ? "true" : "false")
                                                         << "\n";
  };
  auto away_and_back = [&] {
    x_.Focus(0);
    x_.Focus(window_);
  };
  animations(true);
  Start(
      "until-scene SplashScreen 60\n"
      "press SplashScreen\n"
      "until-shown OverlayNewButton 60\n"
      "press OverlayNewButton\n"
      "until-scene CreateProfile 60\n"
      "press ContinueButton\n"
      "type NameText Mia\n"
      "press ContinueButton\n"
      "press ContinueButton\n"
      "until-shown GoButton 60\n"
      "wait 0.5\n"  // a row is wired on the frame after it shows
      "press GoButton\n"
      "until-scene MainMenu 60\n"
      "press SettingsButton\n"
      "until-shown AccessButton 60\n"
      "press AccessButton\n"
      "until-shown AccessCalmMotion 60\n"
      "expect AccessCalmMotion Calm motion: OFF\n"
      "print access page shown\n"
      "until-text AccessCalmMotion 60 Calm motion: ON\n"
      "print calm now\n"
      "until-text AccessCalmMotion 60 Calm motion: OFF\n",
      {"--server", "http://" + host, "--geo-host", host, "--device-id", "0000c41c-0000-4000-8000-000000000001"});
  ASSERT_TRUE(Until([&](const XWindow::Pixels&) { return Output().find("access page shown") != std::string::npos; }))
      << Output();
  animations(false);
  away_and_back();
  ASSERT_TRUE(Until([&](const XWindow::Pixels&) { return Output().find("calm now") != std::string::npos; })) << Output();
  animations(true);
  away_and_back();
  EXPECT_EQ(Finish(), 0) << Output();
}

}  // namespace
}  // namespace brontix
