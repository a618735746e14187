// The class dialog of the settings against the real server: a teacher's class joined by its
// code, a wrong code, leaving, and a server that cannot be reached.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <regex>

#include "tests/profiles/ServerGame.h"
#include "core/AccessArrangements.h"
#include "core/FactCache.h"
#include "core/KeptStore.h"
#include "ui/ClassDialog.h"

namespace brontix {
namespace {

// A teacher account with its password set, and one class; returns its join code.
std::string MakeClass(LocalServer& server, const std::string& name, httplib::Params arrangements = {}) {
  // Run as a command on the running server's database, this prints the new teacher's first
  // password. Error output is joined in, so a failure shows in the message of the check below.
  const std::string cmd = std::string(BRONTIX_SERVER_BIN) + " --db " + server.database() +
                          " --add-teacher t@school.org --school 'Oak Primary' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[256];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  if (p) pclose(p);
  std::smatch m;
  // The match keeps positions inside out, so out must stay unchanged for as long as m[1] is read.
  EXPECT_TRUE(std::regex_search(out, m, std::regex("password: (\\S+)"))) << out;
  httplib::Client c("127.0.0.1", server.port());
  // Gives back the session cookie and the csrf token as a pair. The form posts after sign-in send
  // both, while the plain reads further down need the cookie alone.
  auto signIn = [&](const std::string& password) {
    auto r = c.Post("/teacher/api/signin", httplib::Params{{"email", "t@school.org"}, {"password", password}});
    EXPECT_TRUE(r && r->status == 200);
    const std::string set = r ? r->get_header_value("Set-Cookie") : "";
    // Only the name=value part before the first semicolon goes back to the server; what follows it
    // are the cookie's attributes.
    httplib::Headers h{{"Cookie", set.substr(0, set.find(';'))}};
    return std::pair{h, r ? nlohmann::json::parse(r->body)["csrf"].get<std::string>() : ""};
  };
  auto [h1, csrf1] = signIn(m[1]);
  // Swaps the printed password for a fixed one, which SetFirstChildsAccess relies on to sign in
  // later.
  c.Post("/teacher/api/password", h1, httplib::Params{{"csrf", csrf1}, {"current", m[1]}, {"new", "a long secret 1"}});
  // From here on the calls use the session opened with the new password, so h2 has to go with
  // csrf2.
  auto [h2, csrf2] = signIn("a long secret 1");
  auto r = c.Post("/teacher/api/classes/new", h2, httplib::Params{{"csrf", csrf2}, {"name", name}});
  EXPECT_TRUE(r && r->status == 200);
  // With no arrangements given, the class keeps what the server gave it when it was made.
  if (r && !arrangements.empty()) {
    arrangements.emplace("csrf", csrf2);
    arrangements.emplace("classid", std::to_string(nlohmann::json::parse(r->body)["id"].get<int>()));
    auto set = c.Post("/teacher/api/classes/arrangements", h2, arrangements);
    EXPECT_TRUE(set && set->status == 200) << (set ? set->body : "no reply");
  }
  return r ? nlohmann::json::parse(r->body)["joincode"].get<std::string>() : "";
}

// Signs the teacher of MakeClass in again and sets the access of the class's first child.
void SetFirstChildsAccess(LocalServer& server, httplib::Params access) {
  httplib::Client c("127.0.0.1", server.port());
  auto r = c.Post("/teacher/api/signin", httplib::Params{{"email", "t@school.org"}, {"password", "a long secret 1"}});
  ASSERT_TRUE(r && r->status == 200);
  const std::string set = r->get_header_value("Set-Cookie");
  const httplib::Headers h{{"Cookie", set.substr(0, set.find(';'))}};
  const std::string csrf = nlohmann::json::parse(r->body)["csrf"];
  auto classes = c.Get("/teacher/api/classes", h);
  ASSERT_TRUE(classes && classes->status == 200);
  // The first class is the right one because the test makes only one.
  const std::string id = std::to_string(nlohmann::json::parse(classes->body)["classes"][0]["id"].get<int>());
  auto page = c.Get("/teacher/api/class?classid=" + id, h);
  ASSERT_TRUE(page && page->status == 200);
  // The child must have joined before this runs, or the list has no first entry. The access call
  // takes this member number, not the child's code.
  const auto member = nlohmann::json::parse(page->body)["children"][0]["member"].get<int>();
  access.emplace("csrf", csrf);
  access.emplace("classid", id);
  access.emplace("member", std::to_string(member));
  auto saved = c.Post("/teacher/api/classes/access", h, access);
  ASSERT_TRUE(saved && saved->status == 200) << (saved ? saved->body : "no reply");
  // A choice that is not one of the choices is refused, and changes nothing.
  access.erase("moretime");
  // Params can hold the same key twice, so the old moretime is erased first; otherwise both 200
  // and 300 would be sent. The calling test later finds 200 still in force.
  access.emplace("moretime", "300");
  auto bad = c.Post("/teacher/api/classes/access", h, access);
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400) << bad->body;
}

// Each test starts as a new player with the settings open over the main menu. The dialog tests
// then go through Open() and read its message line with Says(); the two arrangement tests leave
// the dialog alone, join by a direct request, and look at what the game holds after the next
// sign-in.
class ClassDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g.server.started());
    g.h.gm.UserID = g.server.NewPlayer(g.h.device.id, "SAM");
    g.h.gm.UserName = "SAMREX";
    g.h.Load("MainMenu");
    g.h.engine.LoadSceneOnTop("SettingsScreen");
    g.h.Frames(2);
  }
  void Open() {
    ASSERT_TRUE(g.h.Press("ClassButton"));
    ASSERT_TRUE(g.Await([&] { return g.h.Shown("ClassDialog"); }));
  }
  bool Says(const std::string& text) {
    // Waits for this exact text, so messages shown on the way to it do no harm; false means it
    // never came.
    return g.Await([&] { return g.h.Text("ClassMessage") == text; });
  }
  ServerGame g;
};

TEST_F(ClassDialogTest, AChildJoinsByCodeSeesTheClassAndLeavesIt) {
  const std::string code = MakeClass(g.server, "Year 4 Oak");
  Open();
  // Waiting for this line means the dialog has settled after opening before a code is typed.
  ASSERT_TRUE(Says("Type the code your teacher gave you."));
  EXPECT_FALSE(g.h.Shown("ClassRow0"));
  std::string lower = code;
  // Works because a join code is all capitals, so 'Q' becomes 'q'. Joining with the result shows
  // that the case typed does not matter.
  for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
  g.h.Type("ClassCodeInput", lower);
  ASSERT_TRUE(g.h.Press("JoinClassButton"));
  ASSERT_TRUE(Says("You joined Year 4 Oak!")) << g.h.Text("ClassMessage");
  EXPECT_TRUE(g.h.Shown("ClassRow0"));
  EXPECT_EQ(g.h.Text("ClassRow0Name"), "Year 4 Oak");

  Form f;
  f.Add("id", *g.h.gm.UserID);
  // Asks the server itself, so the row on the screen is not the only sign of having joined.
  EXPECT_NE(g.server.Post("/myclasses", f).find("Year 4 Oak"), std::string::npos);

  ASSERT_TRUE(g.h.Press("ClassRow0Leave"));
  ASSERT_TRUE(Says("You left Year 4 Oak."));
  EXPECT_FALSE(g.h.Shown("ClassRow0"));
  EXPECT_EQ(g.server.Post("/myclasses", f).find("Year 4 Oak"), std::string::npos);
}

TEST_F(ClassDialogTest, AWrongOrShortCodeSaysSoAndJoinsNothing) {
  MakeClass(g.server, "Year 4 Oak");
  Open();
  ASSERT_TRUE(Says("Type the code your teacher gave you."));
  g.h.Type("ClassCodeInput", "ABC");
  g.h.Press("JoinClassButton");
  // Read straight after the press with no waiting: a code of the wrong length is turned down
  // without asking the server.
  EXPECT_EQ(g.h.Text("ClassMessage"), "A class code has 8 letters.");
  // Eight letters pass the length check, so this code does go to the server and its answer has to
  // be waited for.
  g.h.Type("ClassCodeInput", "QQQQQQQQ");
  g.h.Press("JoinClassButton");
  ASSERT_TRUE(Says("No class has that code. Check it with your teacher."));
  EXPECT_FALSE(g.h.Shown("ClassRow0"));
}

TEST_F(ClassDialogTest, NoServerIsSaidAndTheDialogStillCloses) {
  // Set before Open(), because the dialog asks the server as soon as it opens. The player was
  // already made on the real one in SetUp().
  g.h.gm.ServerURL = "http://127.0.0.1:1";  // nothing listens there
  Open();
  ASSERT_TRUE(Says("Could not reach the server. Try again in a moment."));
  ASSERT_TRUE(g.h.Press("CloseClassButton"));
  ASSERT_TRUE(g.Await([&] { return !g.h.Shown("ClassDialog"); }));
  EXPECT_TRUE(g.h.Shown("SettingsScreen"));
}

TEST_F(ClassDialogTest, TheClassArrangementsReachTheGameAtSignIn) {
  // Five seconds and calm mode are set together to see which wins: fluencyMs ends at 0, not 5000.
  const std::string code = MakeClass(g.server, "Year 4 Oak",
                                     {{"fluencyseconds", "5"}, {"calm", "1"}, {"audio", "1"}, {"nextbutton", "1"},
                                      {"timealert", "1"}, {"keyboardonly", "1"}});
  test::TempDir config;
  // A folder of its own, so the settings loaded from it below can only have been written during
  // this test.
  g.h.gm.ConfigDir = config.File("");
  Form join;
  join.Add("id", *g.h.gm.UserID).Add("code", code);
  ASSERT_NE(g.server.Post("/joinclass", join), "FAILURE");
  // The next sign-in takes them.
  g.h.gm.SetUser(g.h.gm.UserName, g.h.gm.UserID);
  // Loading the menu after SetUser() plays the part of the next start, when the class's settings
  // are fetched.
  g.h.Load("MainMenu");
  ASSERT_TRUE(g.Await([&] { return g.h.engine.log().Contains("Class arrangements applied"); }));
  // Loaded from the folder and not taken from the running game, so this also shows that they were
  // saved.
  const AccessArrangements a = AccessArrangements::Load(g.h.gm.ConfigDir, *g.h.gm.UserID);
  EXPECT_TRUE(a.audio);
  EXPECT_TRUE(a.nextButton);
  EXPECT_TRUE(a.timeAlert);
  EXPECT_TRUE(a.keyboardOnly);
  EXPECT_FALSE(a.largeText) << "what the class does not set stays the child's own";
  ASSERT_NE(FactCache::Of(g.h.engine), nullptr);
  EXPECT_EQ(FactCache::Of(g.h.engine)->Book().fluencyMs, 0) << "calm mode: no time limit";
}

// What the teacher sets for this child from the class page reaches the game at the next
// sign-in, on top of what the child chose on this device.
TEST_F(ClassDialogTest, AChildsOwnAccessSettingsFromTheTeacherReachTheGameAtSignIn) {
  const std::string code = MakeClass(g.server, "Year 4 Oak");
  g.h.gm.store = std::make_shared<MemoryStore>();
  // The desktop asks for less motion, and the child has not chosen calm motion themselves.
  g.h.gm.SetReducedMotionAsked(true);
  // A copy: the change to it counts only once SetAccess() has taken it.
  AccessArrangements mine = g.h.gm.Access();
  mine.keyboardOnly = true;
  ASSERT_TRUE(g.h.gm.SetAccess(mine));
  // At this point calm motion comes from the desktop alone. Without that starting point the last
  // check could not show that the teacher's setting turned it into a choice.
  ASSERT_TRUE(g.h.gm.Access().calmFromDesktop);
  Form join;
  join.Add("id", *g.h.gm.UserID).Add("code", code);
  ASSERT_NE(g.server.Post("/joinclass", join), "FAILURE");
  // Has to follow the join, since it looks the child up on the class page.
  SetFirstChildsAccess(g.server, {{"font", "opendyslexic"}, {"largetext", "1"}, {"highcontrast", "1"},
                                  {"calmmotion", "1"}, {"switchplay", "1"}, {"scanseconds", "3"},
                                  {"moretime", "200"}});
  g.h.gm.SetUser(g.h.gm.UserName, g.h.gm.UserID);
  g.h.Load("MainMenu");
  ASSERT_TRUE(g.Await([&] { return g.h.engine.log().Contains("Class arrangements applied"); }));
  const AccessArrangements& a = g.h.gm.Access();
  EXPECT_EQ(a.font, AccessFont::OpenDyslexic);
  EXPECT_TRUE(a.largeText && a.highContrast && a.calmMotion && a.switchPlay);
  EXPECT_EQ(a.scanSeconds, 3);
  EXPECT_EQ(a.timePercent, 200);
  EXPECT_TRUE(a.keyboardOnly) << "the child's own choice stays";
  EXPECT_FALSE(a.audio) << "what the teacher left off is not turned on";
  // Kept on the device, so the next run starts with them even offline.
  g.h.gm.ReloadAccess();
  EXPECT_EQ(g.h.gm.Access(), a);
  // The teacher's calm motion is a choice: it stays when the desktop stops asking.
  g.h.gm.SetReducedMotionAsked(false);
  EXPECT_TRUE(g.h.gm.Access().calmMotion);
}

}  // namespace
}  // namespace brontix
