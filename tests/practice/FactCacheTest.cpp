// The fact states kept on the device: what survives a restart, what a server copy does to
// answers not yet sent, and a file that does not read.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "core/FactCache.h"
#include "tests/harness/Harness.h"
#include "core/facts/AnswerText.h"
#include "core/facts/FactBookJson.h"
#include "tests/server/Api.h"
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

// Before: a batch id was the device, the second, a counter from 1 and the game's seeded draw,
// so two runs answering in the same second made the same id and the server kept one batch.
TEST(FactCache, TwoRunsAnsweringInTheSameSecondMakeTwoBatchesTheServerKeepsBoth) {
  test::TempDir dir;
  test::ServerProcess server({dir.File("brontix.db"), {"--api-key", "FACTKEY1"}, {}});
  ASSERT_TRUE(server.Started()) << server.FirstLine();
  test::Api api(server.Port(), "FACTKEY1");
  const std::string code = api.Post("/new", {{"uuid", "6d1f0c2a-9b3e-4f5a-8c7d-1e2f3a4b5c6d"}, {"name", "REXRANNOSAURUS REX"}, {"age", "7"},
                                             {"dinotype", "0"}, {"dinocolor", "AA5500"}, {"countrycode", "NZ"},
                                             {"country", "New Zealand"}, {"test", "REX"}})
                               .body;
  const int f = *FactBook::Index(7, 8);
  const std::int64_t now = std::time(nullptr);
  std::vector<std::string> ids;
  for (const char* run : {"one", "two"}) {
    Device d(dir.File(run));  // the same device, seed and second; a folder each, as after a reinstall
    d.h.gm.SetUser("REX", code);
    d.h.device.online = false;
    d.h.wall.now = now;  // the server takes no batch from a month back
    d.cache().Answer(f, Form::Product, 2000, true);
    d.cache().EndSession();
    ASSERT_EQ(d.cache().pending().size(), 1u);
    const FactCache::Batch b = d.cache().pending()[0];
    EXPECT_EQ(b.at, now);
    ids.push_back(b.id);
    const test::Reply r = api.Post("/answers", {{"id", code}, {"batch", b.id}, {"timestamp", std::to_string(b.at)},
                                                {"answers", facts::AnswerText::Write(b.answers)}});
    ASSERT_EQ(r.status, 200) << r.body;
  }
  EXPECT_NE(ids[0], ids[1]);
  auto book = facts::FactBookJson::Read(api.Post("/facts", {{"id", code}}).body);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->at(f).recent.size(), 2u) << "both batches counted";
}

}  // namespace
}  // namespace brontix
