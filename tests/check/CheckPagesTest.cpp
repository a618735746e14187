// The check's other pages: the exit with its confirmation, the results page, and the result
// going to the server before the history chart is asked for.
#include <fstream>

#include "core/CheckOutbox.h"
#include "core/Outbox.h"
#include "play/CheckResults.h"
#include "tests/check/CheckFixture.h"

namespace brontix {
namespace {

using Phase = TablesCheck::Phase;

class CheckPagesTest : public CheckFixture {
 protected:
  // Answers every question: right, except wrong at the given question numbers (from 1).
  void AnswerAll(std::set<int> wrong) {
    // Needs the practice to be over. Waiting comes first in each round because a new question is
    // not open for typing straight after GO.
    for (int i = 1; i <= 25; ++i) {
      WaitForQuestion();
      Type(wrong.count(i) ? "1" : Right());
      PressGo();
    }
  }
  // Reads the raw file rather than asking the outbox, so it proves what is on the device. A
  // missing file gives an empty string.
  std::string PendingFile() {
    std::ifstream in(dir.path + "/" + Outbox::kFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// The results say which arrangements the check was taken with.
TEST_F(CheckPagesTest, TheResultsNameTheArrangementsUsed) {
  AccessArrangements a;
  a.keyboardOnly = a.calmMotion = true;
  a.font = AccessFont::OpenDyslexic;
  Open(a);
  PassPractice();
  AnswerAll({});
  ASSERT_EQ(check().phase, Phase::Done);
  // The page uses full phrases and the server gets short words, but both list the arrangements in
  // the same order.
  EXPECT_EQ(h.Text("ResultArrangements"), "Arrangements used: the keyboard only, no countdown, the OpenDyslexic font.");
  // And the server is told them, to keep with the result.
  auto sent = http.To("/checkresult");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Field("arrangements"), "keyboardonly,calmmotion,opendyslexic");
  AccessArrangements b;
  // This set never opens a check; it only goes through CheckNames. High contrast alone is enough
  // for the words "large text in high contrast".
  b.audio = b.timeAlert = b.nextButton = b.highContrast = true;
  b.timePercent = 200;  // play's more time: not the check's
  EXPECT_EQ(CheckResults::ArrangementsText(b.CheckNames()),
            "Arrangements used: questions read aloud, a time alert, a Next button, large text in high contrast.");
}

TEST_F(CheckPagesTest, LeavingAsksFirstAndKeepsNothing) {
  Open();
  PassPractice();
  ASSERT_TRUE(h.Press("CheckExitButton"));
  h.Frames(1);
  EXPECT_TRUE(h.Shown("LeavePanel"));
  ASSERT_TRUE(h.Press("LeaveNo"));
  h.Frames(1);
  EXPECT_FALSE(h.Shown("LeavePanel"));
  EXPECT_EQ(check().phase, Phase::Asking) << "the check goes on";
  // Asked a second time and answered with yes, the check ends with no entry in the outbox and no
  // request, though a question was already open.
  ASSERT_TRUE(h.Press("CheckExitButton"));
  ASSERT_TRUE(h.Press("LeaveYes"));
  h.Frames(2);
  EXPECT_EQ(h.Scene(), "MainMenu");
  EXPECT_TRUE(Outbox::Of(h.engine)->entries().empty());
  EXPECT_TRUE(http.To("/checkresult").empty());
}

TEST_F(CheckPagesTest, TheResultsPageShowsEveryAnswerAndTheChartOnceTheServerHasTheResult) {
  Open();
  PassPractice();
  // Three misses out of 25 give the 22 expected below.
  AnswerAll({3, 10, 11});
  ASSERT_EQ(check().phase, Phase::Done);
  EXPECT_TRUE(h.Shown("CheckResults"));
  EXPECT_FALSE(h.Shown("CalculatorCavvas"));
  EXPECT_EQ(h.Text("ResultScore"), "You scored 22 out of 25");
  EXPECT_EQ(h.Text("ResultSentence"), CheckResults::Sentence(22));
  EXPECT_EQ(h.Text("ResultArrangements"), "No arrangements used.");
  // The answers count from 0 and the labels from 1, so a[2] belongs to ResultQ3 and a[9] is
  // question 10, one of the misses.
  const auto& a = check().answers;
  // A miss shows the right fact and what was typed, never the wrong sum as an equation.
  const std::string times = " \xC3\x97 ";
  EXPECT_EQ(h.Text("ResultQ3"), std::to_string(a[2].n1) + times + std::to_string(a[2].n2) + " = " +
                                    std::to_string(a[2].n1 * a[2].n2));
  // Only the start of the mark is compared, because the answer time that follows varies from run
  // to run.
  EXPECT_EQ(h.Text("ResultMark3").substr(0, 13), "you wrote 1, ");
  EXPECT_EQ(h.Text("ResultMark4").substr(0, 7), "right, ");
  EXPECT_NE(h.Text("PractiseNext").find(std::to_string(a[9].n1) + " \xC3\x97 " + std::to_string(a[9].n2)),
            std::string::npos);

  // Kept on the device, then sent.
  auto sent = http.To("/checkresult");
  ASSERT_EQ(sent.size(), 1u);
  // The reply is still open here, so the entry must still be in the file; it may go only after the
  // server's OK.
  EXPECT_NE(PendingFile().find(sent[0]->Field("checkid")), std::string::npos);
  EXPECT_EQ(sent[0]->Field("id"), kPlayer);
  EXPECT_EQ(sent[0]->Field("practice"), "0");
  EXPECT_TRUE(http.To("/checkhistory").empty()) << "the history waits for this result";
  FakeHttp::Reply(sent[0], "OK");
  ASSERT_TRUE(h.Until([&] { return !http.To("/checkhistory").empty(); }, 10));
  EXPECT_EQ(PendingFile(), Outbox::Encode({}));
  EXPECT_EQ(http.To("/checkhistory")[0]->Field("id"), kPlayer);
  // Two past checks, one day apart, so two bars show and the third stays hidden. The first bar
  // must be the shorter one, as 12 is less than 22.
  FakeHttp::Reply(http.To("/checkhistory")[0],
                  R"({"checks":[{"checkid":"a","timestamp":1766448000,"score":12,"questions":[]},)"
                  R"({"checkid":"b","timestamp":1766534400,"score":22,"questions":[]}]})");
  ASSERT_TRUE(h.Until([&] { return h.Shown("HistoryBar2"); }, 10));
  EXPECT_FALSE(h.Shown("HistoryBar3"));
  EXPECT_EQ(h.Text("HistoryScore1"), "12");
  EXPECT_EQ(h.Text("HistoryDate2"), "24 Dec");
  EXPECT_LT(h.Find("HistoryBar1")->rect.sizeDelta.y, h.Find("HistoryBar2")->rect.sizeDelta.y);

  ASSERT_TRUE(h.Press("TryAgainButton"));
  h.Frames(2);
  EXPECT_EQ(check().phase, Phase::Keypad) << "a new attempt";
  EXPECT_TRUE(check().answers.empty());
}

// Runs through both ends, 0 and 25. The search finds parts of words too, so "failed" would also be
// caught.
TEST_F(CheckPagesTest, SentencesAreKindAtEveryScore) {
  for (int score = 0; score <= 25; ++score) {
    const std::string s = CheckResults::Sentence(score);
    EXPECT_FALSE(s.empty());
    for (const char* unkind : {"fail", "Fail", "FAIL", "bad", "poor"}) EXPECT_EQ(s.find(unkind), std::string::npos) << score;
  }
}

TEST_F(CheckPagesTest, PractiseNextListsTheWrongThenTheSlowOnesEachOnce) {
  // 8 x 9 is wrong twice but listed once, and 2 x 5 has no answer, which counts as wrong. 3 x 4 is
  // right but took 5.2 s, so it follows as slow, behind 2 x 5 although it was asked earlier. 7 x 7
  // at 3999 ms is not slow yet, and 6 x 7 is right and quick.
  std::vector<CheckItem> items = {{6, 7, "42", 1200}, {8, 9, "71", 3000}, {3, 4, "12", 5200},
                                  {2, 5, "", 6000},   {8, 9, "", 6000},   {7, 7, "49", 3999}};
  const auto next = CheckResults::PractiseNext(items);
  ASSERT_EQ(next.size(), 3u);
  EXPECT_EQ(std::make_pair(next[0].n1, next[0].n2), std::make_pair(8, 9));
  EXPECT_EQ(std::make_pair(next[1].n1, next[1].n2), std::make_pair(2, 5));
  EXPECT_EQ(std::make_pair(next[2].n1, next[2].n2), std::make_pair(3, 4));
  // The row gives the right product even where nothing was typed; what the player did is left to
  // the mark, which tells an empty answer from a wrong one and turns 6000 ms into 6.0 s.
  EXPECT_EQ(CheckResults::RowText(items[3]), "2 \xC3\x97 5 = 10");
  EXPECT_EQ(CheckResults::MarkText(items[3]), "no answer, 6.0 s");
  EXPECT_EQ(CheckResults::MarkText(items[1]), "you wrote 71, 3.0 s");
  EXPECT_EQ(CheckResults::MarkText(items[2]), "right, 5.2 s");
}

}  // namespace
}  // namespace brontix
