// "/checkresult" and "/checkhistory" on the real server: what is kept, what is refused, that a
// result sent twice counts once, and that the answers reach the player's statistics.
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "tests/server/TeacherFixture.h"

namespace brontix::test {
namespace {

// 25 different questions: n1 = 2 + i % 11, n2 = 2 + (i + i / 11) % 11.
struct Form25 {
  // Entry i of all four vectors belongs to question i. The three writers below run to 25, so a
  // test may change an entry but must not remove one.
  std::vector<int> n1, n2;
  std::vector<std::string> answers;
  std::vector<int> ms;
  // i / 11 shifts n2 by one for each new round of n1, so no pair comes twice: i = 0 gives 2x2, i =
  // 11 gives 2x3 and i = 22 gives 2x4. Both factors stay within 2 to 12, and the times run from
  // 1000 to 3400 ms.
  Form25() {
    for (int i = 0; i < 25; ++i) {
      n1.push_back(2 + i % 11);
      n2.push_back(2 + (i + i / 11) % 11);
      answers.push_back(std::to_string(n1.back() * n2.back()));
      ms.push_back(1000 + 100 * i);
    }
  }
  std::string Questions() const {
    std::string s;
    for (int i = 0; i < 25; ++i) s += (i ? "," : "") + std::to_string(n1[i]) + "x" + std::to_string(n2[i]);
    return s;
  }
  // An empty answer still takes its place between two commas, so the answers after it stay with
  // their questions.
  std::string Answers() const {
    std::string s;
    for (int i = 0; i < 25; ++i) s += (i ? "," : "") + answers[i];
    return s;
  }
  std::string Times() const {
    std::string s;
    for (int i = 0; i < 25; ++i) s += (i ? "," : "") + std::to_string(ms[i]);
    return s;
  }
};

class CheckResultTest : public TeacherTest {
 protected:
  Fields CheckForm(const std::string& id, const std::string& checkid, const Form25& f, int64_t when = 0) {
    return {{"id", id},          {"checkid", checkid},         {"timestamp", std::to_string(when ? when : Now())},
            {"practice", "0"},   {"questions", f.Questions()}, {"answers", f.Answers()},
            {"times", f.Times()}};
  }
  CheckHistory History(const std::string& id) { return Read<CheckHistory>(Post("/checkhistory", {{"id", id}})); }
};

// Each row is added on to the total so far, which makes the result the sum over all twelve rows.
// Row counts from 1.
int Sum(const StatsObj& s) {
  int total = 0;
  for (int k = 1; k <= 12; ++k) total = std::accumulate(s.Row(k).begin(), s.Row(k).end(), total);
  return total;
}

TEST_F(CheckResultTest, AResultIsKeptWithItsAnswersAndCountedInTheStatistics) {
  const std::string id = NewPlayer("SAM");
  Form25 f;
  f.answers[3] = "";  // nothing typed: no answer, as a level's time-out is none
  f.answers[4] = "7";
  f.answers[5] = "0" + f.answers[5];  // a leading zero is not the answer the child meant
  const std::int64_t taken = Now() - 60;
  const Reply r = Post("/checkresult", CheckForm(id, "c1", f, taken));
  ASSERT_EQ(r.status, 200) << r.body;

  CheckHistory h = History(id);
  ASSERT_EQ(h.checks.size(), 1u);
  const CheckRecord& c = h.checks[0];
  EXPECT_EQ(c.checkid, "c1");
  EXPECT_EQ(c.timestamp, taken);
  EXPECT_EQ(c.score, 22);
  ASSERT_EQ(c.questions.size(), 25u);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(c.questions[i].n1, f.n1[i]);
    EXPECT_EQ(c.questions[i].n2, f.n2[i]);
    EXPECT_EQ(c.questions[i].answer, f.answers[i]);
    EXPECT_EQ(c.questions[i].ms, f.ms[i]);
  }

  Stats s = Read<Stats>(Post("/stats", {{"id", id}}));
  EXPECT_EQ(Sum(s.corrects), 22);
  EXPECT_EQ(Sum(s.incorrects), 2) << "the empty answer is not counted";
  // The fact n2 of table n1: row n2, entry n1.
  EXPECT_EQ(s.corrects.Row(f.n2[0])[f.n1[0] - 1], 1);
  EXPECT_EQ(s.correcttimes.Row(f.n2[0])[f.n1[0] - 1], f.ms[0] / 10);
  EXPECT_EQ(s.incorrects.Row(f.n2[4])[f.n1[4] - 1], 1);
  EXPECT_EQ(s.incorrects.Row(f.n2[3])[f.n1[3] - 1], 0);
}

TEST_F(CheckResultTest, AResultSentAgainIsKeptAndCountedOnce) {
  const std::string id = NewPlayer("SAM");
  Form25 f;
  ASSERT_EQ(Post("/checkresult", CheckForm(id, "again", f)).status, 200);
  // Same check id, same content. If it were counted again, the sum below would be 50 and not 25.
  const Reply second = Post("/checkresult", CheckForm(id, "again", f));
  EXPECT_EQ(second.status, 200) << "the device may not have seen the first answer";
  EXPECT_EQ(History(id).checks.size(), 1u);
  EXPECT_EQ(Sum(Read<Stats>(Post("/stats", {{"id", id}})).corrects), 25);
}

TEST_F(CheckResultTest, HistoryHoldsTheLatestTwentyOldestFirst) {
  const std::string id = NewPlayer("SAM");
  const std::string other = NewPlayer("TOM", "22222222-2222-4222-8222-222222222222");
  Form25 f;
  const std::int64_t first = Now() - 1800;
  for (int i = 0; i < 23; ++i) {
    SinceLastResult(id, 60);  // a check of 55 s each minute
    f.answers[0] = i % 2 ? "1" : std::to_string(f.n1[0] * f.n2[0]);
    const Reply r = Post("/checkresult", CheckForm(id, "k" + std::to_string(i), f, first + 60 * i));
    ASSERT_EQ(r.status, 200) << i << ": " << r.body;
  }
  ASSERT_EQ(Post("/checkresult", CheckForm(other, "k0", f)).status, 200) << "check ids are the device's own";
  CheckHistory h = History(id);
  ASSERT_EQ(h.checks.size(), 20u);
  EXPECT_EQ(h.checks.front().checkid, "k3");
  EXPECT_EQ(h.checks.back().checkid, "k22");
  EXPECT_EQ(h.checks.back().score, 25);
  EXPECT_EQ(h.checks[h.checks.size() - 2].score, 24);
  EXPECT_EQ(History(other).checks.size(), 1u);
}

TEST_F(CheckResultTest, BadResultsAreRefusedAndChangeNothing) {
  const std::string id = NewPlayer("SAM");
  Form25 f;
  struct Case {
    const char* why;
    const char* field;
    std::string value;
  };
  std::string q24 = f.Questions().substr(0, f.Questions().rfind(','));
  std::string a26 = f.Answers() + ",4";
  std::string oneFactor = "1x5" + f.Questions().substr(f.Questions().find(','));
  std::string thirteen = "13x5" + f.Questions().substr(f.Questions().find(','));
  std::string letters = "ab" + f.Answers().substr(f.Answers().find(','));
  std::string long4 = "1234" + f.Answers().substr(f.Answers().find(','));
  std::string slow = "6001" + f.Times().substr(f.Times().find(','));
  const Case cases[] = {
      {"practice questions are never kept", "practice", "1"},
      {"24 questions", "questions", q24},
      {"26 answers", "answers", a26},
      {"the 1 times table is not in the check", "questions", oneFactor},
      {"a factor above 12", "questions", thirteen},
      {"an answer that is not digits", "answers", letters},
      {"an answer longer than 144 needs", "answers", long4},
      {"more than a question's 6 s", "times", slow},
      {"no question sign", "questions", "2*3" + f.Questions().substr(f.Questions().find(','))},
      {"an unknown player", "id", "NOBODY12"},
      {"no check id", "checkid", ""},
      {"a check id too long", "checkid", std::string(65, 'x')},
      {"an arrangement the check does not have", "arrangements", "audio,bigletters"},
      {"arrangements in capitals", "arrangements", "AUDIO"},
  };
  for (const Case& c : cases) {
    Fields form = CheckForm(id, "bad", f);
    bool set = false;
    for (auto& [name, value] : form)
      if (name == c.field) value = c.value, set = true;
    if (!set) form.emplace_back(c.field, c.value);
    const Reply r = Post("/checkresult", form);
    EXPECT_EQ(r.status, 400) << c.why << ": " << r.body;
  }
  EXPECT_TRUE(History(id).checks.empty());
  EXPECT_EQ(Post("/stats", {{"id", id}}).body, "Missing");
  EXPECT_EQ(Post("/checkhistory", {{"id", "NOBODY12"}}).status, 400);

  // A check id with quotes is stored as it came.
  ASSERT_EQ(Post("/checkresult", CheckForm(id, "x'); DROP TABLE checks;--", f)).status, 200);
  EXPECT_EQ(History(id).checks.at(0).checkid, "x'); DROP TABLE checks;--");
}

// The arrangements a check was taken with are kept with it, each once, in one order, and come
// back with the history and on the grown-ups' page; a check from an older game, or one kept
// before they were, has none.
TEST_F(CheckResultTest, TheArrangementsACheckWasTakenWithAreKeptWithIt) {
  const std::string id = NewPlayer("SAM");
  Form25 f;
  RunSql("INSERT INTO checks(playerid, checkid, timestamp, score, questions, answers, times) VALUES('" + id +
         "', 'kept-before', " + std::to_string(Now() - 3600) + ", 25, '" + f.Questions() + "', '" + f.Answers() +
         "', '" + f.Times() + "')");
  using Names = std::vector<std::string>;
  const struct {
    std::optional<std::string> sent;  // nothing: a game from before sends no such field
    Names kept;
  } cases[] = {
      {std::nullopt, {}},
      {"", {}},
      {"nextbutton,audio", {"audio", "nextbutton"}},
      {"calmmotion,opendyslexic,calmmotion", {"calmmotion", "opendyslexic"}},
      {"opendyslexic,calmmotion,keyboardonly,largetext,nextbutton,timealert,audio",
       {"audio", "timealert", "nextbutton", "largetext", "keyboardonly", "calmmotion", "opendyslexic"}},
  };
  const std::int64_t first = Now() - 1800;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SinceLastResult(id, 60);
    Fields form = CheckForm(id, "a" + std::to_string(i), f, first + 60 * static_cast<std::int64_t>(i));
    if (cases[i].sent) form.emplace_back("arrangements", *cases[i].sent);
    const Reply r = Post("/checkresult", form);
    ASSERT_EQ(r.status, 200) << i << ": " << r.body;
  }
  const CheckHistory h = History(id);
  ASSERT_EQ(h.checks.size(), std::size(cases) + 1);
  EXPECT_EQ(h.checks[0].checkid, "kept-before");
  EXPECT_EQ(h.checks[0].arrangements, Names{});
  Browser parent(server_->Port());
  const nlohmann::json page = parent.PostJson("/parent/api/child", {{"code", id}}, 200);
  ASSERT_EQ(page["checks"].size(), std::size(cases) + 1) << page.dump();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(h.checks[i + 1].arrangements, cases[i].kept) << i;
    // The page lists the newest first.
    EXPECT_EQ(page["checks"][std::size(cases) - 1 - i]["arrangements"].get<Names>(), cases[i].kept) << i;
  }
  EXPECT_EQ(page["checks"].back()["arrangements"], nlohmann::json::array());
}

TEST_F(CheckResultTest, OnlyTheSecretCodeActsAndGuessesAreThrottled) {
  const std::string id = NewPlayer("SAM");
  const std::string shown = PublicId(id);
  Stop(SIGTERM);
  // The misses add up over both routes: the public id once on each, then an unknown id on the
  // history, which makes the three allowed.
  StartWith({"--guess-limit", "3"});
  EXPECT_EQ(Post("/checkhistory", {{"id", shown}}).status, 400) << "a public id acts as nobody";
  EXPECT_EQ(Post("/checkresult", CheckForm(shown, "c1", Form25{})).status, 400);
  EXPECT_EQ(Post("/checkhistory", {{"id", "NOSUCHID"}}).status, 400);
  // Three misses: now even the right code waits.
  EXPECT_EQ(Post("/checkresult", CheckForm(id, "c2", Form25{})).status, 429);
  EXPECT_EQ(Post("/checkhistory", {{"id", id}}).status, 429);
  // Starting again without the flag lets the code through, so the history can show that neither c1
  // nor c2 was kept.
  Stop(SIGTERM);
  Start();
  EXPECT_TRUE(History(id).checks.empty());
}

TEST_F(CheckResultTest, TheRoutesAskForTheKey) {
  const std::string id = NewPlayer("SAM");
  Api wrong(server_->Port(), "WRONGKEY00");
  // Player and form are sound, so the 403 can come only from the key. The history is then read
  // with the right key.
  EXPECT_EQ(wrong.Post("/checkresult", CheckForm(id, "c1", Form25{})).status, 403);
  EXPECT_EQ(wrong.Post("/checkhistory", {{"id", id}}).status, 403);
  EXPECT_TRUE(History(id).checks.empty());
}

}  // namespace
}  // namespace brontix::test
