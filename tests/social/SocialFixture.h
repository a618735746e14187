#pragma once
// A headless game with the social screens, the level dialogs, a fake server answering on the
// frame the test chooses, and a signed-in player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Color.h"
#include "tests/harness/Harness.h"
#include "tests/harness/FakeHttp.h"

namespace brontix {

class SocialFixture : public ::testing::Test {
 protected:
  static constexpr const char* kMe = "MECODE01";      // the secret code, sent when acting
  static constexpr const char* kMePublic = "MEPUBLIC";  // how lists name the player

  SocialFixture();

  static Leader Player(const std::string& id, const std::string& name, int score,
                       const std::string& country = "GB");
  static std::string Board(const std::vector<Leader>& players);
  static std::string FriendJson(const Friend& f);
  static std::string LevelJson(const Level& l);
  static Friend Stego(int levels = 0);

  // The newest request to the path, or null.
  FakeHttp::Request* Last(const std::string& path);
  size_t Sent(const std::string& path) { return http.To(path).size(); }
  // Opens the social screen and answers its first list with this reply.
  void OpenFriends(const std::string& reply);
  // Texts of "PlayerNameText" of the rows shown, top to bottom.
  std::vector<std::string> RowNames() const;
  bool Loaded(const std::string& scene) const { return h.engine.IsSceneLoaded(scene); }
  Color Tint(Object* o) const;
  bool Toasted(const std::string& text) const;
  // The field names of a request, in order.
  static std::vector<std::string> Fields(const FakeHttp::Request& r);

  Harness h;
  FakeHttp& http;
};

// Sets the time zone for one test and puts the old one back after it.
class TimeZone {
 public:
  explicit TimeZone(const char* tz);
  ~TimeZone();

 private:
  std::string old_;
  bool had_ = false;
};

}  // namespace brontix
