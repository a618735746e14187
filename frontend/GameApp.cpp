#include "frontend/GameApp.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "frontend/AssetLocator.h"
#include "frontend/AudioPlayer.h"
#include "frontend/OffscreenCanvas.h"
#include "frontend/SwitchableDevice.h"
#include "frontend/SwitchableHttp.h"
#include "frontend/WindowCanvas.h"
#include "interface/GameDefinition.h"
#include "interface/ScriptRunner.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/http/CurlHttpClient.h"

namespace brontix {

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Set by SIGTERM or SIGINT and read once a frame: the one thing a signal handler may touch.
volatile std::sig_atomic_t stopSignalled = 0;
void OnStopSignal(int) { stopSignalled = 1; }

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}
constexpr int kMaxStepsPerDraw = 4;  // after a stall the game slows down rather than racing
// Once half a second has passed without anything new drawn, the window is drawn (and the draw
// list built) every few steps only, and the steps between wake no one; the game still steps
// every 1/60 s of its time, and any input wakes it at once and brings back a drawing every step.
constexpr int kQuietSteps = 30, kQuietEvery = 3;

// Names the loaded scenes as one string, such as "Menu+Help" for two, and empty when none is
// loaded. AfterStep compares these keys to notice a scene change.
std::string SceneKey(const Engine& e) {
  std::string key;
  for (auto& s : e.LoadedScenes()) key += (key.empty() ? "" : "+") + s;
  return key;
}

}  // namespace

GameApp::GameApp(LaunchOptions options, GameDefinition& game)
    : options_(std::move(options)), game_(game), presenter_(engine_) {}

// Sound and canvases are released by hand because members are otherwise destroyed after this body,
// when the window and the SDL libraries would already be gone.
GameApp::~GameApp() {
  audio_.reset();
  offscreen_.reset();
  canvas_.reset();
  if (window_) SDL_DestroyWindow(window_);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

// A folder given by flag is taken as it stands, without a look at the disk; Boot checks it later
// through HoldsAssets. Otherwise the located folder is used, or "assets" under the working
// directory if none is found.
std::string GameApp::AssetRoot(const std::string& flag) {
  if (!flag.empty()) return flag;
  const std::string found = AssetLocator::Find(AssetLocator::ProgramPath());
  return found.empty() ? "assets" : found;
}

// The error_code form makes an unreadable or absent path count as false instead of throwing. An
// empty root means the working directory.
bool GameApp::HoldsAssets(const std::string& root) {
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(root.empty() ? "." : root) / "art", ec);
}

// The counter's starting point is arbitrary, so only differences between two readings mean
// anything.
double GameApp::RealSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// On success both window_ and canvas_ are set, and on failure both are null. Other methods rely on
// that when they test window_ alone and then use the canvas. Run treats false as a reason to go on
// without a window, not as an error.
bool GameApp::OpenWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine_.log().Write(std::string("No display, drawing off-screen: ") + SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Brontix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.windowWidth, options_.windowHeight, flags);
  if (window_) canvas_ = WindowCanvas::Open(window_, assetRoot_, &engine_.log());
  if (!canvas_) {
    engine_.log().Write(std::string("No window, drawing off-screen: ") + SDL_GetError());
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  return true;
}

void GameApp::ShowAssetsMissing() {
  std::string why = "Asset folder not found: " + (assetRoot_.empty() ? std::string(".") : assetRoot_);
  engine_.log().Write(why + " (no pictures or sounds; start brontix with --assets FOLDER)");
  std::cerr << "brontix: " << why << "; start it with --assets FOLDER\n";
  // On top of every screen for the whole run, over whatever can still be drawn.
  Object* note = engine_.Create("AssetsMissing");
  note->rect.Place(0.5f, 1, 0, -20, 2600, 260);
  // The banner is no raycast target, so it does not take taps meant for the controls beneath it.
  note->Add<Image>("", Color{0.55f, 0.07f, 0.07f, 0.92f})->raycastTarget = false;
  Object* text = engine_.Create("AssetsMissingText", note);
  text->rect.Stretch(30, 10, 30, 10);
  auto* l = text->Add<Label>("The game's pictures are missing: no asset folder at " +
                                 (assetRoot_.empty() ? std::string(".") : assetRoot_) +
                                 ". Start Brontix with --assets FOLDER.",
                             64, Color{1, 1, 1, 1});
  l->bold = true;
  engine_.KeepAcrossLoads(note);
}

void GameApp::Boot() {
  engine_.assetRoot = assetRoot_;
  uint32_t seed = options_.seed ? *options_.seed : static_cast<uint32_t>(std::time(nullptr));
  engine_.SetRandom(std::make_unique<SeededRandom>(seed));
  std::unique_ptr<Device> inner;
  if (options_.deviceId) {
    inner = std::make_unique<FixedDevice>(*options_.deviceId);
  } else {
    inner = game_.MakeDevice(engine_.log());
  }
  auto device = std::make_unique<SwitchableDevice>(std::move(inner));
  device->online = !options_.offline;
  device_ = device.get();
  const GameDefinition::Network net = game_.NetworkSettings();
  CurlHttpClient::Options http;
  http.caFile = net.caFile;
  http.totalTimeoutMs = static_cast<long>(net.requestTimeoutSeconds * 1000);
  auto client = std::make_unique<SwitchableHttp>(std::make_unique<CurlHttpClient>(http), *device_);
  http_ = client.get();
  engine_.SetHttp(std::move(client));
  engine_.SetDevice(std::move(device));

  game_.AddActions(presenter_.actions());
  presenter_.SetRefresh([this] {
    if (!window_) return;
    skipped_ = 0;
    quiet_ = Draw() ? 0 : quiet_;
  });
  presenter_.SetLook([this] { return game_.Look(engine_); });
  game_.Start(engine_);
  if (!HoldsAssets(assetRoot_)) ShowAssetsMissing();
  AfterStep();
}

std::vector<std::string> GameApp::TakeHeard() { return audio_ ? audio_->TakeHeard() : std::vector<std::string>{}; }

// Does nothing before Boot has made the device.
void GameApp::SetNetwork(bool on) {
  if (device_) device_->online = on;
}

// Takes one screenshot each time the set of loaded scenes changes, provided a folder was given.
void GameApp::AfterStep() {
  if (audio_) audio_->Update(engine_);
  if (options_.screenshotDir.empty()) return;
  std::string key = SceneKey(engine_);
  if (key == lastScenes_) return;
  // Stored even when empty, so a scene that returns after a moment with none loaded is
  // photographed again.
  lastScenes_ = key;
  if (key.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(options_.screenshotDir, ec);
  char number[16];
  // Counted up before printing, so the first file is like 001-Menu.png and names sort in the order
  // taken.
  std::snprintf(number, sizeof number, "%03d", ++sceneShots_);
  std::string file = options_.screenshotDir + "/" + number + "-" + key + ".png";
  std::string why;
  if (!Screenshot(file, &why)) std::cerr << "brontix: " << why << "\n";
}

// Draws the current state to an off-screen canvas, so it works with or without a window. The
// canvas is made on first use at the launch size and kept, so resizing the window does not alter
// later pictures. The error pointer may be null.
bool GameApp::Screenshot(const std::string& file, std::string* error) {
  if (!offscreen_) {
    offscreen_ = std::make_unique<OffscreenCanvas>(options_.windowWidth, options_.windowHeight,
                                                   assetRoot_, &engine_.log());
  }
  if (!offscreen_->ok()) {
    if (error) *error = "no off-screen canvas: " + std::string(SDL_GetError());
    return false;
  }
  offscreen_->Draw(presenter_.Snapshot(offscreen_->sizes(), engine_.clock().realTime()));
  return offscreen_->SavePng(file, error);
}

bool GameApp::Draw() {
  if (!canvas_) return false;
  // Built every frame, drawn only when it shows something new; taps hit what is on screen.
  const bool drew = canvas_->Draw(presenter_.Frame(canvas_->sizes(), engine_.clock().realTime()));
  if (canvas_->noFont() && !noFontSaid_) {
    // No text can be drawn, so the window's title carries the news.
    noFontSaid_ = true;
    const char* why = "no font could be opened: install fonts-sil-andika (or any font fontconfig knows)";
    SDL_SetWindowTitle(window_, (std::string("Brontix: ") + why).c_str());
    std::cerr << "brontix: " << why << "\n";
  }
  // The on-screen keyboard and text events only while typing would reach an input.
  bool want = presenter_.WantsText();
  if (want != textInputOn_) {
    textInputOn_ = want;
    if (want) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
  return drew;
}

bool GameApp::Quiet() const { return quiet_ >= kQuietSteps; }

void GameApp::DrawWhenDue(int steps) {
  if (Quiet() && (skipped_ += steps) < kQuietEvery) {
    presenter_.MarkStale();
    return;
  }
  skipped_ = 0;
  quiet_ = Draw() ? 0 : quiet_ + steps;
}

void GameApp::HandleEvent(const SDL_Event& ev) {
  auto design = [&](int x, int y) {
    // Window coordinates to renderer pixels (they differ on high-density screens).
    int ww = 1, wh = 1, rw = 1, rh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    canvas_->OutputSize(&rw, &rh);
    return canvas_->view().ToDesign(x * static_cast<float>(rw) / ww, y * static_cast<float>(rh) / wh);
  };
  switch (ev.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      // Uncovered, resized or shown again: what the window holds may be gone.
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_RESTORED)
        canvas_->Invalidate();
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) game_.Refocused(engine_);
      // A key held as the window loses the keys never comes up here.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) presenter_.KeysLost();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: canvas_->Invalidate(); break;
    case SDL_MOUSEBUTTONDOWN:  // touches arrive as the left button too
      if (ev.button.button == SDL_BUTTON_LEFT) presenter_.PointerDown(design(ev.button.x, ev.button.y));
      FeedPointer(ev);
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT) presenter_.PointerUp(design(ev.button.x, ev.button.y));
      FeedPointer(ev);
      break;
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      FeedPointer(ev);
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      int dy = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
      presenter_.Wheel(design(x, y), dy);
      break;
    }
    case SDL_TEXTINPUT: presenter_.TypeText(ev.text.text); break;
    case SDL_KEYUP: {
      SDL_Keycode k = ev.key.keysym.sym;
      if (k == SDLK_RETURN || k == SDLK_KP_ENTER) presenter_.KeyUp({KeyName::Enter});
      else if (k == SDLK_SPACE) presenter_.KeyUp({KeyName::Space});
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode k = ev.key.keysym.sym;
      bool shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
      auto press = [&](KeyName key, int digit = 0) { presenter_.KeyDown({key, digit, shift}); };
      if (k >= SDLK_0 && k <= SDLK_9) press(KeyName::Digit, k - SDLK_0);
      else if (k >= SDLK_KP_1 && k <= SDLK_KP_9) press(KeyName::Digit, k - SDLK_KP_1 + 1);
      else if (k == SDLK_KP_0) press(KeyName::Digit, 0);
      else if (k == SDLK_BACKSPACE) press(KeyName::Backspace);
      else if (k == SDLK_DELETE) press(KeyName::Delete);
      else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) press(KeyName::Escape);
      else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) press(KeyName::Enter);
      else if (k == SDLK_SPACE) press(KeyName::Space);
      else if (k == SDLK_TAB) press(KeyName::Tab);
      else if (k == SDLK_LEFT) press(KeyName::Left);
      else if (k == SDLK_RIGHT) press(KeyName::Right);
      else if (k == SDLK_UP) press(KeyName::Up);
      else if (k == SDLK_DOWN) press(KeyName::Down);
      else if (k == SDLK_F11 && window_) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      break;
    }
    default: break;
  }
}

// Keeps the engine's list of touches and its press flags up to date, in window coordinates rather
// than design units.
void GameApp::FeedPointer(const SDL_Event& ev) {
  PointerState& p = engine_.pointer;
  // Keeps at most one entry per id: down adds it or moves it, not down removes it. Lifting an
  // unknown id does nothing.
  auto place = [&p](long id, Vec2 at, bool down) {
    auto it = std::find_if(p.touches.begin(), p.touches.end(), [id](const Touch& t) { return t.id == id; });
    if (!down) {
      if (it != p.touches.end()) p.touches.erase(it);
    } else if (it == p.touches.end()) {
      p.touches.push_back({id, at});
    } else {
      it->position = at;
    }
  };
  // The mouse's own id, which lets it share the touch list with fingers.
  constexpr long kMouse = -1;
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_RIGHT) p.secondaryPressed = true;
      if (ev.button.button != SDL_BUTTON_LEFT) break;
      p.primaryPressed = true;
      // A finger already counts as itself; only a real mouse is a touch of its own.
      if (ev.button.which != SDL_TOUCH_MOUSEID) place(kMouse, {float(ev.button.x), float(ev.button.y)}, true);
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) place(kMouse, {}, false);
      break;
    case SDL_MOUSEMOTION:
      // A mouse counts as a touch only while its left button is held, so plain hovering adds
      // nothing.
      if ((ev.motion.state & SDL_BUTTON_LMASK) && ev.motion.which != SDL_TOUCH_MOUSEID)
        place(kMouse, {float(ev.motion.x), float(ev.motion.y)}, true);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int w = 1, h = 1;
      if (window_) SDL_GetWindowSize(window_, &w, &h);
      // SDL gives finger positions as fractions of the window: 0.5 across a width of 800 is 400.
      place(static_cast<long>(ev.tfinger.fingerId), {ev.tfinger.x * w, ev.tfinger.y * h}, ev.type != SDL_FINGERUP);
      break;
    }
    default: break;
  }
}

void GameApp::PumpEvents() {
  if (stopSignalled) quit_ = true;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    quiet_ = 0;
    if (window_) HandleEvent(ev);
    else if (ev.type == SDL_QUIT) quit_ = true;
  }
}

void GameApp::StepFrame() {
  // In real time (a window, or --realtime) a script's frame waits for its deadline. So does a
  // racing one while a reply is awaited: a time limit on the game clock then lasts as long as
  // the reply really takes, as it does for a child.
  const bool paced = window_ || options_.realtime || !options_.headless || (http_ && http_->Waiting());
  if (paced) {
    // Coming from racing frames, the pace starts now rather than where it was left.
    if (!pacer_ || !pacedLast_) pacer_ = std::make_unique<FramePacer>(kFrame, RealSeconds());
    // Quiet, the steps come a few at a time: the game runs up to those few frames late.
    const double late = window_ && Quiet() ? (kQuietEvery - 1) * kFrame : 0;
    while (pacer_->Due(RealSeconds(), 1) == 0) pacer_->SleepToNext(RealSeconds() - late);
  }
  pacedLast_ = paced;
  PumpEvents();
  engine_.Step();
  AfterStep();
  if (window_) DrawWhenDue(1);
}

int GameApp::RunInteractive() {
  FramePacer pacer(kFrame, RealSeconds());
  while (!quit_) {
    PumpEvents();
    const int steps = pacer.Due(RealSeconds(), kMaxStepsPerDraw);
    for (int i = 0; i < steps; ++i) {
      engine_.Step();
      AfterStep();
    }
    if (steps > 0 && window_) DrawWhenDue(steps);
    if (Quiet()) {
      const int ms = static_cast<int>((pacer.next() + (kQuietEvery - 1) * kFrame - RealSeconds()) * 1000);
      if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
    } else {
      pacer.SleepToNext(RealSeconds());
    }
  }
  return 0;
}

int GameApp::Run() {
  if (options_.help) {
    std::cout << LaunchOptions::Usage(game_.SettingsUsage());
    return 0;
  }
  ScriptRunner runner(*this, std::cout, std::cerr);
  game_.AddScriptVerbs(runner);
  std::optional<std::vector<ScriptRunner::Command>> script;
  if (!options_.script.empty()) {
    std::ifstream in(options_.script, std::ios::binary);
    if (!in) {
      std::cerr << "brontix: cannot read script " << options_.script << "\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    script = runner.Parse(text.str(), &why);
    if (!script) {
      std::cerr << "brontix: " << options_.script << ": " << why << "\n";
      return 2;
    }
  }
  {
    // Flags win over the environment and the settings file.
    std::vector<std::string> args;
    if (options_.server) args.insert(args.end(), {"--server", *options_.server});
    if (options_.apiKey) args.insert(args.end(), {"--api-key", *options_.apiKey});
    if (options_.geoHost) args.insert(args.end(), {"--geo-host", *options_.geoHost});
    if (options_.caFile) args.insert(args.end(), {"--ca-file", *options_.caFile});
    if (options_.requestTimeout) args.insert(args.end(), {"--request-timeout", *options_.requestTimeout});
    if (options_.settingsFile) args.insert(args.end(), {"--settings", *options_.settingsFile});
    if (options_.language) args.insert(args.end(), {"--language", *options_.language});
    std::string why;
    if (!game_.Configure(args, &why)) {
      std::cerr << "brontix: " << why << "\n";
      return 2;
    }
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Our own handlers: a stop is seen at the next frame whether or not SDL's events are pumped.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchStopSignals();
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::cerr << "brontix: SDL does not start: " << SDL_GetError() << "\n";
    return 2;
  }
  TTF_Init();
  IMG_Init(IMG_INIT_PNG);
  engine_.log().echo = std::getenv("BRONTIX_LOG") != nullptr;
  // Known before any renderer exists: the window's pictures come from it.
  assetRoot_ = AssetRoot(options_.assets);
  engine_.log().Write("Assets from " + assetRoot_);
  if (!options_.headless && !OpenWindow()) options_.realtime = true;
  // Headless, the sounds are only said in the log, for scripts to hear.
  audio_ = options_.headless ? AudioPlayer::Silent(&engine_.log())
                             : std::make_unique<AudioPlayer>(assetRoot_, &engine_.log());
  Boot();
  if (script) return runner.Run(*script);
  return RunInteractive();
}

}  // namespace brontix
