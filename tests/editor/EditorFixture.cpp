/*
 * Drives the level editor for tests the way a player would, by pressing controls and typing into
 * fields, with a fake HTTP client recording what is sent. The constructor sets up the scenes, a
 * user and a connection; Open must come before the helpers that look up the editor or its voice,
 * since these dereference what they find.
 */
#include "tests/editor/EditorFixture.h"

#include "levels/LevelScenes.h"
#include "platform/Engine.h"
#include "platform/Media.h"

namespace brontix {

namespace {
FakeHttp& InstallHttp(Engine& e) {
  // The engine takes ownership, so the returned reference lasts only as long as the engine keeps
  // this client.
  auto* http = new FakeHttp;
  e.SetHttp(std::unique_ptr<HttpClient>(http));
  return *http;
}
// Registers a scene holding a single object, such as GameStub for Game, in place of the real one.
void Stub(Engine& e, const std::string& scene) {
  e.RegisterScene(scene, [scene](Engine& en) { en.Create(scene + "Stub"); });
}
}  // namespace

EditorFixture::EditorFixture() : http(InstallHttp(h.engine)) {
  RegisterLevelScenes(h.engine);
  for (const char* s : {"Loading", "MainMenu", "Game"}) Stub(h.engine, s);
  h.gm.SetUser("REX", std::string("REXCODE1"));
  h.gm.IsConnected = true;
}

void EditorFixture::Open() {
  h.Load("CreateLevel");
  h.Frames(1);
}

void EditorFixture::Turn(const std::string& arrow) {
  EXPECT_TRUE(h.Press(arrow)) << arrow;
  h.Seconds(CreateLevel::kPageDelay);
  h.Frames(1);  // the new page's controls start
}

void EditorFixture::GoTo(int page) {
  while (editor().Page < page) {
    // Pressed only when no table is chosen, so a test's own choice is kept.
    if (editor().Page == 1 && editor().TimesTables.empty()) h.Press("Table3");
    Turn("RightButton");
  }
}

void EditorFixture::Name(const std::string& name, const std::string& description) {
  h.Type("NameText", name);
  h.Type("DescriptionText", description);
}

FakeHttp::Request* EditorFixture::LastAddLevel() {
  auto sent = http.To("/addlevel");
  return sent.empty() ? nullptr : sent.back();
}

CreateLevel& EditorFixture::editor() const { return *h.engine.Find<CreateLevel>("CreateLevel"); }

SoundSource& EditorFixture::voice() const { return *h.engine.Find<SoundSource>("VoiceOver"); }

std::vector<int> EditorFixture::ShownPages() const {
  std::vector<int> out;
  // Pages count from 0 but screens from 1: page 0 is Screen1.
  for (int i = 0; i <= CreateLevel::kLastPage; ++i)
    if (h.Shown("Screen" + std::to_string(i + 1))) out.push_back(i);
  return out;
}

}  // namespace brontix
