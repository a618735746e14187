#include <gtest/gtest.h>

#include "platform/Button.h"
#include "tests/social/SocialFixture.h"

namespace brontix {
namespace {

class AddByCode : public SocialFixture {
 protected:
  void Open() {
    OpenFriends(Board({}));
    h.Press("AddFriendButton");
    h.Frames(1);
  }
  // Types the code, taps the try button and waits out the pause before the request.
  FakeHttp::Request* Try(const std::string& code) {
    h.Type("FriendIDText", code);
    EXPECT_TRUE(h.Press("TryButton"));
    h.Seconds(2);
    h.Frames(1);
    return Last("/addfriendfromcode");
  }
};

TEST_F(AddByCode, OpensOnCodeEntry) {
  Open();
  EXPECT_TRUE(h.Shown("FriendAddWrapper"));
  for (const char* hidden : {"FriendAddLoading", "SuccessPanel", "FailurePanel"}) EXPECT_FALSE(h.Shown(hidden)) << hidden;
}

TEST_F(AddByCode, SendsTheCodeAsTypedAfterAPause) {
  Open();
  h.Type("FriendIDText", "stEgo001");
  h.Press("TryButton");
  h.Press("TryButton");
  EXPECT_FALSE(h.Shown("FriendAddWrapper"));
  EXPECT_TRUE(h.Shown("FriendAddLoading"));
  h.Seconds(1.9);
  EXPECT_EQ(Sent("/addfriendfromcode"), 0u);
  h.Seconds(0.2);
  ASSERT_EQ(Sent("/addfriendfromcode"), 1u);
  FakeHttp::Request* sent = Last("/addfriendfromcode");
  EXPECT_EQ(Fields(*sent), (std::vector<std::string>{"apikey", "id", "friendid"}));
  EXPECT_EQ(sent->Field("id"), kMe);
  EXPECT_EQ(sent->Field("friendid"), "stEgo001");
}

TEST_F(AddByCode, TheReplyPicksThePanel) {
  struct Case {
    const char* name;
    bool network;
    const char* reply;
    bool followed;
  };
  for (const Case& c : {Case{"followed", false, "OK", true}, Case{"refused", false, "FAILURE", false},
                        Case{"lower case is not the word", false, "failure", true},
                        Case{"no reply", true, "", false}}) {
    SCOPED_TRACE(c.name);
    Open();
    const size_t lists = Sent("/globalleaderboard");
    FakeHttp::Request* sent = Try("STEGO001");
    ASSERT_NE(sent, nullptr);
    if (c.network) FakeHttp::Fail(sent);
    else FakeHttp::Reply(sent, c.reply);
    h.Frames(2);
    EXPECT_FALSE(h.Shown("FriendAddLoading"));
    EXPECT_EQ(h.Shown("SuccessPanel"), c.followed);
    EXPECT_EQ(h.Shown("FailurePanel"), !c.followed);
    // Only a follow changes the list beneath.
    EXPECT_EQ(Sent("/globalleaderboard"), lists + (c.followed ? 1 : 0));
    http.requests.clear();
  }
}

TEST_F(AddByCode, AnEmptyCodeDoesNothing) {
  Open();
  h.Press("TryButton");
  h.Seconds(3);
  EXPECT_TRUE(h.Shown("FriendAddWrapper"));
  EXPECT_EQ(Sent("/addfriendfromcode"), 0u);
}

TEST_F(AddByCode, EveryCloseButtonClosesTheDialog) {
  for (const char* button : {"CloseFriendAddButton", "HomeButton", "HomeButton2"}) {
    SCOPED_TRACE(button);
    Open();
    if (std::string(button) != "CloseFriendAddButton") {
      FakeHttp::Reply(Try("STEGO001"), button == std::string("HomeButton") ? "OK" : "FAILURE");
      h.Frames(1);
    }
    ASSERT_TRUE(h.Press(button));
    h.Frames(1);
    EXPECT_FALSE(Loaded("AddFriend"));
  }
}

}  // namespace
}  // namespace brontix
