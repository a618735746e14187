// The "/stats" request: its form, the wait for a connection, the word "Missing", failures and
// the Loading overlay.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "tests/heatmap/HeatmapFixture.h"

namespace brontix {
namespace {

using HeatmapRequest = HeatmapFixture;

TEST_F(HeatmapRequest, AsksForThePlayersStatsUnderTheLoadingOverlay) {
  h.gm.apiKey = "KEY1234567";
  FakeHttp::Request* r = Open();
  ASSERT_NE(r, nullptr);
  // The count is asserted before the fields are indexed, and it also rules out any extra field.
  ASSERT_EQ(r->form.fields.size(), 2u);
  EXPECT_EQ(r->form.fields[0], (std::pair<std::string, std::string>{"apikey", "KEY1234567"}));
  EXPECT_EQ(r->form.fields[1], (std::pair<std::string, std::string>{"id", kMe}));
  EXPECT_TRUE(Loaded("Loading"));
  EXPECT_FALSE(h.Shown("ErrorPanel"));

  FakeHttp::Reply(r, Json(With({{1, 1, 1, 0, 80}})));
  h.Frames(2);
  EXPECT_FALSE(Loaded("Loading"));
  EXPECT_EQ(h.Tagged("HeatmapTile").size(), 144u);
  // The answered request must not be sent again in the frames after the reply.
  EXPECT_EQ(http.To("/stats").size(), 1u);
}

TEST_F(HeatmapRequest, WaitsForTheNetworkBeforeAsking) {
  h.device.online = false;
  // Both the device and the game's own flag are set offline before the heatmap opens, so it starts
  // out without a connection.
  h.gm.IsConnected = false;
  // Open returns null here because no request went out.
  EXPECT_EQ(Open(), nullptr);
  h.Seconds(6);
  EXPECT_TRUE(http.To("/stats").empty());
  EXPECT_TRUE(Loaded("Loading"));
  h.device.online = true;
  // The game may need some frames to notice the connection, so up to 300 are allowed and no exact
  // number is demanded.
  ASSERT_TRUE(h.Until([&] { return !http.To("/stats").empty(); }, 300));
}

TEST_F(HeatmapRequest, MissingMeansNoStatisticsYetAndATapCloses) {
  OpenWith("Missing");
  EXPECT_TRUE(h.Shown("ErrorPanel"));
  EXPECT_NE(h.Text("ErrorText").find("No statistics yet"), std::string::npos);
  EXPECT_TRUE(h.Tagged("HeatmapTile").empty());
  EXPECT_FALSE(Loaded("Loading"));
  ASSERT_TRUE(h.Press("ErrorPanel"));
  h.Frames(1);
  EXPECT_FALSE(Loaded("Heatmap"));
  EXPECT_EQ(h.Scene(), "MainMenu");
}

TEST_F(HeatmapRequest, OnlyTheExactWordIsMissingAndFailuresAreNotShownAsData) {
  struct Case {
    const char* what;
    std::string body;
    bool networkError;
    long status;
  };
  // Each case must end in the "could not be fetched" message, which keeps a near miss such as
  // "missing" apart from a player without statistics.
  const std::vector<Case> cases = {
      {"lower case", "missing", false, 200},
      {"padded", "Missing\n", false, 200},
      {"empty", "", false, 200},
      {"not Stats", "[1,2,3]", false, 200},
      {"no connection", "", true, 0},
      // A failed request's own body, even JSON, is no statistics of the player's.
      {"server error", "{}", false, 500},
  };
  for (const Case& c : cases) {
    FakeHttp::Request* r = Open();
    ASSERT_NE(r, nullptr) << c.what;
    r->transfer->body = c.body;
    r->transfer->networkError = c.networkError;
    r->transfer->status = c.status;
    // Only the 500 case sets this; "no connection" has status 0 and fails through networkError
    // alone.
    r->transfer->httpError = c.status >= 400;
    r->transfer->done = true;
    h.Frames(2);
    EXPECT_TRUE(h.Shown("ErrorPanel")) << c.what;
    EXPECT_NE(h.Text("ErrorText").find("could not be fetched"), std::string::npos) << c.what;
    EXPECT_TRUE(h.Tagged("HeatmapTile").empty()) << c.what;
    EXPECT_FALSE(Loaded("Loading")) << c.what;
    // Each case opens the heatmap afresh, so the old one is unloaded and given a frame to go.
    h.engine.UnloadScene("Heatmap");
    h.Frames(1);
  }
}

TEST_F(HeatmapRequest, TapsBeforeTheStatsArriveStillStepAndTheCellsFollow) {
  FakeHttp::Request* r = Open();
  // The request is still unanswered, so these taps change the title before there are any cells.
  ASSERT_TRUE(h.Press("Container"));
  EXPECT_EQ(h.Text("HMHeaderText"), "Accuracy");
  ASSERT_TRUE(h.Press("Container"));
  EXPECT_EQ(h.Text("HMHeaderText"), "Average Speed");
  FakeHttp::Reply(r, Json(With({{4, 5, 2, 0, 700}})));
  h.Frames(2);
  // The title says speed, so the late cells show speed, not accuracy.
  EXPECT_EQ(Upper(4, 5), "4 × 5");
  // 700 hundredths over 2 right answers is 350 each; the colour lies between those for 2.50s and
  // 6.00s.
  EXPECT_EQ(Lower(4, 5), "3.50s");
  EXPECT_EQ(Tint(4, 5), Scale(6));
}

TEST_F(HeatmapRequest, ClosingWhileTheRequestRunsTakesTheOverlayAway) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(Loaded("Loading"));
  // The reply never comes, so the closing itself has to remove the overlay.
  ASSERT_TRUE(h.Press("HeatmapClose"));
  h.Frames(2);
  EXPECT_FALSE(Loaded("Heatmap"));
  EXPECT_FALSE(Loaded("Loading"));
  EXPECT_EQ(h.Scene(), "MainMenu");
}

}  // namespace
}  // namespace brontix
