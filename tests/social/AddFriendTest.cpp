/*
 * Runs the add-by-code dialog against a fake HTTP layer and checks which of its panels is shown
 * after typing, waiting and a reply. Open comes first: it loads the social screen and presses the
 * button that brings up the dialog. Try then types a code and hands back the pending request,
 * which the test answers or fails by hand before stepping more frames. Requests stay recorded in
 * http, so counts are compared with an earlier count or start from a cleared list.
 */
#include <gtest/gtest.h>

#include "platform/Button.h"
#include "social/AddFriend.h"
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
    // EXPECT rather than ASSERT, because gtest's fatal checks compile only in functions that
    // return void.
    EXPECT_TRUE(h.Press("TryButton"));
    h.Seconds(2);
    // The pause ends near two seconds, so one more frame makes sure the clock is past that edge.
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
  // 1.9 seconds is still inside the pause; 0.2 more makes 2.1 and lets the request out. The count
  // of one also shows that the second tap added nothing.
  EXPECT_EQ(Sent("/addfriendfromcode"), 0u);
  h.Seconds(0.2);
  ASSERT_EQ(Sent("/addfriendfromcode"), 1u);
  FakeHttp::Request* sent = Last("/addfriendfromcode");
  EXPECT_EQ(Fields(*sent), (std::vector<std::string>{"apikey", "id", "friendid"}));
  EXPECT_EQ(sent->Field("id"), kMe);
  EXPECT_EQ(sent->Field("friendid"), "stEgo001");
}

// Only "FAILURE" means no such code; a server that was not heard is said to be so, and an
// empty reply or a web page from something in the way is no follow.
TEST_F(AddByCode, TheReplyPicksThePanelAndItsWords) {
  struct Case {
    const char* name;
    int network;  // 0 answered, 1 network failure, 2 HTTP error
    const char* reply;
    bool followed;
    const char* words;
  };
  for (const Case& c : {Case{"followed", 0, "OK", true, ""},
                        Case{"refused", 0, "FAILURE", false, AddFriend::kNotFoundText},
                        Case{"lower case is not the word", 0, "failure", true, ""},
                        Case{"no reply", 1, "", false, AddFriend::kUnreachableText},
                        Case{"server fault", 2, "FAILURE", false, AddFriend::kUnreachableText},
                        Case{"empty", 0, "", false, AddFriend::kUnreachableText},
                        Case{"a web page", 0, "\n<!DOCTYPE html><html>Sign in to the Wi-Fi</html>", false,
                             AddFriend::kUnreachableText}}) {
    SCOPED_TRACE(c.name);
    Open();
    // Counted after Open, because loading the social screen asks for the board as well.
    const size_t lists = Sent("/globalleaderboard");
    FakeHttp::Request* sent = Try("STEGO001");
    ASSERT_NE(sent, nullptr);
    if (c.network == 1) {
      FakeHttp::Fail(sent);
    } else {
      FakeHttp::Reply(sent, c.reply);
      // The body stays FAILURE while the transfer is marked as an HTTP error, so this case shows
      // that the error outranks the word: the text is kUnreachableText, not kNotFoundText.
      if (c.network == 2) sent->transfer->status = 502, sent->transfer->httpError = true;
    }
    h.Frames(2);
    EXPECT_FALSE(h.Shown("FriendAddLoading"));
    EXPECT_EQ(h.Shown("SuccessPanel"), c.followed);
    EXPECT_EQ(h.Shown("FailurePanel"), !c.followed);
    if (!c.followed) EXPECT_EQ(h.Text("FailureText"), c.words);
    // Only a follow changes the list beneath.
    EXPECT_EQ(Sent("/globalleaderboard"), lists + (c.followed ? 1 : 0));
    http.requests.clear();
  }
}

TEST_F(AddByCode, AnEmptyCodeDoesNothing) {
  Open();
  h.Press("TryButton");
  // Longer than the pause before a request, so one that was merely delayed would be counted below.
  h.Seconds(3);
  EXPECT_TRUE(h.Shown("FriendAddWrapper"));
  EXPECT_EQ(Sent("/addfriendfromcode"), 0u);
}

TEST_F(AddByCode, EveryCloseButtonClosesTheDialog) {
  for (const char* button : {"CloseFriendAddButton", "HomeButton", "HomeButton2"}) {
    SCOPED_TRACE(button);
    Open();
    if (std::string(button) != "CloseFriendAddButton") {
      // HomeButton sits on the success panel and HomeButton2 on the failure panel, so the reply is
      // chosen to bring up the button under test. The close button needs no request.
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
