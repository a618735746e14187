/*
 * Builds the canned players, levels and friends that social tests feed to a fake server, and reads
 * the resulting screens back. Records become JSON text, a test sends that text as the answer to a
 * captured request, and the row, tint and toast readers then show what the game did with it. A
 * separate guard swaps the process's time zone and restores it when it goes out of scope.
 */
#include "tests/social/SocialFixture.h"

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include "levels/LevelScenes.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "social/SocialScenes.h"

namespace brontix {

// The harness h is declared before http, so its engine already exists when the fake is installed
// into it.
SocialFixture::SocialFixture() : http(FakeHttp::Install(h.engine)) {
  RegisterSocialScenes(h.engine);
  RegisterLevelScenes(h.engine);
  for (const char* s : {"Loading", "MainMenu", "Game"}) h.StubScene(s);
  h.gm.SetUser("MEREX", std::string(kMe));
  h.gm.PublicID = kMePublic;
  h.gm.IsConnected = true;
  h.gm.Flags = {{"GB", "flags/gb"}, {"FR", "flags/fr"}};
}

Leader SocialFixture::Player(const std::string& id, const std::string& name, int score,
                             const std::string& country) {
  Leader l;
  l.id = id;
  l.name = name;
  l.score = score;
  l.countrycode = country;
  l.rpglevel = "7";
  l.followers = 2;
  l.following = 5;
  return l;
}

// The four texts are dereferenced unchecked, so each leader needs id, name, countrycode and
// rpglevel set, as Player sets them. No players gives an empty "leaderboard" array.
std::string SocialFixture::Board(const std::vector<Leader>& players) {
  nlohmann::json a = nlohmann::json::array();
  for (const Leader& p : players)
    a.push_back({{"id", *p.id},
                 {"name", *p.name},
                 {"score", p.score},
                 {"countrycode", *p.countrycode},
                 {"rpglevel", *p.rpglevel},
                 {"followers", p.followers},
                 {"following", p.following}});
  return nlohmann::json{{"leaderboard", a}}.dump();
}

std::string SocialFixture::LevelJson(const Level& l) {
  // An unset text goes out as "", so its key is present in the reply either way.
  return nlohmann::json{{"levelname", l.levelname.value_or("")},
                        {"leveldescription", l.leveldescription.value_or("")},
                        {"playername", l.playername.value_or("")},
                        {"userid", l.userid.value_or("")},
                        {"levelid", l.levelid.value_or("")},
                        {"likeslist", l.likeslist},
                        {"timestables", l.timestables},
                        {"problemtypes", l.problemtypes},
                        {"problemtime", l.problemtime},
                        {"lives", l.lives},
                        {"theme", l.theme},
                        {"timestamp", l.timestamp}}
      .dump();
}

std::string SocialFixture::FriendJson(const Friend& f) {
  nlohmann::json j = {{"id", f.id.value_or("")}, {"score", f.score}, {"timePlayed", f.timePlayed},
                      {"levels", nlohmann::json::array()}};
  // Unlike id, these three keys are left out when unset, so a test can send a reply that lacks
  // them.
  if (f.name) j["name"] = *f.name;
  if (f.countrycode) j["countrycode"] = *f.countrycode;
  if (f.country) j["country"] = *f.country;
  // LevelJson returns text, so it is parsed back first; pushed as it is, each level would be a
  // quoted string instead of an object.
  for (const Level& l : f.levels) j["levels"].push_back(nlohmann::json::parse(LevelJson(l)));
  return j.dump();
}

Friend SocialFixture::Stego(int levels) {
  Friend f;
  f.id = "STEGO001";
  f.name = "STEGOSAURUS";
  f.score = 4200;
  f.timePlayed = 7300;
  f.countrycode = "FR";
  f.country = "France";
  // Ids count from 0: Stego(2) carries lvl-spikes-0 and lvl-spikes-1, Stego() no levels.
  for (int i = 0; i < levels; ++i) {
    Level l;
    l.levelname = "Spikes " + std::to_string(i);
    l.playername = "STEGOSAURUS";
    l.userid = "STEGO001";
    l.levelid = "lvl-spikes-" + std::to_string(i);
    l.timestables = {3, 4};
    l.problemtypes = 1;
    l.problemtime = 8;
    l.lives = 3;
    l.likeslist = {"A"};
    f.levels.push_back(l);
  }
  return f;
}

FakeHttp::Request* SocialFixture::Last(const std::string& path) {
  auto sent = http.To(path);
  return sent.empty() ? nullptr : sent.back();
}

void SocialFixture::OpenFriends(const std::string& reply) {
  h.Load("Friends");
  // A failed ASSERT leaves only this helper, not the calling test, but it keeps Reply from being
  // handed a null request.
  ASSERT_TRUE(h.Until([&] { return Last("/globalleaderboard") != nullptr; }, 10));
  FakeHttp::Reply(Last("/globalleaderboard"), reply);
  h.Frames(2);
}

std::vector<std::string> SocialFixture::RowNames() const {
  std::vector<std::string> names;
  for (Object* row : h.Tagged("UserRow")) names.push_back(row->FindDescendant("PlayerNameText")->Get<Label>()->text);
  return names;
}

// A null object and one without an Image both give the default Color.
Color SocialFixture::Tint(Object* o) const {
  Image* img = o ? o->Get<Image>() : nullptr;
  return img ? img->color : Color{};
}

bool SocialFixture::Toasted(const std::string& text) const {
  for (const auto& t : h.gm.toastQueue)
    if (t.ToastText == text) return true;
  return false;
}

std::vector<std::string> SocialFixture::Fields(const FakeHttp::Request& r) {
  std::vector<std::string> names;
  for (const auto& [name, value] : r.form.fields) names.push_back(name);
  return names;
}

TimeZone::TimeZone(const char* tz) {
  if (const char* old = std::getenv("TZ")) {
    // Copied before setenv, which may invalidate the pointer getenv returned.
    old_ = old;
    had_ = true;
  }
  setenv("TZ", tz, 1);
  tzset();
}

TimeZone::~TimeZone() {
  // had_ tells a TZ that was unset from one set to empty text, so each is put back as it was;
  // tzset then makes the C library reread it.
  if (had_) setenv("TZ", old_.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace brontix
