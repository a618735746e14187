// A child who asked for questions read aloud: the headless game against the real server plays
// read-aloud.script, and the words it played (its audio log, "heard:") are checked against
// the question on the screen at that moment, in the tables check, practice and a level.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/AccessArrangements.h"
#include "tests/e2e/GameRun.h"
#include "tests/server/Api.h"
#include "tests/server/ServerProcess.h"

namespace brontix::test {
namespace {

constexpr const char* kKey = "E2EVOICE42";

// The spoken words of a number, written out here rather than taken from the game.
std::vector<std::string> Said(int n) {
  static const char* small[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
                                "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
                                "seventeen", "eighteen", "nineteen", "twenty"};
  static const char* tens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
  std::vector<std::string> out;
  if (n >= 100) {
    out = {small[n / 100], "hundred"};
    if (n % 100 == 0) return out;
    out.push_back("and");
    n %= 100;
  }
  if (n <= 20) out.push_back(small[n]);
  else {
    out.push_back(tens[n / 10]);
    if (n % 10) out.push_back(small[n % 10]);
  }
  return out;
}

// The clip names of spoken words: "forty" is voice/number40, "divided by" voice/divided_by.
std::vector<std::string> Clips(const std::vector<std::string>& words) {
  static const std::vector<std::string> numbers = {
      "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve",
      "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
  static const std::vector<std::pair<std::string, int>> tens = {
      {"thirty", 30}, {"forty", 40}, {"fifty", 50}, {"sixty", 60}, {"seventy", 70}, {"eighty", 80}, {"ninety", 90}};
  std::vector<std::string> out;
  for (const std::string& w : words) {
    std::string clip = w;
    for (size_t i = 0; i < numbers.size(); ++i)
      if (w == numbers[i]) clip = "number" + std::to_string(i);
    for (const auto& [name, n] : tens)
      if (w == name) clip = "number" + std::to_string(n);
    for (char& ch : clip)
      if (ch == ' ') ch = '_';
    out.push_back("voice/" + clip);
  }
  return out;
}

struct Question {
  std::vector<std::string> words;  // as a child hears it
  int answer = 0;
};

// "6 × 7 = __", "7 × __ = 42", "42 ÷ 7 = __" (and the check's "6 × 7 = ").
Question Read(const std::string& shown) {
  std::smatch m;
  Question q;
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  if (std::regex_search(shown, m, std::regex(R"((\d+) × (\d+) = _*$)"))) {
    const int a = std::stoi(m[1]), b = std::stoi(m[2]);
    q.words = join(join(Said(a), {"times"}), Said(b));
    q.answer = a * b;
  } else if (std::regex_search(shown, m, std::regex(R"((\d+) × _+ = (\d+)$)"))) {
    const int a = std::stoi(m[1]), b = std::stoi(m[2]);
    q.words = join(join(Said(a), {"times", "what", "is"}), Said(b));
    q.answer = b / a;
  } else if (std::regex_search(shown, m, std::regex(R"((\d+) ÷ (\d+) = _*$)"))) {
    const int a = std::stoi(m[1]), b = std::stoi(m[2]);
    q.words = join(join(Said(a), {"divided by"}), Said(b));
    q.answer = a / b;
  } else {
    ADD_FAILURE() << "no question in \"" << shown << "\"";
  }
  return q;
}

struct Moment {
  std::vector<std::string> heard;  // the read-aloud words played, as clips
  std::string problem;             // ProblemText as shown
};

// The script's "print NAME", "heard: ...", then the dump's ProblemText line.
std::map<std::string, Moment> Moments(const std::string& output) {
  std::map<std::string, Moment> out;
  std::istringstream in(output);
  std::string line, at;
  const std::regex problem(R"re(^\s*ProblemText "(.*)"$)re");
  for (std::smatch m; std::getline(in, line);) {
    if (line == "check" || line.rfind("practice", 0) == 0 || line.rfind("play", 0) == 0) {
      at = line;
    } else if (!at.empty() && line.rfind("heard:", 0) == 0) {
      std::istringstream words(line.substr(6));
      for (std::string clip; words >> clip;)
        if (clip.rfind("voice/", 0) == 0) out[at].heard.push_back(clip);
    } else if (!at.empty() && std::regex_search(line, m, problem) && out[at].problem.empty()) {
      out[at].problem = m[1];
    }
  }
  return out;
}

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ReadAloudEndToEnd, TheQuestionAndTheResultAreSaidInTheCheckPracticeAndPlay) {
  TempDir dir;
  ServerProcess server({dir.File("brontix.db"), {"--api-key", kKey, "--country-code", "NZ", "--country", "New Zealand"}, {}});
  ASSERT_TRUE(server.Started()) << server.FirstLine();
  Api api(server.Port(), kKey);
  const auto [device, id] = MakeSam(api, "a0d10000");
  ASSERT_FALSE(id.empty());
  AccessArrangements wanted;
  wanted.audio = true;
  ASSERT_TRUE(AccessArrangements::Save(dir.File("config/brontix"), id, wanted));

  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  GameResult run = RunGame({"--server", "http://" + host, "--api-key", kKey, "--geo-host", host, "--device-id", device,
                            "--seed", "7", "--headless", "--script", std::string(BRONTIX_E2E_DIR) + "/read-aloud.script"},
                           dir.File(""));
  ASSERT_EQ(run.exitCode, 0) << "read-aloud.script did not play through; the game said:\n" << run.output;
  auto at = Moments(run.output);

  // The check gives no feedback: its question alone.
  EXPECT_EQ(at["check"].heard, Clips(Read(at["check"].problem).words)) << at["check"].problem;

  for (const std::string mode : {"practice", "play"}) {
    SCOPED_TRACE(mode);
    const Question first = Read(at[mode].problem);
    EXPECT_EQ(at[mode].heard, Clips(first.words)) << at[mode].problem;
    // Right: "right", then the next question; wrong: the answer, then the next question.
    const Question second = Read(at[mode + " right"].problem);
    EXPECT_EQ(at[mode + " right"].heard, Clips(Then({"right"}, second.words))) << at[mode + " right"].problem;
    // The next question may have begun after it.
    const auto wrong = Clips(Then({"the answer is"}, Said(second.answer)));
    const auto& heard = at[mode + " wrong"].heard;
    ASSERT_GE(heard.size(), wrong.size());
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + static_cast<long>(wrong.size())), wrong);
  }
}

}  // namespace
}  // namespace brontix::test
