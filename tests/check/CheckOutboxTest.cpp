// Results waiting on the device: written to the config folder before anything is sent, sent
// when the device is online, removed once the server has them, and kept across a restart.
#include <filesystem>
#include <fstream>

#include "core/CheckOutbox.h"
#include "core/KeptFile.h"
#include "tests/check/CheckFixture.h"

namespace brontix {
namespace {

CheckRecord Sample(const std::string& id) {
  CheckRecord r;
  r.checkid = id;
  r.timestamp = 1766448000;
  // Two right answers and one left blank, which matches the score of 2. The blank one checks that
  // an empty answer survives encoding and sending.
  r.questions = {{6, 7, "42", 1500}, {8, 9, "", 6000}, {12, 12, "144", 4321}};
  r.score = 2;
  return r;
}

class CheckOutboxTest : public CheckFixture {
 protected:
  std::string File() { return KeptFile(dir.path + "/" + CheckOutbox::kFile).Read().value_or("<none>"); }
};

TEST_F(CheckOutboxTest, ALineReadsBackAsItWasAndBrokenLinesAreSkipped) {
  std::vector<CheckOutbox::Pending> list = {{"CODE1234", Sample("a1")}, {"OTHER999", Sample("b2")}};
  const std::string text = CheckOutbox::Encode(list);
  EXPECT_EQ(CheckOutbox::Decode(text), list);
  // The good lines sit between a line without tabs, a line with a word where the timestamp
  // belongs, and an empty line. Decoding must drop those three and still keep the order of the
  // rest.
  const std::string broken = "half a line\n" + text + "CODE1234\tc3\tsoon\t6x7\t42\t1\n\n";
  EXPECT_EQ(CheckOutbox::Decode(broken), list);
}

TEST_F(CheckOutboxTest, OfflineTheResultWaitsInTheFileAndTheNextRunSendsItOnce) {
  h.device.online = false;
  CheckOutbox* box = CheckOutbox::Instance(h.engine);
  box->Add(kPlayer, Sample("a1"));
  // Long enough for a send to have started if the outbox ignored the offline state.
  h.Seconds(5);
  EXPECT_TRUE(http.To("/checkresult").empty()) << "nothing goes out offline";
  EXPECT_NE(File().find("a1"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/" + CheckOutbox::kFile + ".new"));

  // The game closes; a new run on the same device finds the result and sends it.
  Harness next;
  FakeHttp& nextHttp = FakeHttp::Install(next.engine);
  next.gm.ConfigDir = dir.path;
  // The second harness shares only the config folder with the first, so the one pending result can
  // have come from nowhere but the file.
  CheckOutbox* again = CheckOutbox::Instance(next.engine);
  ASSERT_EQ(again->pending().size(), 1u);
  next.Frames(2);
  auto sent = nextHttp.To("/checkresult");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Field("id"), kPlayer);
  EXPECT_EQ(sent[0]->Field("checkid"), "a1");
  EXPECT_EQ(sent[0]->Field("questions"), "6x7,8x9,12x12");
  // The unanswered question keeps its empty place, so the three lists line up by position: the
  // second entries are 8x9, nothing and 6000.
  EXPECT_EQ(sent[0]->Field("answers"), "42,,144");
  EXPECT_EQ(sent[0]->Field("times"), "1500,6000,4321");
  EXPECT_EQ(sent[0]->form.fields.front().first, "apikey");
  FakeHttp::Reply(sent[0], "OK");
  // Time for a repeat to show up, should the accepted result still be queued.
  next.Seconds(5);
  EXPECT_EQ(nextHttp.To("/checkresult").size(), 1u) << "sent once";
  EXPECT_TRUE(again->pending().empty());
  EXPECT_EQ(File(), "");
}

TEST_F(CheckOutboxTest, ALostTransferIsTriedAgainAndARefusedResultIsDropped) {
  CheckOutbox* box = CheckOutbox::Instance(h.engine);
  box->Add(kPlayer, Sample("a1"));
  box->Add(kPlayer, Sample("b2"));
  // Same check id as the first, so three calls to Add leave two results pending.
  box->Add(kPlayer, Sample("a1"));
  EXPECT_EQ(box->pending().size(), 2u) << "one check id once";
  h.Frames(1);
  ASSERT_EQ(http.To("/checkresult").size(), 1u);
  FakeHttp::Fail(http.To("/checkresult")[0]);
  h.Seconds(1);
  EXPECT_EQ(http.To("/checkresult").size(), 1u) << "a pause before trying again";
  ASSERT_TRUE(h.Until([&] { return http.To("/checkresult").size() == 2; }, 200));
  // The retry is the first result again; a lost transfer does not move it behind b2.
  EXPECT_EQ(http.To("/checkresult")[1]->Field("checkid"), "a1");
  // A refusal is set up by hand: the transfer completes, but with an HTTP error and status 400.
  // Unlike the lost transfer above, the server did answer, so the result is given up instead of
  // sent again.
  auto* refused = http.To("/checkresult")[1];
  refused->transfer->httpError = true;
  refused->transfer->status = 400;
  refused->transfer->body = "unknown player 'CODE1234'";
  refused->transfer->done = true;
  // The limit is 10 here against 200 for the retry, so b2 has to follow without the long pause.
  ASSERT_TRUE(h.Until([&] { return http.To("/checkresult").size() == 3; }, 10));
  EXPECT_EQ(http.To("/checkresult")[2]->Field("checkid"), "b2") << "the refused one does not block the rest";
  // Only b2 is left. It has been sent but not answered, and a result stays pending until the
  // server replies.
  EXPECT_EQ(box->pending().size(), 1u);
}

TEST_F(CheckOutboxTest, AKeptFileIsReplacedWholeOrNotAtAll) {
  // The folder "sub" does not exist yet, so the first write has to create it.
  KeptFile f(dir.path + "/sub/kept");
  ASSERT_TRUE(f.Write("one\n"));
  ASSERT_TRUE(f.Write("two\n"));
  EXPECT_EQ(f.Read(), "two\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/sub/kept.new"));
  // A folder in the way of the file: the write fails and nothing is left behind.
  std::filesystem::create_directories(dir.path + "/blocked/kept");
  // The target name is taken by a folder, so the new content cannot be put in its place.
  EXPECT_FALSE(KeptFile(dir.path + "/blocked/kept").Write("x"));
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/blocked/kept.new"));
}

TEST_F(CheckOutboxTest, ArrangementsAreKeptPerPlayerAndAllOffLeavesNoLine) {
  AccessArrangements a;
  a.audio = a.keyboardOnly = true;
  ASSERT_TRUE(AccessArrangements::Save(dir.path, "AAAA1111", a));
  AccessArrangements b;
  b.largeText = true;
  ASSERT_TRUE(AccessArrangements::Save(dir.path, "BBBB2222", b));
  EXPECT_EQ(AccessArrangements::Load(dir.path, "AAAA1111"), a);
  EXPECT_EQ(AccessArrangements::Load(dir.path, "BBBB2222"), b);
  // Saving all arrangements off removes this player's line, and loading then gives the defaults.
  ASSERT_TRUE(AccessArrangements::Save(dir.path, "AAAA1111", {}));
  EXPECT_EQ(AccessArrangements::Load(dir.path, "AAAA1111"), AccessArrangements{});
  // The other player's line is untouched; its single 1 among five digits is largeText, the one
  // arrangement switched on.
  EXPECT_EQ(KeptFile(dir.path + "/" + AccessArrangements::kFile).Read(), "BBBB2222 00010\n");
  EXPECT_FALSE(AccessArrangements::Save(dir.path, "TWO WORDS", a)) << "a code with a space would break the file";
  EXPECT_FALSE(AccessArrangements::Save("", "AAAA1111", a));
}

}  // namespace
}  // namespace brontix
