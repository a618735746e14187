// The one outbox against a server that is away, busy, refusing or back: how often it asks,
// how long it waits, what it keeps aside, and that all that waited goes out once it answers.
#include "core/Outbox.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/FactCache.h"
#include "core/KeptStore.h"
#include "tests/harness/FakeHttp.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

// A game with a kept store in memory and a server whose every reply the test gives.
class OutboxTest : public ::testing::Test {
 protected:
  OutboxTest() {
    h.gm.store = store;
    h.gm.ServerURL = "http://server";
  }
  Outbox& box() { return *Outbox::Of(h.engine); }
  void AddSome(int n) {
    for (int i = 0; i < n; ++i)
      box().Add({i % 2 ? "/checkresult" : "/setfluency", Form().Add("apikey", "KEY").Add("id", "CODE1234"),
                 "r" + std::to_string(i)});
  }
  // Every request still under way gets this answer; how many there were.
  int AnswerAll(long status, double retryAfter = -1) {
    int n = 0;
    for (auto& r : http.requests) {
      if (r.transfer->done) continue;
      r.transfer->status = status;
      r.transfer->httpError = status >= 400;
      r.transfer->error = status >= 400 ? "HTTP " + std::to_string(status) + ": nope" : "";
      r.transfer->retryAfter = retryAfter;
      r.transfer->done = true;
      ++n;
    }
    return n;
  }
  // Steps the seconds with the server answering every request at once with this status;
  // the real-clock time of each request.
  std::vector<double> Run(double seconds, long status, double retryAfter = -1) {
    std::vector<double> at;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      h.Frames(1);
      for (int i = AnswerAll(status, retryAfter); i > 0; --i) at.push_back(h.engine.clock().realTime());
    }
    return at;
  }

  std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
  Harness h;
  FakeHttp& http = FakeHttp::Install(h.engine);
};

class AwayTest : public OutboxTest, public ::testing::WithParamInterface<long> {};

TEST_P(AwayTest, AServerThatIsAwayIsAskedLessAndLessOftenNotOnceEachPerFewSeconds) {
  AddSome(3);
  {
    const std::vector<double> at = Run(60, GetParam());
    // One queue, one back-off: 2, 4, 8, 16, 32 s (each from its upper half) is five asks a minute.
    EXPECT_GE(at.size(), 3u);
    EXPECT_LE(at.size(), 6u);
    for (size_t i = 2; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], (at[i - 1] - at[i - 2]) * 0.99) << i;
    EXPECT_EQ(box().entries().size(), 3u) << "nothing lost while away";
  }
  // The longest wait is five minutes, never longer.
  const std::vector<double> late = Run(1200, GetParam());
  ASSERT_GE(late.size(), 3u);
  for (size_t i = 1; i < late.size(); ++i) EXPECT_LE(late[i] - late[i - 1], Outbox::kLongestWait + 0.05);
}

// No reply at all, a server fault, a proxy with nothing behind it.
INSTANTIATE_TEST_SUITE_P(Replies, AwayTest, ::testing::Values(0L, 500L, 503L));

class RetryAfterTest : public OutboxTest, public ::testing::WithParamInterface<double> {};

TEST_P(RetryAfterTest, IsWaitedOutEvenWhenLongerThanTheBackOff) {
  AddSome(1);
  h.Frames(1);
  ASSERT_EQ(AnswerAll(503, GetParam()), 1);
  EXPECT_TRUE(Run(GetParam() - 1, 503).empty());
  EXPECT_EQ(Run(2, 503).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Seconds, RetryAfterTest, ::testing::Values(30.0, 3600.0));

TEST_F(OutboxTest, EverythingKeptGoesOutOneAfterAnotherAsSoonAsTheServerAnswers) {
  AddSome(10);
  Run(40, 503);
  ASSERT_GT(box().waitLeft(), 1) << "in its back-off";
  http.requests.clear();
  // Another screen's request is answered: the server is back, and the queue does not wait.
  box().Wake();
  int frames = 0;
  while (!box().entries().empty() && frames < 60) {
    h.Frames(1);
    ++frames;
    int under = 0;
    for (auto& r : http.requests) under += r.transfer->done ? 0 : 1;
    EXPECT_LE(under, 1) << "one at a time";
    AnswerAll(200);
  }
  EXPECT_TRUE(box().entries().empty());
  EXPECT_EQ(http.requests.size(), 10u) << "each once";
  EXPECT_EQ(store->texts.at(Outbox::kFile), Outbox::Encode({}));
}

TEST_F(OutboxTest, ARefusalIsKeptAsideWithItsReasonButBusyAndTimeOutAreTriedAgain) {
  struct Case {
    long status;
    bool aside;
  };
  for (Case c : {Case{400, true}, Case{404, true}, Case{413, true}, Case{408, false}, Case{429, false},
                 Case{502, false}}) {
    SCOPED_TRACE(c.status);
    const size_t asideBefore = box().refused().size();
    box().Add({"/checkresult", Form().Add("id", "CODE1234"), "s" + std::to_string(c.status)});
    h.Frames(1);
    ASSERT_EQ(AnswerAll(c.status), 1);
    h.Frames(1);
    EXPECT_EQ(box().refused().size(), asideBefore + (c.aside ? 1 : 0));
    EXPECT_EQ(box().Holds("s" + std::to_string(c.status)), !c.aside);
    if (c.aside) {
      EXPECT_EQ(box().refused().back().reason, "HTTP " + std::to_string(c.status) + ": nope");
      EXPECT_NE(store->texts[Outbox::kAsideFile].find("s" + std::to_string(c.status)), std::string::npos);
    }
    Run(Outbox::kLongestWait, 200);
    EXPECT_FALSE(box().Holds("s" + std::to_string(c.status)));
  }
  EXPECT_TRUE(h.engine.log().Contains("kept aside, 3 so far"));
  EXPECT_FALSE(h.engine.log().Contains("CODE1234")) << "the form is not logged";
}

TEST_F(OutboxTest, AFullStoreIsSaidOnceAndWhatWasKeptStays) {
  AddSome(1);
  const std::string before = store->texts.at(Outbox::kFile);
  store->full = true;
  AddSome(3);
  EXPECT_EQ(store->texts.at(Outbox::kFile), before) << "the kept text is not dropped";
  EXPECT_FALSE(box().kept());
  EXPECT_EQ(box().entries().size(), 3u) << "the new ones wait in memory";
  EXPECT_EQ(std::count_if(h.gm.toastQueue.begin(), h.gm.toastQueue.end(),
                          [](const ToastEvent& t) { return t.ToastText == Outbox::kFullToast; }),
            1);
}

TEST_F(OutboxTest, AFullStoreDuringPracticeIsSaidTooAndTheAnswersStayForTheRun) {
  h.gm.SetUser("REX", std::string("REXCODE1"));
  store->full = true;
  FactCache* cache = FactCache::Of(h.engine);
  const int fact = *facts::FactBook::Index(6, 7);
  cache->Answer(fact, facts::Form::Product, 1500, true);
  cache->EndSession();
  EXPECT_EQ(cache->Book().at(fact).recent.size(), 1u);
  EXPECT_EQ(cache->pending().size(), 1u) << "the batch waits in memory";
  EXPECT_EQ(std::count_if(h.gm.toastQueue.begin(), h.gm.toastQueue.end(),
                          [](const ToastEvent& t) { return t.ToastText == Outbox::kFullToast; }),
            1);
}

}  // namespace
}  // namespace brontix
