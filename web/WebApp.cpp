#include "web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/GameManager.h"
#include "core/LanguageChoice.h"
#include "core/TableCatalogue.h"
#include "interface/AccessMirror.h"
#include "interface/ScriptRunner.h"
#include "interface/UiState.h"
#include "platform/Random.h"
#include "web/BrowserStore.h"
#include "web/WebCountryNames.h"
#include "web/WebDevice.h"
#include "web/WebHttpClient.h"

namespace brontix {

// clang-format off
EM_JS(void, js_want_text, (int on), { BrontixPage.wantText(on); });
EM_JS(void, js_takes_typing, (int on), { BrontixPage.takesTyping(on); });
EM_JS(int, js_reduced_motion, (), {
  return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
// The wish followed while the game runs: each change is handed to brontix_reduced_motion.
EM_JS(void, js_follow_reduced_motion, (), {
  if (typeof matchMedia !== "function") return;
  const asked = matchMedia("(prefers-reduced-motion: reduce)");
  const tell = () => Module._brontix_reduced_motion(asked.matches ? 1 : 0);
  if (asked.addEventListener) asked.addEventListener("change", tell);
  else if (asked.addListener) asked.addListener(tell);
});
// The browser's languages, most wanted first, as one "cy-GB:en" text.
EM_JS(char*, js_languages, (), {
  const s = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""]).join(":");
  const n = lengthBytesUTF8(s) + 1;
  const p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
EM_JS(void, js_mirror, (const char* json), { BrontixPage.mirror(UTF8ToString(json)); });
EM_JS(void, js_announce, (const char* text), { BrontixPage.announce(UTF8ToString(text)); });
EM_JS(void, js_language, (const char* code, int rtl, const char* help, const char* turn), {
  BrontixPage.pageLanguage(UTF8ToString(code), rtl, UTF8ToString(help), UTF8ToString(turn));
});
EM_JS(char*, js_screenshot, (), {
  const s = BrontixPage.screenshot();
  const n = lengthBytesUTF8(s) + 1;
  const p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
// clang-format on

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The value of a parameter of a query string ("?seed=7&hold": "7" for seed, "" for hold);
// nothing when it is absent.
std::optional<std::string> QueryValue(const std::string& query, const std::string& name) {
  // The leading question mark is optional. Parts are compared whole, the first match wins, and the
  // value comes back as written, without percent-decoding.
  size_t start = query.empty() || query[0] != '?' ? 0 : 1;
  while (start < query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string part = query.substr(start, end - start);
    size_t eq = part.find('=');
    if (part.substr(0, eq) == name) return eq == std::string::npos ? "" : part.substr(eq + 1);
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

WebApp::WebApp() = default;

double WebApp::RealSeconds() { return emscripten_get_now() / 1000.0; }

void WebApp::Boot(const std::string& origin, const std::string& host, const std::string& query) {
  // The files the game reads itself were packed into the program's own file system.
  engine_.assetRoot = "/assets";
  uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
  if (auto text = QueryValue(query, "seed"))
    std::from_chars(text->data(), text->data() + text->size(), seed);
  engine_.SetRandom(std::make_unique<SeededRandom>(seed));
  // "?hold": no frame before the first script, so a script starts where the desktop's does.
  holding_ = QueryValue(query, "hold").has_value();

  // The page's own server, unless this browser was pointed at another one.
  std::vector<std::string> flags;
  auto store = std::make_shared<BrowserStore>();
  std::string server = store->Get("server").text;
  std::string key = store->Get("api-key").text;
  std::string geo = store->Get("geo-host").text;
  flags.insert(flags.end(), {"--server", server.empty() ? origin : server});
  flags.insert(flags.end(), {"--geo-host", geo.empty() ? host : geo});
  if (!key.empty()) flags.insert(flags.end(), {"--api-key", key});
  // The catalogues packed with the program; "?lang=cy" asks for one as --language does.
  auto languages = std::make_shared<TableLanguages>("/catalogues");
  std::vector<std::string> wished;
  char* browser = js_languages();
  for (std::string_view rest = browser; !rest.empty();) {
    const size_t cut = rest.find(':');
    if (cut) wished.emplace_back(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  free(browser);
  game_.SetLanguages(languages, wished);
  game_.SetCountryNames(std::make_shared<WebCountryNames>("/countries"));
  if (auto lang = QueryValue(query, "lang")) {
    if (std::string bad = LanguageChoice::Check(*lang, *languages); bad.empty())
      flags.insert(flags.end(), {"--language", *lang});
    else
      engine_.log().Write("Language: " + bad);
  }
  std::string why;
  if (!game_.Configure(flags, &why)) engine_.log().Write("Settings: " + why + "; the defaults hold");

  auto device = std::make_unique<WebDevice>(*store, engine_.log());
  game_.SetStore(store);
  game_.SetDeviceLost(device->lost());
  game_.SetReducedMotion(js_reduced_motion() != 0);
  device_ = device.get();
  engine_.SetHttp(std::make_unique<WebHttpClient>(*device_));
  engine_.SetDevice(std::move(device));
  game_.AddActions(presenter_.actions());
  presenter_.SetLook([this] { return game_.Look(engine_); });
  game_.Start(engine_);
  js_follow_reduced_motion();
  Sound();
  lastMs_ = emscripten_get_now();
}

void WebApp::Sound() { audio_.Update(engine_, UiState::Of(engine_).audioPaused); }

long WebApp::Draw() {
  const long painted = canvas_.Paint(presenter_.Frame(canvas_, engine_.clock().realTime()));
  Mirror();
  // The on-screen keyboard only while a text input has the focus.
  bool want = wantsText();
  if (want != textWanted_) {
    textWanted_ = want;
    js_want_text(want);
  }
  // Letters typed with no field focused may still be the screen's to take (the name page).
  const bool takes = presenter_.WantsText();
  if (takes != typingTaken_) {
    typingTaken_ = takes;
    js_takes_typing(takes);
  }
  return painted;
}

void WebApp::Mirror() {
  // What the game said goes out at once; the screen's controls a few times a second, or at
  // once after a key or a tap.
  auto& said = UiState::Of(engine_).announced;
  if (!said.empty()) {
    std::string all;
    for (const std::string& s : said) all += s + "\n";
    said.clear();
    js_announce(all.c_str());
  }
  // A screen reader chooses its voice by the page's language: the page's own words follow it.
  if (const std::string lang = UiState::LanguageOf(engine_); lang != mirroredLanguage_) {
    mirroredLanguage_ = lang;
    const std::string help = GameManager::Shown(
        engine_, N_("Tab moves between the buttons, Enter presses one. Type an answer with the digit keys. L says "
                    "your lives and the time left."));
    const std::string turn = GameManager::Shown(engine_, N_("Turn your phone on its side to play"));
    js_language(lang.c_str(), UiState::RightToLeft(engine_) ? 1 : 0, help.c_str(), turn.c_str());
  }
  if (++mirrorFrames_ < kMirrorFrames && !inputSinceMirror_) return;
  mirrorFrames_ = 0;
  inputSinceMirror_ = false;
  const Vec2 canvas = UiState::CanvasOf(engine_);
  const auto& items = presenter_.drawn();
  std::vector<Object*> ringed = presenter_.input().ScanRing(items);
  if (ringed.empty())
    if (Object* o = presenter_.input().ring()) ringed = {o};
  MirrorScreen screen = AccessMirror::Build(engine_, items, ringed, canvas);
  // TRANSLATORS: what a screen reader calls the game's screen, and a dialog without a title.
  if (screen.title.empty()) screen.title = GameManager::Shown(engine_, screen.dialog ? N_("Dialog") : N_("Screen"));
  if (screen == mirrored_) return;
  mirrored_ = screen;
  js_mirror(screen.Json().c_str());
}

long WebApp::AnimationFrame(double nowMs, int mostSteps) {
  double elapsed = (nowMs - lastMs_) / 1000.0;
  lastMs_ = nowMs;
  // A script steps the game itself, frame by frame.
  if (scripting_ || holding_) return 0;
  owedSeconds_ += elapsed > 0 ? elapsed : 0;
  mostSteps = std::max(1, mostSteps);
  int steps = 0;
  while (owedSeconds_ >= kFrame - 1e-4 && steps < mostSteps) {
    engine_.Step();
    owedSeconds_ -= kFrame;
    ++steps;
  }
  if (steps == mostSteps) owedSeconds_ = 0;
  if (!steps) return 0;
  Sound();
  return Draw();
}

void WebApp::StepFrame() {
  double start = RealSeconds();
  engine_.Step();
  Sound();
  Draw();
  // Back to the browser until the next frame is due: replies arrive, the page paints.
  double left = start + kFrame - RealSeconds();
  emscripten_sleep(left > 0 ? static_cast<unsigned>(left * 1000) : 0);
}

bool WebApp::Screenshot(const std::string& name, std::string* error) {
  if (!scriptOut_) {
    if (error) *error = "a screenshot goes into a script's output";
    return false;
  }
  // Painted afresh even if nothing changed, so the picture read next shows this snapshot.
  canvas_.Paint(presenter_.Snapshot(canvas_, engine_.clock().realTime()), true);
  char* url = js_screenshot();
  *scriptOut_ << "screenshot " << name << " " << (url ? url : "") << "\n";
  std::free(url);
  return true;
}

void WebApp::SetNetwork(bool on) {
  if (device_) device_->online = on;
}

void WebApp::PointerDown(float x, float y) { presenter_.PointerDown(canvas_.view().ToDesign(x, y)); }
void WebApp::PointerUp(float x, float y) {
  presenter_.PointerUp(canvas_.view().ToDesign(x, y));
  inputSinceMirror_ = true;
}
void WebApp::Wheel(float x, float y, int notches) { presenter_.Wheel(canvas_.view().ToDesign(x, y), notches); }
void WebApp::Finger(long id, float x, float y, int phase, int button) {
  PointerState& p = engine_.pointer;
  if (phase == 0) {
    if (button == 2) p.secondaryPressed = true;
    if (button != 0) return;
    p.primaryPressed = true;
  }
  auto it = std::find_if(p.touches.begin(), p.touches.end(), [id](const brontix::Touch& t) { return t.id == id; });
  if (phase == 2) {
    if (it != p.touches.end() && (button == 0 || id != -1)) p.touches.erase(it);
  } else if (it == p.touches.end()) {
    p.touches.push_back({id, {x, y}});
  } else {
    it->position = {x, y};
  }
}

void WebApp::Text(const std::string& utf8) { presenter_.TypeText(utf8); }
bool WebApp::wantsText() { return presenter_.input().focused() != nullptr; }

bool WebApp::Key(const std::string& key, bool shift) {
  auto press = [&](KeyName name, int digit = 0) {
    presenter_.KeyDown({name, digit, shift});
    inputSinceMirror_ = true;
    return true;
  };
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return press(KeyName::Digit, key[0] - '0');
  if (key == "Backspace") return press(KeyName::Backspace);
  if (key == "Delete") return press(KeyName::Delete);
  if (key == "Escape" || key == "GoBack") return press(KeyName::Escape);
  if (key == "Enter") return press(KeyName::Enter);
  if (key == " ") return press(KeyName::Space);
  if (key == "Tab") return press(KeyName::Tab);
  if (key == "ArrowLeft") return press(KeyName::Left);
  if (key == "ArrowRight") return press(KeyName::Right);
  if (key == "ArrowUp") return press(KeyName::Up);
  if (key == "ArrowDown") return press(KeyName::Down);
  // Lives and time left, said for a screen reader.
  if (key == "l" || key == "L") return press(KeyName::Status);
  return false;
}

void WebApp::KeyUp(const std::string& key) {
  if (key == "Enter") presenter_.KeyUp({KeyName::Enter});
  else if (key == " ") presenter_.KeyUp({KeyName::Space});
  else if (key.empty()) presenter_.KeysLost();
}

int WebApp::RunScript(const std::string& text) {
  std::ostringstream out;
  scriptOut_ = &out;
  scripting_ = true;
  int code = 0;
  {
    // The runner writes into out and lives in its own block, so it is gone before the output is
    // collected and scriptOut_ is cleared.
    ScriptRunner runner(*this, out, out);
    game_.AddScriptVerbs(runner);
    std::string why;
    auto commands = runner.Parse(text, &why);
    if (!commands) {
      out << why << "\n";
      // A script that does not parse runs no command: the reason goes to the output and the code
      // is 2.
      code = 2;
    } else {
      code = runner.Run(*commands);
    }
  }
  scripting_ = false;
  // The first script ends the hold, even one that failed to parse.
  holding_ = false;
  scriptOut_ = nullptr;
  // The page's own pace takes over from here.
  lastMs_ = emscripten_get_now();
  owedSeconds_ = 0;
  scriptOutput_ = out.str();
  return code;
}

}  // namespace brontix
