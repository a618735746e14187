/*
 * Checks the small platform services one at a time, without an engine: colours, date text, random
 * draws, form encoding and the log. Each test builds its own objects, gives them fixed input and
 * compares the results with known values or, for seeded draws, with the standard library. The time
 * zone is the one setting that reaches beyond a test, as it belongs to the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

#include "platform/Color.h"
#include "platform/Dates.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace brontix {
namespace {

TEST(Colors, ParseAndPrintHtml) {
  auto c = ParseHtmlColor("#FF8000");
  ASSERT_TRUE(c);
  EXPECT_FLOAT_EQ(c->r, 1);
  EXPECT_NEAR(c->g, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(c->b, 0);
  EXPECT_EQ(ToHtmlRGB(*c), "FF8000");
  // Rejected in turn: empty, no #, four digits, letters that are not hex, seven digits, and a
  // space where a digit belongs, although that last one has the right length.
  for (const char* bad : {"", "FF8000", "#FF80", "#GG8000", "#FF8000F", "# FF800"})
    EXPECT_FALSE(ParseHtmlColor(bad)) << bad;
}

TEST(Colors, GradientBlendsBetweenKeys) {
  Gradient g{{{Color{1, 0, 0, 1}, 0}, {Color{0, 0, 1, 1}, 1}}};
  EXPECT_EQ(g.Evaluate(-1), (Color{1, 0, 0, 1}));
  Color mid = g.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_EQ(g.Evaluate(2), (Color{0, 0, 1, 1}));
}

TEST(Dates, LocalDateTextUsesTheDayMonthYearPattern) {
  // The text is in local time, so the zone is fixed first: 1766448000 is exactly midnight in UTC,
  // and any zone to the west would give 22 December.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(LocalDateText(0, "dd MMMM yyyy"), "01 January 1970");
  EXPECT_EQ(LocalDateText(1766448000, "dd MMMM yyyy"), "23 December 2025");
  EXPECT_EQ(LocalDateText(1766448000, "d/MM HH:mm"), "23/12 00:00");
  EXPECT_EQ(LocalDateText(1766448000, "dd MMM"), "23 Dec");
  // The shown language's names are the caller's: December is the twelfth of each list.
  MonthNames welsh = MonthNames::English();
  // The lists count from 0, so 11 is December and 0 is January.
  welsh.full[11] = "Rhagfyr";
  welsh.shortened[11] = "Rhag";
  welsh.full[0] = "Ionawr";
  EXPECT_EQ(LocalDateText(1766448000, "dd MMMM yyyy, MMM", welsh), "23 Rhagfyr 2025, Rhag");
  EXPECT_EQ(LocalDateText(0, "MMMM", welsh), "Ionawr");
}

TEST(RandomDraws, IntegersCoverBothEnds) {
  SeededRandom r(7);
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    int v = r.Range(0, 2);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  SeededRandom a(3), b(3);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Range(1, 100), b.Range(1, 100));
}

// A seed is the same game in the browser (another C++ library) as on the desktop, and the
// desktop's seeds keep the games they gave with the standard distributions of GCC's library.
TEST(RandomDraws, SeedsDrawWhatTheDesktopsStandardLibraryDrew) {
  // These include a range of one value and the whole of int, where hi - lo no longer fits an int.
  // The lowest int is written as a subtraction because 2147483648 itself is too big for one.
  const std::pair<int, int> ranges[] = {{0, 2}, {1, 12}, {6, 9}, {-5, 5}, {0, 0}, {1, 1000000},
                                        {0, 2147483647}, {-2147483647 - 1, 2147483647}};
  for (uint32_t seed : {1u, 5u, 11u, 4242u}) {
    SeededRandom ours(seed);
    std::mt19937 gen(seed);
    for (int i = 0; i < 400; ++i) {
      // One generator serves all the ranges in turn, so a draw that used up more or fewer raw
      // numbers than the library's would put the later ones out of step.
      const auto [lo, hi] = ranges[i % std::size(ranges)];
      ASSERT_EQ(ours.Range(lo, hi), std::uniform_int_distribution<int>(lo, hi)(gen))
          << "seed " << seed << ", draw " << i << " in " << lo << ".." << hi;
    }
    SeededRandom f(seed);
    std::mt19937 g(seed);
    for (int i = 0; i < 100; ++i) {
      float v = f.Range(0.5f, 2.0f);
      // The standard distribution leaves out its upper end, so the bound is moved to the next
      // float above 2 to let 2 itself be drawn, and min holds the result to 2.
      float w = std::min(std::uniform_real_distribution<float>(0.5f, std::nextafter(2.0f, 3.0f))(g), 2.0f);
      ASSERT_EQ(v, w) << "seed " << seed << ", float draw " << i;
    }
  }
}

TEST(RandomDraws, ScriptedValuesComeFirstAndAreClampedIntoRange) {
  ScriptedRandom r;
  r.Ints(5, 99);
  r.PushFloat(0.25f);
  EXPECT_EQ(r.Range(1, 12), 5);
  EXPECT_EQ(r.Range(1, 12), 12);
  // Only 99 was out of range and cut to 12; the 5 fitted and is not counted.
  EXPECT_EQ(r.clamped, 1);
  EXPECT_FLOAT_EQ(r.Range(0.0f, 1.0f), 0.25f);
  int v = r.Range(3, 4);  // falls back to the seeded source
  EXPECT_TRUE(v == 3 || v == 4);
}

TEST(Forms, EncodeInOrderAsUtf8) {
  Form f;
  f.Add("apikey", "K").Add("name", "RÉX the dino").Add("sum", "3+4=7&x");
  // É is two bytes in UTF-8, C3 89. Escaping +, = and & keeps the last value in one piece instead
  // of letting &x start a new field.
  EXPECT_EQ(f.Encode(), "apikey=K&name=R%C3%89X%20the%20dino&sum=3%2B4%3D7%26x");
  ASSERT_NE(f.Find("name"), nullptr);
  EXPECT_EQ(f.Find("missing"), nullptr);
}

TEST(Logging, SecretsNeverReachALine) {
  Log log;
  log.AddSecret("KEY1234567");
  log.Write("posting apikey=KEY1234567&id=AB");
  EXPECT_EQ(log.lines().back(), "posting apikey=***&id=AB");
  EXPECT_EQ(Log::Shorten(std::string(500, 'x'), 10), "xxxxxxxxxx... (500 bytes)");
  // A reply cut in the middle of the key leaves no part of it either.
  log.Write("reply: " + Log::Shorten("echo KEY1234567 and more", 9));
  // The first 9 bytes are "echo KEY1", which holds only the start of the secret, and that is
  // masked too. The 24 is the length of the whole reply before the cut.
  EXPECT_EQ(log.lines().back(), "reply: echo ***... (24 bytes)");
}

}  // namespace
}  // namespace brontix
