// The web page's entry: makes the game, hands the page its input and script hooks, and
// draws on each animation frame.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "web/WebApp.h"

namespace {

// The one game of the page, made by main() and kept until the page goes.
brontix::WebApp* app = nullptr;

// clang-format off
EM_JS(char*, js_location, (int part), {
  const s = part === 0 ? location.origin : part === 1 ? location.host : location.search;
  const n = lengthBytesUTF8(s) + 1;
  const p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
// clang-format on

std::string Location(int part) {
  char* p = js_location(part);
  std::string s(p);
  std::free(p);
  return s;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void brontix_pointer_down(float x, float y) { app->PointerDown(x, y); }
// True when the tap focused a text input: the page shows the on-screen keyboard while it
// still handles the tap, which is when phones allow it.
EMSCRIPTEN_KEEPALIVE int brontix_pointer_up(float x, float y) {
  app->PointerUp(x, y);
  return app->wantsText();
}
EMSCRIPTEN_KEEPALIVE void brontix_touch(int id, float x, float y, int phase, int button) {
  app->Finger(id, x, y, phase, button);
}
EMSCRIPTEN_KEEPALIVE void brontix_wheel(float x, float y, int notches) { app->Wheel(x, y, notches); }
EMSCRIPTEN_KEEPALIVE int brontix_key(const char* key, int shift) { return app->Key(key, shift != 0); }
EMSCRIPTEN_KEEPALIVE void brontix_key_up(const char* key) { app->KeyUp(key); }
EMSCRIPTEN_KEEPALIVE void brontix_text(const char* utf8) { app->Text(utf8); }
// The window pixels the frame painted: a page whose game paints nothing may stop asking, and
// one that paints a few may ask less often.
EMSCRIPTEN_KEEPALIVE long brontix_frame(double nowMs, int mostSteps) { return app->AnimationFrame(nowMs, mostSteps); }
EMSCRIPTEN_KEEPALIVE int brontix_script(const char* text) { return app->RunScript(text); }
EMSCRIPTEN_KEEPALIVE const char* brontix_script_output() { return app->scriptOutput().c_str(); }
EMSCRIPTEN_KEEPALIVE void brontix_reduced_motion(int asked) { app->ReducedMotion(asked != 0); }

}  // extern "C"

int main() {
  app = new brontix::WebApp();
  app->Boot(Location(0), Location(1), Location(2));
  EM_ASM({ Module.brontixReady(); });
  return 0;
}
