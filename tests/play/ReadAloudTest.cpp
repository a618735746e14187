// The words a question and a result are read aloud with, and every clip they need on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "interface/UiState.h"
#include "platform/Media.h"
#include "play/ReadAloud.h"
#include "tests/play/PlayFixture.h"

namespace brontix {
namespace {

using W = std::vector<std::string>;

TEST(ReadAloudWords, NumbersFromZeroToTheLargestProduct) {
  const std::pair<int, W> cases[] = {
      {0, {"number0"}},
      {7, {"number7"}},
      {13, {"number13"}},
      {20, {"number20"}},
      {21, {"number20", "number1"}},
      {42, {"number40", "number2"}},
      {90, {"number90"}},
      {100, {"number1", "hundred"}},
      {108, {"number1", "hundred", "and", "number8"}},
      {120, {"number1", "hundred", "and", "number20"}},
      {144, {"number1", "hundred", "and", "number40", "number4"}},
  };
  for (const auto& [n, words] : cases) EXPECT_EQ(ReadAloud::NumberWords(n), words) << n;
  EXPECT_TRUE(ReadAloud::NumberWords(-1).empty());
}

TEST(ReadAloudWords, EachFormReadsAsItIsShownAndEveryClipIsThere) {
  using F = ReadAloud::Form;
  EXPECT_EQ(ReadAloud::QuestionWords(F::Product, 6, 7), (W{"number6", "times", "number7"}));
  EXPECT_EQ(ReadAloud::QuestionWords(F::Missing, 7, 42), (W{"number7", "times", "what", "is", "number40", "number2"}));
  EXPECT_EQ(ReadAloud::QuestionWords(F::Division, 42, 7), (W{"number40", "number2", "divided_by", "number7"}));
  EXPECT_EQ(ReadAloud::ResultWords(true, 42), (W{"right"}));
  EXPECT_EQ(ReadAloud::ResultWords(false, 42), (W{"the_answer_is", "number40", "number2"}));
  const std::string voice = std::string(BRONTIX_ASSET_DIR) + "/voice/";
  for (int a = 1; a <= 12; ++a)
    for (int b = 1; b <= 12; ++b)
      for (const auto& words : {ReadAloud::QuestionWords(F::Product, a, b), ReadAloud::QuestionWords(F::Missing, b, a * b),
                                ReadAloud::QuestionWords(F::Division, a * b, b), ReadAloud::ResultWords(false, a * b)})
        for (const std::string& w : words) ASSERT_TRUE(std::filesystem::exists(voice + w + ".ogg")) << w;
}

// In every language with its own clips, a number is one word ("بیالیس" is forty-two in Urdu, not
// "forty" "two"), and every clip a question or a result needs was made for that language.
TEST(ReadAloudWords, OtherLanguagesSayEachNumberWholeFromTheirOwnClips) {
  using F = ReadAloud::Form;
  const std::filesystem::path voice = std::filesystem::path(BRONTIX_ASSET_DIR) / "voice";
  int languages = 0;
  for (const auto& dir : std::filesystem::directory_iterator(voice)) {
    if (!dir.is_directory()) continue;
    SCOPED_TRACE(dir.path().filename().string());
    ++languages;
    std::set<int> whole;
    std::ifstream lengths(dir.path() / "words.txt");
    std::string word;
    for (double s = 0; lengths >> word >> s;)
      if (word.rfind("number", 0) == 0) whole.insert(std::stoi(word.substr(6)));
    EXPECT_EQ(ReadAloud::QuestionWords(F::Missing, 7, 42, &whole), (W{"number7", "times", "what", "is", "number42"}));
    EXPECT_EQ(ReadAloud::ResultWords(false, 144, &whole), (W{"the_answer_is", "number144"}));
    for (int a = 1; a <= 12; ++a)
      for (int b = 1; b <= 12; ++b)
        for (const auto& words : {ReadAloud::QuestionWords(F::Product, a, b, &whole),
                                  ReadAloud::QuestionWords(F::Missing, b, a * b, &whole),
                                  ReadAloud::QuestionWords(F::Division, a * b, b, &whole),
                                  ReadAloud::ResultWords(false, a * b, &whole)})
          for (const std::string& w : words) ASSERT_TRUE(std::filesystem::exists(dir.path() / (w + ".ogg"))) << w;
  }
  EXPECT_GT(languages, 0) << "no language has clips of its own";
}

}  // namespace
}  // namespace brontix

namespace brontix {
namespace {

class ReadAloudPlay : public PlayFixture {};

// Out of time counts as a miss: the answer is said, then the next question, for the ear and
// for a screen reader alike.
TEST_F(ReadAloudPlay, RunningOutOfTimeSaysTheAnswerBeforeTheNextQuestion) {
  LoadLevel(MakeLevel(1, {6}));
  auto* voice = h.engine.FindComponent<ReadAloud>();
  ASSERT_NE(voice, nullptr);
  voice->on = true;
  StartPlay(7);
  ASSERT_TRUE(h.Until([&] { return !voice->speaking(); }, 300)) << "7 times 6 is said first";
  auto* sound = voice->owner().Get<SoundSource>();
  std::vector<std::string> heard;
  int plays = sound->plays;
  NextProblem(4);
  // The level's 10 s, then the answer and the next question (4 x 6) to the end.
  for (int f = 0; f < 60 * 20; ++f) {
    h.Frames(1);
    if (sound->plays != plays) heard.push_back(sound->clip);
    plays = sound->plays;
  }
  const std::vector<std::string> want = {"voice/the_answer_is", "voice/number40", "voice/number2",
                                         "voice/number4", "voice/times", "voice/number6"};
  ASSERT_GE(heard.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + static_cast<long>(want.size())), want);
  const auto& said = UiState::Of(h.engine).announced;
  EXPECT_NE(std::find(said.begin(), said.end(), "Time is up. The answer is 42."), said.end());
}

}  // namespace
}  // namespace brontix
