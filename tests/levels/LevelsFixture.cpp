/*
 * Drives the level browser against a fake server, so a test can decide what "/levels" answers and
 * then read back what the screen shows. Shared and Named build levels, Page turns them into reply
 * text, and a test hands that text to the fake before opening the browser or pressing a tab.
 * PressTab gives back the request that the press caused, while RowNames and Tint read the
 * resulting objects.
 */
#include "tests/levels/LevelsFixture.h"

#include <nlohmann/json.hpp>

#include "levels/LevelScenes.h"
#include "platform/Engine.h"
#include "platform/Label.h"

namespace brontix {

// http is a reference into the engine of h, so h has to stay declared before http in the class.
LevelsFixture::LevelsFixture() : http(FakeHttp::Install(h.engine)) {
  RegisterLevelScenes(h.engine);
  for (const char* s : {"Loading", "MainMenu", "Game", "FriendModal"}) h.StubScene(s);
  h.gm.SetUser("REX", std::string(kMe));
  h.gm.PublicID = kMePublic;
  h.gm.IsConnected = true;
}

Level LevelsFixture::Shared(const std::string& name, std::vector<std::string> likes) {
  Level l;
  l.levelname = name;
  l.leveldescription = "About " + name;
  l.playername = "MAKER " + name;
  l.userid = "MAKERID" + name;
  l.levelid = "lvl-" + name;
  l.likeslist = std::move(likes);
  // Counted from the level's own list, because likes has been moved from by now.
  l.likescount = static_cast<int>(l.likeslist.size());
  l.timestables = {2, 5, 10};
  l.problemtypes = 1;
  l.problemtime = 9;
  l.lives = 3;
  l.theme = 2;
  l.playcount = 17;
  l.timestamp = 1766448000;
  return l;
}

std::string LevelsFixture::Page(const std::vector<Level>& levels) {
  nlohmann::json page = {{"levels", nlohmann::json::array()}};
  for (const Level& l : levels) {
    // The name is dereferenced directly, so a level given to Page must have one; the other
    // optional texts fall back to "".
    nlohmann::json j = {{"levelname", *l.levelname},
                        {"leveldescription", l.leveldescription.value_or("")},
                        {"playername", l.playername.value_or("")},
                        {"userid", l.userid.value_or("")},
                        {"levelid", l.levelid.value_or("")},
                        {"likeslist", l.likeslist},
                        {"likescount", l.likescount},
                        {"timestables", l.timestables},
                        {"problemtypes", l.problemtypes},
                        {"problemtime", l.problemtime},
                        {"lives", l.lives},
                        {"theme", l.theme},
                        {"playcount", l.playcount},
                        {"timestamp", l.timestamp},
                        {"topscore", {{"score", 0}}}};
    page["levels"].push_back(j);
  }
  return page.dump();
}

std::vector<Level> LevelsFixture::Named(const std::string& prefix, int n) {
  std::vector<Level> out;
  for (int i = 0; i < n; ++i) out.push_back(Shared(prefix + std::to_string(i)));
  return out;
}

void LevelsFixture::OpenBrowser() {
  h.Load("Levels");
  h.Frames(3);
}

FakeHttp::Request* LevelsFixture::PressTab(const std::string& tab) {
  // Counted before the press, so a request sent during the press itself is still seen as new. If
  // none goes out within the limit the result is null, not an older request.
  size_t before = http.To("/levels").size();
  EXPECT_TRUE(h.Press(tab)) << tab;
  h.Until([&] { return http.To("/levels").size() > before; }, 30);
  auto sent = http.To("/levels");
  return sent.size() > before ? sent.back() : nullptr;
}

std::vector<std::string> LevelsFixture::RowNames() const {
  std::vector<std::string> names;
  for (Object* row : h.Tagged("LevelBrowserBox"))
    names.push_back(row->FindDescendant("LevelName")->Get<Label>()->text);
  return names;
}

Color LevelsFixture::Tint(const std::string& name) const {
  // A missing object or image gives a default Color, which looks the same as an image that really
  // has that color.
  Object* o = h.Find(name);
  Image* img = o ? o->Get<Image>() : nullptr;
  return img ? img->color : Color{};
}

}  // namespace brontix
