// The words a question and a result are read aloud with, and every clip they need on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "play/ReadAloud.h"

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

}  // namespace
}  // namespace brontix
