// Results no child could have played, against the real server: each is refused with a plain
// reason and changes nothing anyone sees, and the class page counts it; the fastest honest
// child, every answer in 400 ms, is taken throughout.
#include <map>
#include <string>
#include <vector>

#include "tests/server/TeacherFixture.h"

namespace brontix::test {
namespace {

using nlohmann::json;

constexpr std::int64_t kDay = 86400;

// 25 check questions, 2 x 2 upward, every one answered right in the given time.
Fields CheckForm(const std::string& id, const std::string& checkid, std::int64_t when, int ms, int count = 25) {
  std::string questions, answers, times;
  for (int i = 0; i < count; ++i) {
    const int a = 2 + i % 11, b = 2 + (i + i / 11) % 11;
    const char* sep = i ? "," : "";
    questions += sep + std::to_string(a) + "x" + std::to_string(b);
    answers += sep + std::to_string(a * b);
    times += sep + std::to_string(ms);
  }
  return {{"id", id},         {"checkid", checkid},     {"timestamp", std::to_string(when)},
          {"practice", "0"},  {"questions", questions}, {"answers", answers},
          {"times", times}};
}

// n answers to 6 x 7, right, each in ms.
std::string AnswerList(int n, int ms) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? ";" : "") + std::string("6x7:1:") + std::to_string(ms) + ":1";
  return s;
}

void Set(Fields& form, const std::string& name, const std::string& value) {
  for (auto& [k, v] : form)
    if (k == name) v = value;
}

class ImpossibleResultsTest : public TeacherTest {
 protected:
  void SetUp() override {
    TeacherTest::SetUp();
    teacher_ = Teacher("oak@school.org");
    const json c = NewClass(*teacher_, "Year 4 Oak");
    classId_ = std::to_string(c["id"].get<int>());
    maker_ = NewPlayer("MAX", "22222222-2222-4222-8222-222222222222");
    level_ = *AddLevel(maker_).levelid;  // 3 lives
    Save(maker_, 500, level_, 500);      // the level's top score, Max's
    sam_ = NewPlayer("SAM");
    Post("/joinclass", {{"id", sam_}, {"code", c["joincode"]}});
  }

  // All that a child, a parent, a friend or a teacher sees of Sam, besides the refused count.
  std::map<std::string, std::string> Seen() const {
    json page = teacher_->GetJson("/teacher/api/class?classid=" + classId_);
    page.erase("now");
    for (auto& row : page["children"]) row.erase("refused");
    std::map<std::string, std::string> seen = {{"/user", Post("/user", {{"id", sam_}}).body},
                                               {"/stats", Post("/stats", {{"id", sam_}}).body},
                                               {"/checkhistory", Post("/checkhistory", {{"id", sam_}}).body},
                                               {"/globalleaderboard", Post("/globalleaderboard", {}).body},
                                               {"/level", Post("/level", {{"id", level_}}).body},
                                               {"the class page", page.dump()},
                                               {"/facts", Post("/facts", {{"id", sam_}}).body}};
    return seen;
  }
  int Refused() const {
    return teacher_->GetJson("/teacher/api/class?classid=" + classId_)["children"][0]["refused"].get<int>();
  }
  Fields LevelForm(int right, int wrong, const std::string& playtime, int levelscore = 0) const {
    Grids g;
    g.corrects[6][6] = right;  // 7 x 7
    g.correcttimes[6][6] = 40 * right;
    g.incorrects[7][6] = wrong;  // 8 x 7
    return SaveForm(sam_, 0, level_, levelscore, playtime, g);
  }

  std::unique_ptr<Browser> teacher_;
  std::string classId_, maker_, level_, sam_;
};

TEST_F(ImpossibleResultsTest, EachIsRefusedWithAReasonAndChangesNothing) {
  const std::int64_t now = Now();
  Grids huge;
  for (auto& row : huge.corrects)
    for (int& cell : row) cell = 2147483647;
  for (auto& row : huge.correcttimes)
    for (int& cell : row) cell = 2147483647;
  Fields zeroMs = LevelForm(5, 0, "10");
  Set(zeroMs, "correcttimes6", "0,0,0,0,0,0,0,0,0,0,0,0");
  Fields future = LevelForm(1, 0, "10");
  Set(future, "timestamp", std::to_string(now + 600));
  Fields ancient = LevelForm(1, 0, "10");
  Set(ancient, "timestamp", std::to_string(now - 31 * kDay));
  Fields slowCell = LevelForm(1, 0, "10");
  Set(slowCell, "correcttimes6", "0,0,0,0,0,0,1001,0,0,0,0,0");  // 10.01 s of a 10 s play

  struct Row {
    const char* what;
    const char* path;
    Fields form;
  };
  const std::vector<Row> rows = {
      {"huge counts", "/save", SaveForm(sam_, 2147483647, level_, 2147483647, "86400", huge)},
      {"a play longer than an hour", "/save", LevelForm(0, 0, "3600.5")},
      {"0 ms right answers", "/save", zeroMs},
      {"a score above what the answers earn", "/save", LevelForm(3, 0, "10", 3622)},
      {"stamped in the future", "/save", future},
      {"stamped 31 days back", "/save", ancient},
      {"play beyond the wall clock", "/save", LevelForm(0, 0, "300")},
      {"more answers than the time allows", "/save", LevelForm(20, 6, "10")},
      {"answer times longer than the play", "/save", slowCell},
      {"0 ms practice answers", "/answers",
       {{"id", sam_}, {"batch", "b0"}, {"timestamp", std::to_string(now)}, {"answers", AnswerList(72, 0)}}},
      {"practice answers 31 days back", "/answers",
       {{"id", sam_}, {"batch", "b1"}, {"timestamp", std::to_string(now - 31 * kDay)}, {"answers", AnswerList(4, 900)}}},
      {"practice beyond the wall clock", "/answers",
       {{"id", sam_}, {"batch", "b2"}, {"timestamp", std::to_string(now)}, {"answers", AnswerList(20, 9000)}}},
      {"a check in 0 ms", "/checkresult", CheckForm(sam_, "c0", now, 0)},
      {"a check stamped at 0", "/checkresult", CheckForm(sam_, "c1", 0, 400)},
      {"a check stamped in 2100", "/checkresult", CheckForm(sam_, "c2", 4102444800, 400)},
      {"a check stamped at the end of time", "/checkresult", CheckForm(sam_, "c3", 9223372036854775807, 400)},
      {"a 26-answer check", "/checkresult", CheckForm(sam_, "c4", now, 400, 26)},
      {"a check beyond the wall clock", "/checkresult", CheckForm(sam_, "c5", now, 6000)},
  };

  int refused = 0;
  for (const Row& row : rows) {
    const auto before = Seen();
    const Reply r = Post(row.path, row.form);
    EXPECT_EQ(r.status, 400) << row.what << ": " << r.body;
    EXPECT_FALSE(r.body.empty()) << row.what;
    EXPECT_EQ(r.body.find('{'), std::string::npos) << row.what << ": a plain reason, " << r.body;
    for (const auto& [what, body] : Seen()) EXPECT_TRUE(body == before.at(what)) << row.what << " changed " << what;
    EXPECT_EQ(Refused(), ++refused) << row.what;
  }

  // Nothing of them reached the boards: Max keeps the level, Sam is nowhere near the top.
  const auto level = Read<Level>(Post("/level", {{"id", level_}}));
  EXPECT_EQ(level.topscore.id, PublicId(maker_));
  EXPECT_EQ(level.topscore.score, 500);
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", sam_}})).score, 0);
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", sam_}})).timePlayed, 0);
}

// The fastest honest child: every answer in 400 ms, as many as the play allows, each result
// as long as the time since the one before.
TEST_F(ImpossibleResultsTest, TheFastestHonestChildIsTakenThroughout) {
  const std::int64_t now = Now();
  struct Row {
    const char* what;
    const char* path;
    Fields form;
    int seconds;  // its play: the time that passes before it
  };
  const std::vector<Row> rows = {
      {"25 right in 10 s", "/save", LevelForm(25, 0, "10"), 10},
      {"20 right and 5 wrong in 10 s", "/save", LevelForm(20, 5, "10"), 10},
      {"an hour's play", "/save", LevelForm(9000, 0, "3600"), 3600},
      {"the highest score 3 right can earn", "/save", LevelForm(3, 0, "10", 3621), 10},
      {"a check of 400 ms answers", "/checkresult", CheckForm(sam_, "fast", now, 400), 10},
      {"a check of 6 s answers", "/checkresult", CheckForm(sam_, "slow", now, 6000), 150},
      {"a check kept offline for 29 days", "/checkresult", CheckForm(sam_, "old", now - 29 * kDay, 400), 10},
      {"a check on a clock 4 minutes ahead", "/checkresult", CheckForm(sam_, "ahead", now + 240, 400), 10},
      {"100 practice answers in 400 ms", "/answers",
       {{"id", sam_}, {"batch", "p1"}, {"timestamp", std::to_string(now)}, {"answers", AnswerList(100, 400)}}, 40},
      {"practice kept offline for 3 days", "/answers",
       {{"id", sam_}, {"batch", "p2"}, {"timestamp", std::to_string(now - 3 * kDay)}, {"answers", AnswerList(4, 400)}},
       2},
      {"a play of 60 s straight after the one before", "/save", LevelForm(0, 0, "60"), 0},
  };
  for (const Row& row : rows) {
    if (row.seconds) SinceLastResult(sam_, row.seconds);
    const Reply r = Post(row.path, row.form);
    EXPECT_EQ(r.status, 200) << row.what << ": " << r.body;
  }
  EXPECT_EQ(Refused(), 0);
  const auto p = Read<Profile>(Post("/user", {{"id", sam_}}));
  EXPECT_EQ(p.timePlayed, 10 + 10 + 3600 + 10 + 60);
  EXPECT_EQ(p.score, 3621);
  // The best score on the level is Sam's now: earned by answers that passed.
  EXPECT_EQ(Read<Level>(Post("/level", {{"id", level_}})).topscore.id, PublicId(sam_));
  EXPECT_EQ(Read<CheckHistory>(Post("/checkhistory", {{"id", sam_}})).checks.size(), 4u);
}

// The minute of grace is one minute, not one a result: results sent together add up to no more
// play than the time that passed, and a check and practice share the clock with the levels.
TEST_F(ImpossibleResultsTest, ResultsSentTogetherAddUpToNoMoreThanTheTimeThatPassed) {
  EXPECT_EQ(Post("/save", LevelForm(0, 0, "50")).status, 200);
  const Reply second = Post("/save", LevelForm(0, 0, "50"));
  EXPECT_EQ(second.status, 400) << second.body;
  EXPECT_EQ(Post("/checkresult", CheckForm(sam_, "grace", Now(), 400)).status, 200) << "10 s of grace are left";
  EXPECT_EQ(Post("/save", LevelForm(0, 0, "30")).status, 400) << "the grace is spent";
  SinceLastResult(sam_, 40);  // 40 s later, 30 s fit
  EXPECT_EQ(Post("/save", LevelForm(0, 0, "30")).status, 200);
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", sam_}})).timePlayed, 80);
  EXPECT_EQ(Read<CheckHistory>(Post("/checkhistory", {{"id", sam_}})).checks.size(), 1u);
  EXPECT_EQ(Refused(), 2);
}

// Results kept offline and sent together when the server is back: each fits in the time before
// its own stamp, while together they still take no more than the time since the last one counted,
// and a later stamp gives no more room than the real clock.
TEST_F(ImpossibleResultsTest, ResultsKeptOfflineFitBeforeTheirOwnStamps) {
  const std::int64_t now = Now();
  SinceLastResult(sam_, 3 * 3600);  // nothing counted for three hours, all of it played offline
  const struct {
    const char* what;
    const char* path;
    Fields form;
    std::int64_t ended;  // 0: the form's own stamp
  } kept[] = {
      {"a level of 50 minutes ending two hours ago", "/save", LevelForm(0, 0, "3000"), now - 7200},
      {"a check just after it", "/checkresult", CheckForm(sam_, "away", now - 7000, 400), 0},
      {"a level of 50 minutes ending an hour ago", "/save", LevelForm(0, 0, "3000"), now - 3600},
      {"practice ten minutes later", "/answers",
       {{"id", sam_}, {"batch", "away"}, {"timestamp", std::to_string(now - 3000)}, {"answers", AnswerList(4, 400)}},
       0},
      {"a level of 48 minutes ending now", "/save", LevelForm(0, 0, "2900"), now},
  };
  for (const auto& k : kept) {
    Fields form = k.form;
    if (k.ended) Set(form, "timestamp", std::to_string(k.ended));
    const Reply r = Post(k.path, form);
    EXPECT_EQ(r.status, 200) << k.what << ": " << r.body;
  }
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", sam_}})).timePlayed, 8900);
  EXPECT_EQ(Read<CheckHistory>(Post("/checkhistory", {{"id", sam_}})).checks.size(), 1u);
  // The three hours are spent: an older stamp gives no room the real clock does not.
  Fields more = LevelForm(0, 0, "120");
  Set(more, "timestamp", std::to_string(now - 7100));
  const Reply r = Post("/save", more);
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_EQ(Refused(), 1);
}

// Thirty results of a kind in ten minutes, then 429 with the wait; other kinds go on, and a
// result sent again after its reply was lost is answered as the first time.
TEST_F(ImpossibleResultsTest, ThirtyResultsOfAKindInTenMinutesThenTheyWait) {
  for (int i = 0; i < 30; ++i) ASSERT_EQ(Post("/save", LevelForm(0, 0, "1")).status, 200) << i;
  const Reply over = Post("/save", LevelForm(0, 0, "1"));
  EXPECT_EQ(over.status, 429) << over.body;
  ASSERT_FALSE(over.retryAfter.empty());
  EXPECT_GT(std::stoi(over.retryAfter), 0);
  EXPECT_LE(std::stoi(over.retryAfter), 600);
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", sam_}})).timePlayed, 30);
  EXPECT_EQ(Refused(), 0) << "a result that waits is not refused";
  const Fields check = CheckForm(sam_, "again", Now(), 400);
  EXPECT_EQ(Post("/checkresult", check).status, 200);
  EXPECT_EQ(Post("/checkresult", check).status, 200) << "its play is not counted twice against the clock";
  EXPECT_EQ(Read<CheckHistory>(Post("/checkhistory", {{"id", sam_}})).checks.size(), 1u);
}

// The most points a play can earn, worked out by hand: each right answer its table, 100, 200,
// 500 and 1000 at 3, 5, 10 and 15 right in a row (1800 a run of 15, then counted afresh),
// and 500 for each power-up, of which there are at most right answers + lives + 1.
TEST_F(ImpossibleResultsTest, TheScoreBoundForGivenPlays) {
  struct Row {
    int right;      // all on one table
    int table;
    bool official;  // 10 lives; else the shared level's 3
    int bound;
  };
  const Row rows[] = {
      {0, 7, false, 2000},    // 500 x 4
      {2, 7, false, 3014},    // 14 + 500 x 6
      {3, 7, false, 3621},    // 21 + 100 + 500 x 7
      {5, 7, false, 4835},    // 35 + 300 + 500 x 9
      {10, 7, false, 7870},   // 70 + 800 + 500 x 14
      {15, 7, false, 11405},  // 105 + 1800 + 500 x 19
      {16, 7, false, 11912},  // 112 + 1800 + 500 x 20
      {18, 7, false, 13026},  // 126 + 1900 + 500 x 22
      {4, 12, true, 7648},    // 48 + 100 + 500 x 15
  };
  int total = 0;
  for (const Row& row : rows) {
    Grids g;
    g.corrects[0][row.table - 1] = row.right;
    g.correcttimes[0][row.table - 1] = 40 * row.right;
    const std::string level = row.official ? "OFFICIAL1" : level_;
    const Reply over = Post("/save", SaveForm(sam_, 0, level, row.bound + 1, "10", g));
    EXPECT_EQ(over.status, 400) << row.right << " right: " << over.body;
    SinceLastResult(sam_, 10);
    const Reply best = Post("/save", SaveForm(sam_, 0, level, row.bound, "10", g));
    ASSERT_EQ(best.status, 200) << row.right << " right: " << best.body;
    EXPECT_EQ(Read<SaveData>(best).score, total += row.bound);
  }
}

}  // namespace
}  // namespace brontix::test
