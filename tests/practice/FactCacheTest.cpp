// The fact states kept on the device: what survives a restart, what a server copy does to
// answers not yet sent, and a file that does not read.
#include <gtest/gtest.h>

#include <fstream>

#include "core/FactCache.h"
#include "tests/harness/Harness.h"
#include "tests/server/ServerProcess.h"

namespace brontix {
namespace {

using facts::FactBook;
using facts::Form;
constexpr std::int64_t kToday = 20400 * FactBook::kDay + 15 * 3600;

struct Device {
  explicit Device(const std::string& dir) {
    h.gm.ConfigDir = dir;
    h.gm.SetUser("REX", std::string("REXCODE1"));
    h.wall.now = kToday;
  }
  FactCache& cache() { return *FactCache::Of(h.engine); }
  Harness h;
};

TEST(FactCache, AnswersAndWaitingBatchesSurviveARestart) {
  test::TempDir dir;
  const int f = *FactBook::Index(7, 8);
  {
    Device d(dir.File(""));
    d.cache().Answer(f, Form::Product, 2000, true);
    d.cache().Answer(f, Form::Division, 2500, false);
    // The game goes before the session ends: the open answers are kept all the same.
  }
  {
    Device d(dir.File(""));
    EXPECT_EQ(d.cache().Book().at(f).recent.size(), 2u);
    ASSERT_EQ(d.cache().pending().size(), 1u);
    EXPECT_EQ(d.cache().pending()[0].answers.size(), 2u);
    d.cache().Answer(f, Form::Missing, 1500, true);
    d.cache().EndSession();
    EXPECT_EQ(d.cache().pending().size(), 2u) << "offline: both batches wait";
  }
  // Another player on the same device has states of their own.
  Device other(dir.File(""));
  other.h.gm.SetUser("ANNA", std::string("ANNACODE"));
  EXPECT_EQ(other.cache().Book().MetCount(), 0);
  EXPECT_TRUE(other.cache().pending().empty());
}

TEST(FactCache, AServerCopyKeepsTheAnswersNotYetSentOnTop) {
  test::TempDir dir;
  Device d(dir.File(""));
  const int f = *FactBook::Index(6, 7);
  d.cache().Answer(f, Form::Product, 1800, true);
  d.cache().EndSession();
  FactBook server;  // the server has not seen the batch yet
  server.fluencyMs = 5000;
  d.cache().Adopt(server);
  EXPECT_EQ(d.cache().Book().fluencyMs, 5000);
  EXPECT_EQ(d.cache().Book().at(f).box, FactBook::kPlacedBox);
  EXPECT_EQ(d.cache().Book().at(f).recent.size(), 1u);
}

TEST(FactCache, AFileThatDoesNotReadStartsAfreshAndIsReplaced) {
  test::TempDir dir;
  const std::string file = FactCache::FileFor(dir.File(""), "REXCODE1");
  std::ofstream(file) << "{\"book\": [1, 2";
  Device d(dir.File(""));
  EXPECT_EQ(d.cache().Book().MetCount(), 0);
  d.cache().Answer(*FactBook::Index(2, 2), Form::Product, 900, true);
  Device again(dir.File(""));
  EXPECT_EQ(again.cache().Book().MetCount(), 1);
}

}  // namespace
}  // namespace brontix
