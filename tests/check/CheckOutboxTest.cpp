// Results waiting on the device: written to the config folder before anything is sent, sent
// when the device is online, removed once the server has them, and kept across a restart.
#include <filesystem>
#include <fstream>

#include "core/CheckOutbox.h"
#include "core/FolderStore.h"
#include "core/KeptFile.h"
#include "core/Outbox.h"
#include "tests/check/CheckFixture.h"

namespace brontix {
namespace {

// A fixed result with one answer left empty, so two of three are right and the score is 2. The
// empty answer sits in the middle on purpose: it must keep its place when the answers are joined
// for the server. Only the check id differs between samples.
CheckRecord Sample(const std::string& id) {
  CheckRecord r;
  r.checkid = id;
  r.timestamp = 1766448000;
  r.questions = {{6, 7, "42", 1500}, {8, 9, "", 6000}, {12, 12, "144", 4321}};
  r.score = 2;
  return r;
}

class CheckOutboxTest : public CheckFixture {
 protected:
  std::string File() { return KeptFile(dir.path + "/" + Outbox::kFile).Read().value_or("<none>"); }
  const std::vector<Outbox::Entry>& Pending(Harness& in) { return Outbox::Of(in.engine)->entries(); }
};

TEST_F(CheckOutboxTest, AnEntryReadsBackAsItWasAndOneThatDoesNotReadIsLeftOut) {
  // The tab and the quotes in the second form would break the text if the encoder did not escape
  // them.
  std::vector<Outbox::Entry> list = {{"/checkresult", CheckOutbox::BuildForm("CODE1234", Sample("a1")), "a1", 17, 2},
                                     {"/save", Form().Add("id", "OTHER999").Add("name", "Tab\tand \"quote\""), "b2", 18, 0}};
  const std::string text = Outbox::Encode(list);
  std::vector<Outbox::Entry> back;
  EXPECT_TRUE(Outbox::Decode(text, &back));
  EXPECT_EQ(back, list);
  // Wrong types in one entry: that one is left out (and said), the rest read.
  std::string broken = text;
  // The bad entry goes in right after the opening bracket, with a comma behind it, so the text is
  // still well formed and only the types are wrong. Decode has to return false and still deliver
  // both good entries.
  broken.insert(broken.find('[') + 1, R"({"route": 5, "form": "x", "resultid": "c3", "first": "soon", "tries": 0},)");
  back.clear();
  EXPECT_FALSE(Outbox::Decode(broken, &back));
  EXPECT_EQ(back, list);
  // Empty text, the wrong top-level type, entries that are no list, a text cut short and control
  // bytes: each must give false and no entries.
  for (const char* junk : {"", "[]", "{\"entries\": 3}", "{\"entries\": [", "\x01\x02"}) {
    back.clear();
    EXPECT_FALSE(Outbox::Decode(junk, &back)) << junk;
    EXPECT_TRUE(back.empty());
  }
}

TEST_F(CheckOutboxTest, OfflineTheResultWaitsInTheFileAndTheNextRunSendsItOnce) {
  h.device.online = false;
  CheckOutbox::Add(h.engine, kPlayer, Sample("a1"));
  h.Seconds(5);
  EXPECT_TRUE(http.To("/checkresult").empty()) << "nothing goes out offline";
  EXPECT_NE(File().find("a1"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/" + Outbox::kFile + ".new"));

  // The game closes; a new run on the same device finds the result and sends it.
  Harness next;
  // The second run shares nothing with the first but the config folder. The entry is already
  // pending before a frame has run, so it can only have come from the file.
  FakeHttp& nextHttp = FakeHttp::Install(next.engine);
  next.gm.ConfigDir = dir.path;
  ASSERT_EQ(Pending(next).size(), 1u);
  next.Frames(2);
  auto sent = nextHttp.To("/checkresult");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Field("id"), kPlayer);
  EXPECT_EQ(sent[0]->Field("checkid"), "a1");
  EXPECT_EQ(sent[0]->Field("questions"), "6x7,8x9,12x12");
  // The empty answer leaves two commas together, so the questions, answers and times still line up
  // by position.
  EXPECT_EQ(sent[0]->Field("answers"), "42,,144");
  EXPECT_EQ(sent[0]->Field("times"), "1500,6000,4321");
  EXPECT_EQ(sent[0]->form.fields.front().first, "apikey");
  FakeHttp::Reply(sent[0], "OK");
  next.Seconds(5);
  EXPECT_EQ(nextHttp.To("/checkresult").size(), 1u) << "sent once";
  EXPECT_TRUE(Pending(next).empty());
  // After the last entry is sent the file stays, holding an encoded empty list.
  EXPECT_EQ(File(), Outbox::Encode({}));
}

TEST_F(CheckOutboxTest, ALostTransferIsTriedAgainAndARefusedResultIsKeptAside) {
  CheckOutbox::Add(h.engine, kPlayer, Sample("a1"));
  CheckOutbox::Add(h.engine, kPlayer, Sample("b2"));
  CheckOutbox::Add(h.engine, kPlayer, Sample("a1"));
  EXPECT_EQ(Pending(h).size(), 2u) << "one check id once";
  h.Frames(1);
  ASSERT_EQ(http.To("/checkresult").size(), 1u);
  // A lost transfer keeps its entry at the front. To() lists every request so far, so index 1 is
  // the second try, and it is a1 again, not b2.
  FakeHttp::Fail(http.To("/checkresult")[0]);
  h.Seconds(1);
  EXPECT_EQ(http.To("/checkresult").size(), 1u) << "a pause before trying again";
  ASSERT_TRUE(h.Until([&] { return http.To("/checkresult").size() == 2; }, 200));
  EXPECT_EQ(http.To("/checkresult")[1]->Field("checkid"), "a1");
  auto* refused = http.To("/checkresult")[1];
  // An HTTP error with status 400 is an answer, not a lost transfer: trying again is no use, so
  // the entry moves to the aside file and b2 goes out next.
  refused->transfer->httpError = true;
  refused->transfer->status = 400;
  refused->transfer->body = "unknown player 'CODE1234'";
  refused->transfer->done = true;
  ASSERT_TRUE(h.Until([&] { return http.To("/checkresult").size() == 3; }, 10));
  EXPECT_EQ(http.To("/checkresult")[2]->Field("checkid"), "b2") << "the refused one does not block the rest";
  // The one still pending is b2, which was sent but has no reply yet.
  EXPECT_EQ(Pending(h).size(), 1u);
  Outbox* box = Outbox::Of(h.engine);
  ASSERT_EQ(box->refused().size(), 1u) << "refused, but not thrown away";
  EXPECT_EQ(box->refused()[0].entry.resultid, "a1");
  EXPECT_NE(KeptFile(dir.path + "/" + Outbox::kAsideFile).Read().value_or("").find("a1"), std::string::npos);
}

TEST_F(CheckOutboxTest, AKeptFileIsReplacedWholeOrNotAtAll) {
  KeptFile f(dir.path + "/sub/kept");
  // The folder "sub" does not exist yet, so the first write has to create it.
  ASSERT_TRUE(f.Write("one\n"));
  ASSERT_TRUE(f.Write("two\n"));
  EXPECT_EQ(f.Read(), "two\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/sub/kept.new"));
  // A folder in the way of the file: the write fails and nothing is left behind.
  std::filesystem::create_directories(dir.path + "/blocked/kept");
  EXPECT_FALSE(KeptFile(dir.path + "/blocked/kept").Write("x"));
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/blocked/kept.new"));
}

// All off is kept too: a player who turned calm motion off keeps it off on a desktop that asks
// for less motion.
TEST_F(CheckOutboxTest, ArrangementsAreKeptPerPlayerAndAllOffIsKeptAsAChoice) {
  AccessArrangements a;
  a.audio = a.keyboardOnly = true;
  ASSERT_TRUE(AccessArrangements::Save(dir.path, "AAAA1111", a));
  AccessArrangements b;
  b.largeText = true;
  ASSERT_TRUE(AccessArrangements::Save(dir.path, "BBBB2222", b));
  EXPECT_EQ(AccessArrangements::Load(dir.path, "AAAA1111"), a);
  EXPECT_EQ(AccessArrangements::Load(dir.path, "BBBB2222"), b);
  ASSERT_TRUE(AccessArrangements::Save(dir.path, "AAAA1111", {}));
  EXPECT_EQ(AccessArrangements::Load(dir.path, "AAAA1111"), AccessArrangements{});
  // One line per player. Saving again drops the player's old line and adds the new one at the end,
  // which is why AAAA1111, saved first, now comes last.
  EXPECT_EQ(KeptFile(dir.path + "/" + AccessArrangements::kFile).Read(), "BBBB2222 000100\nAAAA1111 000000\n");
  EXPECT_TRUE(AccessArrangements::Find(FolderStore(dir.path), "AAAA1111"));
  // Find tells a saved "all off" from a player who never chose; comparing what Load returns with
  // the defaults could not.
  EXPECT_FALSE(AccessArrangements::Find(FolderStore(dir.path), "CCCC3333"));
  // Calm motion is the sixth flag; a line kept before it existed reads with it off.
  EXPECT_TRUE(AccessArrangements::Decode("000001").calmMotion);
  EXPECT_EQ(AccessArrangements::Decode("00010"), b);
  EXPECT_FALSE(AccessArrangements::Save(dir.path, "TWO WORDS", a)) << "a code with a space would break the file";
  EXPECT_FALSE(AccessArrangements::Save("", "AAAA1111", a));
}

TEST_F(CheckOutboxTest, EveryAccessChoiceSurvivesTheFileAndBadFlagsReadAsTheUsualWay) {
  auto with = [](auto change) {
    AccessArrangements a;
    change(a);
    return a;
  };
  // Each place in the string is one choice: the seventh is high contrast, the eighth switch play,
  // the ninth the font, the tenth the scan seconds and the eleventh the time. The first six are
  // always written, later ones only as far as the last that differs from its default. The usual 2
  // scan seconds are written as 1, so 200 percent time alone gives nine zeros, then 1, then 2.
  const struct {
    AccessArrangements a;
    const char* flags;
  } cases[] = {
      {with([](auto& a) { a.highContrast = true; }), "0000001"},
      {with([](auto& a) { a.switchPlay = true; }), "00000001"},
      {with([](auto& a) { a.font = AccessFont::OpenDyslexic; }), "000000001"},
      {with([](auto& a) { a.scanSeconds = 3; }), "0000000002"},
      {with([](auto& a) { a.scanSeconds = 1; }), "0000000000"},
      {with([](auto& a) { a.timePercent = 200; }), "00000000012"},
      {with([](auto& a) { a.timePercent = 150, a.audio = true; }), "10000000011"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.Encode(), c.flags);
    EXPECT_EQ(AccessArrangements::Decode(c.flags), c.a) << c.flags;
    // The same player is saved in every round, so each case also has to replace the line of the
    // one before.
    ASSERT_TRUE(AccessArrangements::Save(dir.path, "PLAYER01", c.a));
    EXPECT_EQ(AccessArrangements::Load(dir.path, "PLAYER01"), c.a) << c.flags;
  }
  // A hand-edited or damaged line: unknown choices fall back, nothing throws.
  const AccessArrangements odd = AccessArrangements::Decode("00000000x9z");
  // The ninth to eleventh places hold x, 9 and z, none of them a known choice, so font, scan
  // seconds and time each fall back to their default.
  EXPECT_EQ(odd.scanSeconds, 2);
  EXPECT_EQ(odd.timePercent, 100);
  EXPECT_EQ(odd.font, AccessFont::Andika);
}

}  // namespace
}  // namespace brontix
