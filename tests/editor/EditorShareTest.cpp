/*
 * Builds a level in the editor, shares it through the fake server and checks both the request and
 * what each kind of reply does to the game. Build makes the choices page by page, Share presses
 * the button and returns the waiting request, and the test then answers or fails that request and
 * runs frames so the game can react. A refusal or an acceptance leads to the main menu, while a
 * failure stays in the editor.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Button.h"
#include "tests/editor/EditorFixture.h"

namespace brontix {

namespace {
using Fields = std::vector<std::pair<std::string, std::string>>;

class EditorShare : public EditorFixture {
 protected:
  // Chooses tables 7 and 3, 10 seconds, 5 lives, missing numbers, theme 2, calculator 1 and
  // keys 3, and names the level.
  void Build(const std::string& name = "Dino Dash", const std::string& description = "Fast threes") {
    Open();
    GoTo(1);
    h.Press("Table7");
    h.Press("Table3");
    Turn("RightButton");
    h.Press("Time10");
    Turn("RightButton");
    h.Press("Lives5");
    Turn("RightButton");
    h.Press("Type2");
    Turn("RightButton");
    h.Press("THEMETile2");
    Turn("RightButton");
    h.Press("CALCTile1");
    Turn("RightButton");
    h.Press("KEYTile3");
    Turn("RightButton");
    // Seven turns from page 1 must end on page 8. A turn that was held back would leave later
    // presses on the wrong page, so the build stops here.
    ASSERT_EQ(editor().Page, CreateLevel::kLastPage);
    Name(name, description);
  }
  // The frame after the press lets the request go out. The result can be null, so callers check it
  // before use. EXPECT is used because ASSERT cannot return from a function with a result.
  FakeHttp::Request* Share() {
    EXPECT_TRUE(h.Press("ShareButton"));
    h.Frames(1);
    return LastAddLevel();
  }
  // The server's answer to the level that Build makes. Its id appears nowhere in the request, so
  // finding it in the game later proves that the reply was taken.
  static std::string StoredLevel() {
    return nlohmann::json{{"levelname", "Dino Dash"},   {"leveldescription", "Fast threes"},
                          {"levelid", "LVL12345"},      {"userid", "REXCODE1"},
                          {"playername", "REX"},        {"timestables", {3, 7}},
                          {"problemtime", 10},          {"problemtypes", 2},
                          {"lives", 5},                 {"theme", 2},
                          {"calc", 1},                  {"keys", 3},
                          {"timestamp", 1766448000},    {"likeslist", nlohmann::json::array()}}
        .dump();
  }
};

TEST_F(EditorShare, SendsTheLevelAsCatalogued) {
  Build();
  // Set after the level is built, so the timestamp sent must come from the moment of sharing and
  // not from the opening of the editor.
  h.wall.now = 1766500000;
  FakeHttp::Request* r = Share();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->url, h.gm.ServerURL + "/addlevel");
  const Fields want = {{"apikey", h.gm.apiKey},   {"id", "REXCODE1"},        {"timestables", "3,7"},
                       {"problemtime", "10"},     {"problemtypes", "2"},     {"lives", "5"},
                       {"levelname", "Dino Dash"}, {"leveldescription", "Fast threes"},
                       {"theme", "2"},            {"calc", "1"},             {"keys", "3"},
                       {"playername", "REX"},     {"timestamp", "1766500000"}};
  // Compares the whole list, so the order of the fields counts and an extra field fails the test.
  // The tables go out as 3,7 although 7 was pressed first.
  EXPECT_EQ(r->form.fields, want);
  // Nothing has answered yet, so the loading scene is still up.
  EXPECT_TRUE(Loaded("Loading"));
}

TEST_F(EditorShare, AnUntouchedLevelSendsTheDesignedDefaults) {
  Open();
  GoTo(CreateLevel::kLastPage);
  Name("Plain", "Just threes");
  FakeHttp::Request* r = Share();
  ASSERT_NE(r, nullptr);
  // The 3 in timestables is the table GoTo picks to get past the tables page; the other values
  // were never touched.
  for (auto [field, value] : Fields{{"timestables", "3"}, {"problemtime", "30"}, {"lives", "3"},
                                    {"problemtypes", "1"}, {"theme", "0"}, {"calc", "0"}, {"keys", "0"}})
    EXPECT_EQ(r->Field(field), value) << field;
}

TEST_F(EditorShare, AnEmptyNameOrDescriptionSharesNothing) {
  // Leaves out one text at a time, so each is shown to be required by itself.
  for (auto [name, description] : Fields{{"", "About it"}, {"Named", ""}}) {
    Build(name, description);
    h.Press("ShareButton");
    h.Frames(2);
    EXPECT_TRUE(http.requests.empty()) << name << "/" << description;
    EXPECT_FALSE(Loaded("Loading"));
    // A refused press leaves a log line and no toast.
    EXPECT_TRUE(h.engine.log().Contains("NOShare"));
    EXPECT_TRUE(h.gm.toastQueue.empty());
    EXPECT_EQ(h.Scene(), "CreateLevel");
  }
}

TEST_F(EditorShare, BlanksCountAsFilled) {
  Build("  ", " ");
  FakeHttp::Request* r = Share();
  ASSERT_NE(r, nullptr);
  // Only an empty text stops a share; the two spaces go out untrimmed.
  EXPECT_EQ(r->Field("levelname"), "  ");
}

TEST_F(EditorShare, ARefusedLevelIsToldAndTheMainMenuComes) {
  Build();
  // A copy, so the comparison below would notice a refused level taking the current one's place.
  const Level before = h.gm.CurrentLevel;
  FakeHttp::Reply(Share(), "SWEAR");
  h.Frames(2);
  ASSERT_EQ(h.gm.toastQueue.size(), 1u);
  EXPECT_EQ(h.gm.toastQueue[0], (ToastEvent{"Unable to create Dino Dash", 3, 0}));
  EXPECT_EQ(h.Scene(), "MainMenu");
  EXPECT_FALSE(Loaded("Loading"));
  EXPECT_EQ(h.gm.CurrentLevel, before);
}

TEST_F(EditorShare, AnAcceptedLevelBecomesTheCurrentOneWithAPlayToast) {
  Build();
  // Leftovers from earlier play, set so that the zeros checked below can only come from a reset.
  h.gm.LevelScore = 55;
  h.gm.Corrects[2][6] = 4;
  FakeHttp::Reply(Share(), StoredLevel());
  h.Frames(2);
  EXPECT_EQ(h.gm.CurrentLevel.levelid, "LVL12345");
  EXPECT_EQ(h.gm.CurrentLevel.timestables, (std::vector<int>{3, 7}));
  EXPECT_EQ(h.gm.CurrentLevel.problemtypes, 2);
  EXPECT_EQ(h.gm.LevelScore, 0);
  EXPECT_EQ(h.gm.Corrects[2][6], 0);
  ASSERT_EQ(h.gm.toastQueue.size(), 1u);
  EXPECT_EQ(h.gm.toastQueue[0], (ToastEvent{"Dino Dash has been created! Play Now?", 10, 2}));
  EXPECT_EQ(h.Scene(), "MainMenu");
}

// A lost or unreadable reply is no created level: the editor stays, with the level, for another try.
TEST_F(EditorShare, AFailedShareKeepsTheEditorAndCanBeSentAgain) {
  // The empty entry stands for a request that fails outright. The second reply is not JSON, and
  // the third is JSON with a text where lives needs a number.
  for (const char* reply : {"", "Error", "{\"lives\": \"five\"}"}) {
    Build();
    const Level before = h.gm.CurrentLevel;
    FakeHttp::Request* r = Share();
    if (*reply) FakeHttp::Reply(r, reply);
    else FakeHttp::Fail(r);
    h.Frames(2);
    EXPECT_EQ(h.Scene(), "CreateLevel") << reply;
    EXPECT_FALSE(Loaded("Loading")) << reply;
    EXPECT_EQ(h.gm.CurrentLevel, before) << reply;
    ASSERT_EQ(h.gm.toastQueue.size(), 1u) << reply;
    EXPECT_EQ(h.gm.toastQueue[0].ToastText, "Could not share Dino Dash. Please try again!");
    // Emptied so that the next pass can again expect exactly one toast.
    h.gm.toastQueue.clear();
    const size_t sent = http.To("/addlevel").size();
    Share();
    EXPECT_EQ(http.To("/addlevel").size(), sent + 1) << reply;
    // The tables are still there without being chosen again, so the failed share did not clear the
    // editor.
    EXPECT_EQ(LastAddLevel()->Field("timestables"), "3,7");
    http.requests.clear();
  }
}

TEST_F(EditorShare, ADoubleTapSharesOnce) {
  Build();
  h.Press("ShareButton");
  h.engine.Find<Button>("ShareButton")->interactable = true;  // a tap landing before the frame
  // The button is enabled again, so it cannot be what stops this press; one request means the
  // editor itself ignores a second share.
  h.Press("ShareButton");
  h.Frames(3);
  EXPECT_EQ(http.To("/addlevel").size(), 1u);
}

}  // namespace
}  // namespace brontix
