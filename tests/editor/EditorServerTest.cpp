// The editor against a real brontix-server on loopback.
#include <gtest/gtest.h>


#include "core/RecordReader.h"
#include "levels/LevelScenes.h"
#include "platform/http/CurlHttpClient.h"
#include "tests/editor/EditorFixture.h"
#include "tests/profiles/LocalServer.h"

namespace brontix {

namespace {
class EditorServer : public EditorFixture {
 protected:
  // The base fixture starts with the fake network, so the real client replaces it here. The player
  // is created on the server first, because the code it returns is what the game signs in with.
  EditorServer() {
    h.engine.SetHttp(std::make_unique<CurlHttpClient>());
    h.gm.ServerURL = server.base();
    code = server.NewPlayer(h.device.id, "ROSA");
    h.gm.SetUser("ROSARAPTOR", code);
  }
  // The game's keep-alive connection would hold the server's stop back by seconds.
  ~EditorServer() override { h.engine.SetHttp(std::make_unique<NoNetworkHttpClient>()); }
  // Returns void because gtest's ASSERT macros need it. GoTo(1) stops on the tables page so that 7
  // can be pressed before the second GoTo adds 3. The reply crosses a real connection, so the end
  // is awaited instead of counted in frames. A refused level leads to the main menu too, so both
  // tests can use this.
  void ShareLevel(const std::string& name) {
    Open();
    GoTo(1);
    h.Press("Table7");  // with the 3 GoTo chose next
    GoTo(CreateLevel::kLastPage);
    Name(name, "Threes and sevens");
    ASSERT_TRUE(h.Press("ShareButton"));
    ASSERT_TRUE(h.Await([&] { return h.Scene() == "MainMenu"; }));
  }

  LocalServer server;
  std::string code;
};

TEST_F(EditorServer, TheServerStoresTheSharedLevelAndItBecomesCurrent) {
  ASSERT_TRUE(server.started());
  ASSERT_EQ(code.size(), 8u) << code;
  ShareLevel("Rosa Run");
  ASSERT_TRUE(h.gm.CurrentLevel.levelid.has_value());
  // The level is read back from the server by its id, so the checks cover what was stored and not
  // just what the game kept.
  Form f;
  f.Add("id", *h.gm.CurrentLevel.levelid);
  auto stored = ReadRecord<Level>(server.Post("/level", f));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->levelname, "Rosa Run");
  EXPECT_EQ(stored->timestables, (std::vector<int>{3, 7}));
  // Only the tables were chosen, so time, type and lives are the designed defaults.
  EXPECT_EQ(stored->problemtime, 30);
  EXPECT_EQ(stored->problemtypes, 1);
  EXPECT_EQ(stored->lives, 3);
  // Shown to everyone under the creator's public id, not the secret code.
  EXPECT_EQ(stored->userid, server.PublicId(code));
  EXPECT_NE(stored->userid, code);
  EXPECT_EQ(stored->timestamp, h.wall.now);
  EXPECT_EQ(h.gm.CurrentLevel.levelname, "Rosa Run");
  ASSERT_FALSE(h.gm.toastQueue.empty());
  EXPECT_EQ(h.gm.toastQueue.back(), (ToastEvent{"Rosa Run has been created! Play Now?", 10, 2}));
}

TEST_F(EditorServer, ARudeNameIsRefused) {
  ASSERT_TRUE(server.started());
  ShareLevel("Bullshit Level");
  EXPECT_FALSE(h.gm.CurrentLevel.levelid.has_value());
  ASSERT_FALSE(h.gm.toastQueue.empty());
  EXPECT_EQ(h.gm.toastQueue.back(), (ToastEvent{"Unable to create Bullshit Level", 3, 0}));
}

}  // namespace
}  // namespace brontix
