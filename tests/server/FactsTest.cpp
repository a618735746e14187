// "/answers", "/facts" and "/setfluency": the fact states every mode's answers move.
#include <chrono>

#include "core/facts/FactBookJson.h"
#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using facts::FactBook;
using facts::FactBookJson;

// Each test posts forms to a running server and reads the outcome back through /facts, so the
// states are judged as a client would see them. Answers sends one batch, Facts fetches the whole
// book, and F turns a pair into the index that book.at takes.
class FactsTest : public ServerTest {
 protected:
  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  // The checks are EXPECTs because a fatal assertion cannot stand in a function that returns a
  // value. When the reply cannot be read, the test is marked failed and an empty book is returned,
  // so callers need not handle a missing one.
  FactBook Facts(const std::string& id) const {
    const Reply r = Post("/facts", {{"id", id}});
    EXPECT_EQ(r.status, 200) << r.body;
    auto book = FactBookJson::Read(r.body);
    EXPECT_TRUE(book) << r.body.substr(0, 200);
    return book.value_or(FactBook{});
  }
  // Answers are joined by semicolons, each one pair:kind:milliseconds:right, as in 6x7:1:2100:1.
  // Leaving out the time sends the current one, and so does an explicit 0.
  Reply Answers(const std::string& id, const std::string& batch, const std::string& answers,
                std::int64_t at = 0) const {
    return Post("/answers", {{"id", id}, {"batch", batch}, {"timestamp", std::to_string(at ? at : Now())},
                             {"answers", answers}});
  }
  // The index is dereferenced unchecked, so pass only pairs the book holds. Order matters: 6 x 7
  // and 7 x 6 are separate facts.
  static int F(int m, int t) { return *FactBook::Index(m, t); }
};

TEST_F(FactsTest, ATablesCheckMovesTheStatesOnceAndCountsNothingTypedAsAMiss) {
  const std::string id = NewPlayer("ANNA");
  // 7 x 8 right in 2 s, 6 x 4 wrong, 9 x 3 left with nothing typed; the rest right and quick.
  std::vector<std::pair<int, int>> q = {{8, 7}, {4, 6}, {3, 9}};
  // Fills the check up to 25 questions with 22 more: tables 2 to 8 give three each, and 9 x 10 is
  // the last. The second number starts at 10, so none of them repeats one of the three above.
  for (int n1 = 2; q.size() < 25; ++n1)
    for (int n2 = 10; n2 <= 12 && q.size() < 25; ++n2) q.push_back({n1, n2});
  std::string questions, answers, times;
  for (size_t i = 0; i < q.size(); ++i) {
    const std::string sep = i ? "," : "";
    questions += sep + std::to_string(q[i].first) + "x" + std::to_string(q[i].second);
    // The list begins 56,23,,20: the second answer is one short of 24, and the third is an empty
    // item that keeps its place, so later answers still line up with their questions.
    answers += sep + (i == 1 ? std::string("23") : i == 2 ? std::string() : std::to_string(q[i].first * q[i].second));
    times += sep + (i == 0 ? std::string("2000") : std::string("1500"));
  }
  const Fields form = {{"id", id},          {"checkid", "check-1"},  {"timestamp", std::to_string(Now())},
                       {"practice", "0"},   {"questions", questions}, {"answers", answers},
                       {"times", times}};
  ASSERT_EQ(Post("/checkresult", form).status, 200);
  ASSERT_EQ(Post("/checkresult", form).status, 200);  // its reply was lost: sent again
  const FactBook book = Facts(id);
  int answered = 0;
  // Counts facts with a recorded answer rather than calling MetCount, which also takes in facts
  // that were merely placed beside an answered one.
  for (int i = 0; i < FactBook::kFacts; ++i) answered += book.at(i).recent.empty() ? 0 : 1;
  EXPECT_EQ(answered, 25);
  // The question n1 x n2 is a fact of table n1.
  ASSERT_EQ(book.at(F(7, 8)).recent.size(), 1u) << "a check sent twice counted twice";
  EXPECT_TRUE(book.at(F(7, 8)).recent.back().right);
  EXPECT_EQ(book.at(F(7, 8)).recent.back().ms, 2000);
  EXPECT_FALSE(book.at(F(6, 4)).recent.back().right);
  // The blank leaves an entry of its own, marked wrong, instead of being skipped.
  ASSERT_EQ(book.at(F(9, 3)).recent.size(), 1u);
  EXPECT_FALSE(book.at(F(9, 3)).recent.back().right);
}

TEST_F(FactsTest, ANewPlayerHasMetNoFactAndTheUsualFluencyTime) {
  const FactBook book = Facts(NewPlayer("ANNA"));
  EXPECT_EQ(book.MetCount(), 0);
  // This default decides the tests that never call /setfluency: 2.5 s is in time there and 6.5 s
  // is not.
  EXPECT_EQ(book.fluencyMs, 3000);
}

TEST_F(FactsTest, APracticeBatchMovesTheStatesAndARetryCountsOnce) {
  const std::string id = NewPlayer("ANNA");
  // 6 x 7 right as a product, then as a division; 8 x 4 missed as a missing number.
  const Reply first = Answers(id, "b-1", "6x7:1:2100:1;6x7:3:1900:1;8x4:2:4000:0");
  ASSERT_EQ(first.status, 200) << first.body;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Reply again = Answers(id, "b-1", "6x7:1:2100:1;6x7:3:1900:1;8x4:2:4000:0");
    EXPECT_EQ(again.status, 200);
    // The whole reply must match, so a client whose first reply was lost learns the same from the
    // retry.
    EXPECT_EQ(again.body, first.body) << "a retried batch counted again";
  }
  const FactBook book = Facts(id);
  // The product and the division built on 6 x 7 both go to the one fact.
  EXPECT_EQ(book.at(F(6, 7)).recent.size(), 2u);
  EXPECT_EQ(book.at(F(6, 7)).box, FactBook::kPlacedBox) << "known at its first answer";
  EXPECT_EQ(book.at(F(8, 4)).box, 0) << "missed at its first answer: waits to be taught";
  EXPECT_FALSE(book.at(F(8, 4)).recent.back().right);
  // A right first answer also places the turned-round fact; the missed 8 x 4 does not bring in 4 x
  // 8, or this would be 4.
  EXPECT_EQ(book.MetCount(), 3) << "6 x 7, 7 x 6 placed beside it, and 8 x 4";
  // Another batch id is another batch.
  ASSERT_EQ(Answers(id, "b-2", "6x7:1:2100:1").status, 200);
  // The answer repeats one from the first batch word for word, so it is the batch id, not the
  // content, that marks a repeat.
  EXPECT_EQ(Facts(id).at(F(6, 7)).recent.size(), 3u);
}

TEST_F(FactsTest, AnswersOnDaysThreeApartMakeAFactFluent) {
  const std::string id = NewPlayer("ANNA");
  const std::int64_t before = Now() - 3 * FactBook::kDay;
  ASSERT_EQ(Answers(id, "day-1", "9x9:1:2500:1", before).status, 200);
  // One quick day is not enough, however fast the answer was.
  EXPECT_FALSE(Facts(id).at(F(9, 9)).fluent());
  ASSERT_EQ(Answers(id, "day-2", "9x9:2:2500:1").status, 200);
  const FactBook book = Facts(id);
  EXPECT_TRUE(book.at(F(9, 9)).fluent());
  // 9 x 9 turned round is itself, so the count stays at one.
  EXPECT_EQ(book.FluentCount(), 1);
}

TEST_F(FactsTest, ALevelSaveMovesTheStatesOfItsFacts) {
  const std::string id = NewPlayer("ANNA");
  Grids g;
  // Grid indexes start at 0: row 2, column 6 is 3 x 7.
  g.corrects[2][6] = 2;  // 3 x 7 right twice in 4.6 s: 2.3 s each
  // Times are hundredths of a second summed over the right answers: 460 / 2 = 230, which the book
  // holds as 2300 ms.
  g.correcttimes[2][6] = 460;
  g.incorrects[7][6] = 1;  // 8 x 7 missed
  g.corrects[11][11] = 1;  // 12 x 12 right but slow
  g.correcttimes[11][11] = 650;
  Save(id, 60, "OFFICIAL1", 60, g);
  const FactBook book = Facts(id);
  // The four are 3 x 7, 7 x 3, 8 x 7 and 12 x 12. The missed 8 x 7 places no partner, and 12 x 12
  // is its own.
  EXPECT_EQ(book.MetCount(), 4) << "and 7 x 3, placed beside 3 x 7";
  EXPECT_EQ(book.at(F(3, 7)).box, FactBook::kPlacedBox);
  EXPECT_EQ(book.at(F(3, 7)).recent.size(), 1u) << "a level counts one answer per fact";
  EXPECT_EQ(book.at(F(3, 7)).recent[0].ms, 2300);
  EXPECT_EQ(book.at(F(3, 7)).fastDays.size(), 1u);
  EXPECT_FALSE(book.at(F(8, 7)).recent.back().right);
  EXPECT_TRUE(book.at(F(12, 12)).recent.back().right);
  EXPECT_TRUE(book.at(F(12, 12)).fastDays.empty()) << "6.5 s is slower than 3 s";
  // A cell left at zero in all the grids must not count as met.
  EXPECT_FALSE(book.at(F(1, 1)).met());
}

TEST_F(FactsTest, TheFluencyTimeIsKeptPerPlayer) {
  const std::string anna = NewPlayer("ANNA");
  const std::string ben = NewPlayer("BEN");
  // The form takes whole seconds and the book gives milliseconds, hence 7000 below.
  EXPECT_EQ(Post("/setfluency", {{"id", anna}, {"seconds", "7"}}).status, 200);
  EXPECT_EQ(Post("/setfluency", {{"id", ben}, {"seconds", "0"}}).status, 200);
  EXPECT_EQ(Facts(anna).fluencyMs, 7000);
  EXPECT_EQ(Facts(ben).fluencyMs, 0);
  // 6.5 s counts as in time for Anna, and anything for Ben in calm mode.
  ASSERT_EQ(Answers(anna, "a", "2x3:1:6500:1").status, 200);
  // Ben reuses Anna's batch id and is still counted, so batch ids are remembered per player.
  ASSERT_EQ(Answers(ben, "a", "2x3:1:60000:1").status, 200);
  EXPECT_EQ(Facts(anna).at(F(2, 3)).fastDays.size(), 1u);
  EXPECT_EQ(Facts(ben).at(F(2, 3)).fastDays.size(), 1u);
}

TEST_F(FactsTest, APlayerWithFactStatesCanBeDeletedAndTheStatesGoToo) {
  const std::string id = NewPlayer("ANNA", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa");
  ASSERT_EQ(Answers(id, "b", "6x7:1:1500:1;8x7:1:1500:0").status, 200);
  ASSERT_EQ(Post("/setfluency", {{"id", id}, {"seconds", "5"}}).status, 200);
  const Reply gone = Post("/deleteplayer", {{"uuid", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"}, {"id", id}});
  EXPECT_EQ(gone.status, 200) << gone.body;
  // The old id is now refused as unknown instead of giving an empty book.
  EXPECT_EQ(Post("/facts", {{"id", id}}).status, 400);
  // A new player never inherits anything: the batch id is free again for them.
  const std::string next = NewPlayer("ANNA", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa");
  ASSERT_EQ(Answers(next, "b", "2x2:1:1500:1").status, 200);
  // 2 x 2 is its own partner, so one is the full count. Kept states would make it larger, and a
  // remembered batch id would make it 0.
  EXPECT_EQ(Facts(next).MetCount(), 1);
}

TEST_F(FactsTest, BadInputIsA400AndChangesNothing) {
  const std::string id = NewPlayer("ANNA");
  // Gives the player one recorded answer, so the comparison below has a state that a bad request
  // could disturb.
  ASSERT_EQ(Answers(id, "ok", "5x5:1:1000:1").status, 200);
  const std::string before = Post("/facts", {{"id", id}}).body;
  const std::string ts = std::to_string(Now());
  struct Case {
    const char* path;
    Fields fields;
  };
  // Each /answers row spoils one thing in a sound form. In the row with 13x1 the first answer is
  // good, so the unchanged book also shows that a batch is taken whole or not at all.
  const Case cases[] = {
      {"/answers", {{"id", "NOSUCHID"}, {"batch", "x"}, {"timestamp", ts}, {"answers", "5x5:1:1000:1"}}},
      {"/answers", {{"id", id}, {"batch", ""}, {"timestamp", ts}, {"answers", "5x5:1:1000:1"}}},
      {"/answers", {{"id", id}, {"batch", std::string(65, 'b')}, {"timestamp", ts}, {"answers", "5x5:1:1000:1"}}},
      {"/answers", {{"id", id}, {"batch", "x"}, {"answers", "5x5:1:1000:1"}}},
      {"/answers", {{"id", id}, {"batch", "x"}, {"timestamp", ts}, {"answers", ""}}},
      {"/answers", {{"id", id}, {"batch", "x"}, {"timestamp", ts}, {"answers", "5x5:1:1000:1;13x1:1:1000:1"}}},
      {"/answers", {{"id", id}, {"batch", "x"}, {"timestamp", ts}, {"answers", "5x5:4:1000:1"}}},
      {"/answers", {{"id", id}, {"batch", "x"}, {"timestamp", ts}, {"answers", "5x5:1:-5:1"}}},
      {"/answers", {{"id", id}, {"batch", "x"}, {"timestamp", ts}, {"answers", "5x5:1:1000:2"}}},
      {"/answers", {{"id", id}, {"batch", "x"}, {"timestamp", ts}, {"answers", "5x5:1:1000:1;"}}},
      {"/answers", {{"id", id}, {"batch", "x"}, {"timestamp", ts}, {"answers", "5x5:1:1000"}}},
      {"/answers", {{"id", id}, {"batch", "x"}, {"timestamp", ts}, {"answers", "5*5:1:1000:1"}}},
      {"/facts", {{"id", "NOSUCHID"}}},
      {"/facts", {}},
      {"/setfluency", {{"id", id}, {"seconds", "1"}}},
      {"/setfluency", {{"id", id}, {"seconds", "11"}}},
      {"/setfluency", {{"id", id}, {"seconds", "three"}}},
      {"/setfluency", {{"id", "NOSUCHID"}, {"seconds", "5"}}},
  };
  for (const Case& c : cases) {
    const Reply r = Post(c.path, c.fields);
    EXPECT_EQ(r.status, 400) << c.path << " " << Api::Encode(c.fields) << ": " << r.body;
  }
  EXPECT_EQ(Post("/facts", {{"id", id}}).body, before);
  // The refused batches were not remembered: the same id still counts once it is sound.
  ASSERT_EQ(Answers(id, "x", "5x5:1:1000:1").status, 200);
  // The two are the answer that opened the test and the one just sent under batch id x, which most
  // of the refused rows had used.
  EXPECT_EQ(Facts(id).at(F(5, 5)).recent.size(), 2u);
}

}  // namespace
}  // namespace brontix::test
