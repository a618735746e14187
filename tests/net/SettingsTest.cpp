/*
 * Checks how the game learns its server, key, hosts and time limit, and how a device gets its
 * lasting id. Settings::Load starts from defaults and lets the settings file, then the
 * environment, then the flags override them, each setting on its own. A bad flag makes it return
 * nothing and give a reason, while a bad line in the file only adds a warning. Env stands in for
 * the process environment and TempDir for the config folder, so the results do not depend on the
 * machine. The StoredDevice tests open the same folder twice to see whether the id was kept.
 */
#include "core/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/GameManager.h"
#include "core/StoredDevice.h"
#include "platform/Log.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  // Must be built inside a running test, since current_test_info() is null elsewhere. The folder
  // is named after the test without its suite, so two suites using one test name would share it.
  // Leftovers are removed first, and the folder exists when the constructor returns.
  TempDir() {
    path_ = fs::temp_directory_path() / ("brontix-net-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string str() const { return path_.string(); }
  // Makes parent folders too, so "brontix/settings.ini" works on a fresh folder. The temporary
  // stream closes at the end of its statement, so the text is on disk before Load opens the file.
  void Write(const std::string& name, const std::string& text) const {
    fs::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name) << text;
  }

 private:
  fs::path path_;
};

struct Env {
  std::map<std::string, std::string> vars;
  // The returned function points back at this Env, which must outlive it, and it sees later
  // changes to vars. An unset name gives null, as getenv does, which differs from a variable set
  // to empty text.
  GetEnv get() const {
    return [this](const char* name) -> const char* {
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  }
};

// With neither HOME nor XDG_CONFIG_HOME set there is no config folder, so no settings file is
// looked for and the built-in values show.
TEST(Settings, DefaultsPointAtTheLocalServer) {
  Env env;
  auto s = Settings::Load({}, env.get(), nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->serverUrl, "http://127.0.0.1:1337");
  EXPECT_EQ(s->apiKey, "BRONTIXDEV");
  EXPECT_EQ(s->geoHost, "127.0.0.1:1337");
  EXPECT_EQ(s->configDir, "");
}

TEST(Settings, TheCountryLookUpFollowsTheServerUnlessGivenItsOwnHost) {
  struct Case {
    std::vector<std::string> args;
    const char* envGeo;
    const char* geo;
  } cases[] = {
      {{}, nullptr, "127.0.0.1:1337"},
      {{"--server", "http://school.example:8080"}, nullptr, "school.example:8080"},
      {{"--server", "http://school.example/brontix/"}, nullptr, "school.example/brontix"},
      // Over TLS the look-up keeps the scheme rather than falling back to plain http.
      {{"--server", "https://school.example"}, nullptr, "https://school.example"},
      {{"--server", "http://school.example", "--geo-host", "geo.example:81"}, nullptr, "geo.example:81"},
      {{"--server", "http://school.example"}, "geo.env:82", "geo.env:82"},
  };
  for (const Case& c : cases) {
    Env env;
    // The variable is left out rather than set to empty, so the other rows test a truly unset
    // name.
    if (c.envGeo) env.vars["BRONTIX_GEO_HOST"] = c.envGeo;
    auto s = Settings::Load(c.args, env.get(), nullptr);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->geoHost, c.geo) << (c.args.empty() ? "defaults" : c.args[1]);
  }
}

TEST(Settings, FlagsBeatEnvironmentWhichBeatsTheFile) {
  TempDir dir;
  dir.Write("brontix/settings.ini",
            "# written by hand\nserver = http://file.example\napi-key = FILEKEY\ngeo-host = geo.file:80\n");
  Env env;
  // Load adds "/brontix" to this folder, which is why the file was written one level down.
  env.vars["XDG_CONFIG_HOME"] = dir.str();
  {
    auto s = Settings::Load({}, env.get(), nullptr);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->configDir, dir.str() + "/brontix");
    EXPECT_EQ(s->serverUrl, "http://file.example");
    EXPECT_EQ(s->apiKey, "FILEKEY");
    EXPECT_EQ(s->geoHost, "geo.file:80");
  }
  // Only two of the three settings are overridden. The geolocation host still comes from the file,
  // so it neither falls back to its default nor follows the new server.
  env.vars["BRONTIX_SERVER_URL"] = "https://env.example/";
  env.vars["BRONTIX_API_KEY"] = "ENVKEY";
  {
    auto s = Settings::Load({}, env.get(), nullptr);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->serverUrl, "https://env.example");  // no trailing "/"
    EXPECT_EQ(s->apiKey, "ENVKEY");
    EXPECT_EQ(s->geoHost, "geo.file:80");
  }
  {
    std::vector<std::string> rest;
    // The environment variables are still set, so the flags have to beat them. Both spellings are
    // covered, "--server value" and "--api-key=value". An argument Load does not know goes into
    // rest when the caller passes one; without it, the same argument is an error.
    auto s = Settings::Load({"--server", "http://flag.example:8080", "--fullscreen", "--api-key=FLAGKEY"}, env.get(),
                            nullptr, &rest);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->serverUrl, "http://flag.example:8080");
    EXPECT_EQ(s->apiKey, "FLAGKEY");
    EXPECT_EQ(rest, std::vector<std::string>{"--fullscreen"});  // left for the front end
  }
}

// XDG_CONFIG_HOME wins over HOME only when it is an absolute path. The folder is worked out from
// the names alone and need not exist.
TEST(Settings, ConfigFolderFollowsXdgThenHome) {
  Env env;
  env.vars["HOME"] = "/home/rex";
  EXPECT_EQ(Settings::ConfigDir(env.get()), "/home/rex/.config/brontix");
  env.vars["XDG_CONFIG_HOME"] = "relative/path";  // not absolute: ignored
  EXPECT_EQ(Settings::ConfigDir(env.get()), "/home/rex/.config/brontix");
  env.vars["XDG_CONFIG_HOME"] = "/xdg";
  EXPECT_EQ(Settings::ConfigDir(env.get()), "/xdg/brontix");
}

// A school's own certificate authority, from the file, the environment or a flag.
TEST(Settings, CaFileComesFromEachSourceInTurn) {
  TempDir dir;
  // The files must exist, because a certificate path that cannot be read is refused. Their content
  // is not examined at this point, so any text will do.
  for (const char* name : {"file.pem", "env.pem", "flag.pem"}) dir.Write(name, "certificate");
  dir.Write("settings.ini", "ca-file = " + dir.str() + "/file.pem\n");
  const std::string settings = dir.str() + "/settings.ini";
  Env env;
  EXPECT_EQ(Settings::Load({"--settings", settings}, env.get(), nullptr)->caFile, dir.str() + "/file.pem");
  env.vars["BRONTIX_CA_FILE"] = dir.str() + "/env.pem";
  EXPECT_EQ(Settings::Load({"--settings", settings}, env.get(), nullptr)->caFile, dir.str() + "/env.pem");
  EXPECT_EQ(Settings::Load({"--settings", settings, "--ca-file", dir.str() + "/flag.pem"}, env.get(), nullptr)->caFile,
            dir.str() + "/flag.pem");
  // The temporary Env lives until the end of the full expression, long enough for Load to call the
  // function that points into it.
  EXPECT_EQ(Settings::Load({}, Env{}.get(), nullptr)->caFile, "");
}

TEST(Settings, BadInputIsRefusedWithAReason) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string why;
  };
  const Case cases[] = {
      {{"--server", "ftp://x"}, "http:// or https://"},
      {{"--server", "http://"}, "http:// or https://"},
      {{"--server", "http://?x"}, "not a server address"},
      {{"--server", "http://a b"}, "not a server address"},
      {{"--server", "http://x/?q=1"}, "not a server address"},
      {{"--api-key", ""}, "API key"},
      {{"--api-key", "has space"}, "API key"},
      {{"--geo-host", "evil.example/steal?x="}, "geolocation host"},
      {{"--geo-host", "a@b"}, "geolocation host"},
      {{"--server"}, "needs a value"},
      {{"--settings", dir.str() + "/missing.ini"}, "cannot read"},
      {{"--request-timeout", "0"}, "request timeout"},
      {{"--request-timeout", "20s"}, "request timeout"},
      {{"--fullscreen"}, "unexpected argument"},
      {{"--ca-file", dir.str() + "/no-such-ca.pem"}, "cannot read the certificate file"},
  };
  Env env;
  for (const Case& c : cases) {
    std::string why;
    // No rest list is passed here, which is what turns "--fullscreen" into an error.
    EXPECT_FALSE(Settings::Load(c.args, env.get(), &why)) << c.args[0];
    EXPECT_NE(why.find(c.why), std::string::npos) << c.args[0] << ": " << why;
  }
}

// A bad line in the file is reported and skipped: the good lines, the environment and the
// flags still apply, and no raw byte of the file reaches the terminal.
TEST(Settings, ABadFileLineIsReportedAndSkipped) {
  TempDir dir;
  dir.Write("brontix/settings.ini", std::string("server = http://file.example\nthis line has no equals\n"
                                                "colour = blue\napi-key = has space\n"
                                                "geo-host = \x1b[31mred\x07\nrequest-timeout = 7.5\n"));
  Env env;
  env.vars["XDG_CONFIG_HOME"] = dir.str();
  env.vars["BRONTIX_API_KEY"] = "ENVKEY";
  auto s = Settings::Load({"--geo-host", "geo.flag"}, env.get(), nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->serverUrl, "http://file.example");
  EXPECT_EQ(s->apiKey, "ENVKEY");
  EXPECT_EQ(s->geoHost, "geo.flag");
  EXPECT_EQ(s->requestTimeoutSeconds, 7.5);
  ASSERT_EQ(s->warnings.size(), 4u);
  EXPECT_NE(s->warnings[0].find("settings.ini:2: expected name = value"), std::string::npos) << s->warnings[0];
  EXPECT_NE(s->warnings[1].find("settings.ini:3: unknown setting 'colour'"), std::string::npos) << s->warnings[1];
  EXPECT_NE(s->warnings[2].find("settings.ini:4"), std::string::npos) << s->warnings[2];
  for (const auto& w : s->warnings)
    for (unsigned char c : w) EXPECT_TRUE(c >= ' ' && c < 127) << w;
}

TEST(Settings, RequestTimeoutDefaultsToTwentySeconds) {
  Env env;
  auto s = Settings::Load({}, env.get(), nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->requestTimeoutSeconds, 20);
  // Stays set for the last check as well, so the 3 there shows the flag winning over 45.
  env.vars["BRONTIX_REQUEST_TIMEOUT"] = "45";
  EXPECT_EQ(Settings::Load({}, env.get(), nullptr)->requestTimeoutSeconds, 45);
  EXPECT_EQ(Settings::Load({"--request-timeout=3"}, env.get(), nullptr)->requestTimeoutSeconds, 3);
}

TEST(Settings, AppliedKeyIsMaskedInTheLog) {
  Harness h;
  Settings s;
  s.serverUrl = "http://game.example";
  // "+" and "/" change when the form is encoded, so the key appears in two spellings, raw and as
  // K3Y%2Bwith%2Fodd. Masking only the raw one would let the other through.
  s.apiKey = "K3Y+with/odd";
  s.geoHost = "geo.example";
  s.ApplyTo(h.gm, h.engine.log());
  EXPECT_EQ(h.gm.ServerURL, "http://game.example");
  EXPECT_EQ(h.gm.apiKey, "K3Y+with/odd");
  EXPECT_EQ(h.gm.GeoHost, "geo.example");
  EXPECT_EQ(h.gm.ServerURL1, "http://127.0.0.1:1337");  // the development base stays
  EXPECT_EQ(h.gm.ServerURL2, "http://127.0.0.1:1337");
  // Comes after ApplyTo, which tells the log what to hide. One line carries both spellings, and as
  // both begin with K3Y, a single search finds either.
  h.engine.log().Write("form: " + h.gm.FormWithKey().Encode() + " raw: " + h.gm.apiKey);
  const std::string& line = h.engine.log().lines().back();
  EXPECT_EQ(line.find("K3Y"), std::string::npos) << line;
}

TEST(StoredDevice, MakesItsIdOnceAndKeepsIt) {
  TempDir dir;
  Log log;
  // The "brontix" folder does not exist yet, so the first device has to make it before it can
  // store the id.
  StoredDevice first(dir.str() + "/brontix", log);
  EXPECT_TRUE(StoredDevice::IsUuid(first.UniqueId())) << first.UniqueId();
  // In the 8-4-4-4-12 layout, index 14 comes after eight digits, a dash, four digits and a dash.
  // It is the version digit, and 4 means a random UUID.
  EXPECT_EQ(first.UniqueId()[14], '4');
  StoredDevice second(dir.str() + "/brontix", log);
  EXPECT_EQ(second.UniqueId(), first.UniqueId());
  EXPECT_NE(StoredDevice::NewUuid(), StoredDevice::NewUuid());
}

// Text that is not a UUID is not used as the id. The second device gets the same new id, which
// shows that the replacement was written over the bad text.
TEST(StoredDevice, ReplacesAnIdThatIsNotOne) {
  TempDir dir;
  dir.Write("device-id", "../../etc/passwd\n");
  Log log;
  StoredDevice d(dir.str(), log);
  EXPECT_TRUE(StoredDevice::IsUuid(d.UniqueId()));
  EXPECT_TRUE(log.Contains("does not hold a device id"));
  StoredDevice again(dir.str(), log);
  EXPECT_EQ(again.UniqueId(), d.UniqueId());
}

TEST(StoredDevice, WithoutAWritableFolderTheIdLastsOneRun) {
  TempDir dir;
  // A plain file in the place of a parent folder makes creating the folder fail even for root,
  // which permission bits would not do.
  dir.Write("file", "not a folder");
  Log log;
  StoredDevice d(dir.str() + "/file/brontix", log);
  EXPECT_TRUE(StoredDevice::IsUuid(d.UniqueId()));
  EXPECT_TRUE(log.Contains("lasts for this run only"));
  // An empty folder name, as when no config folder is known, still has to give a valid id.
  StoredDevice none("", log);
  EXPECT_TRUE(StoredDevice::IsUuid(none.UniqueId()));
}

}  // namespace
}  // namespace brontix

namespace brontix {
namespace {

TEST(Settings, LoopbackUrlsNameThisMachine) {
  for (const char* url : {"http://127.0.0.1:1337", "http://localhost", "http://[::1]:80/x", "http://127.9.9.9"})
    EXPECT_TRUE(Settings::IsLoopbackUrl(url)) << url;
  for (const char* url : {"http://example.org", "https://10.0.0.2:1337", "http://localhost.example.org", ""})
    EXPECT_FALSE(Settings::IsLoopbackUrl(url)) << url;
}

}  // namespace
}  // namespace brontix
