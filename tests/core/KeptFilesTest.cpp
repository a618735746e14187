// Kept files that do not read: a wrong type, cut short, garbage, empty, a folder in the way.
// None stops the game; each is moved aside as name.bad-<date> (never overwritten), the game
// says so once, and whatever in it did read is kept.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/FactCache.h"
#include "core/Outbox.h"
#include "core/StoredDevice.h"
#include "core/Uuid.h"
#include "tests/harness/FakeHttp.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

namespace fs = std::filesystem;

// A temporary folder for one case, deleted with everything in it when the case ends, so no case
// sees another's files.
struct Folder {
  Folder() {
    // mkdtemp writes the real name over the X's, so it needs a string it may change. If it fails,
    // path stays empty.
    std::string t = (fs::temp_directory_path() / "brontix-kept-XXXXXX").string();
    path = mkdtemp(t.data()) ? t : std::string();
  }
  ~Folder() {
    // The error code keeps remove_all from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  void Put(const std::string& name, const std::string& text) const {
    // "<folder>" is a marker, not file contents: it makes a folder under the file's name, with
    // another inside so that it is not empty.
    if (text == "<folder>") fs::create_directories(path + "/" + name + "/inside");
    else std::ofstream(path + "/" + name, std::ios::binary) << text;
  }
  // The texts moved aside under name.bad-*.
  std::vector<std::string> Aside(const std::string& name) const {
    std::vector<std::string> out;
    // rfind from position 0 asks only whether the name starts that way, so whatever follows the
    // prefix does not matter here. The file under its plain name does not match.
    for (const auto& e : fs::directory_iterator(path))
      if (e.path().filename().string().rfind(name + ".bad-", 0) == 0) {
        std::ifstream in(e.path());
        std::stringstream s;
        s << in.rdbuf();
        // A folder reads back as the marker Put took, so a case's text can be compared in the same
        // way for both kinds.
        out.push_back(e.is_directory() ? "<folder>" : s.str());
      }
    return out;
  }
  std::string path;
};

// Counts the toasts still in the queue whose whole text matches, so a message given twice shows as
// 2.
int Said(const Harness& h, const char* text) {
  return static_cast<int>(std::count_if(h.gm.toastQueue.begin(), h.gm.toastQueue.end(),
                                        [&](const ToastEvent& t) { return t.ToastText == text; }));
}

// Has to stand above kOutboxCases, which is built from it at start-up: objects in one source file
// are initialised in the order they are written.
const std::string kGoodEntry =
    R"({"route":"/checkresult","form":[["id","CODE1234"],["checkid","c1"]],"resultid":"c1","first":17,"tries":1})";

struct Case {
  const char* name;
  std::string text;
  size_t readable;  // entries that still read
};

// The garbage case gives its length, 10, because it starts with a zero byte, where a plain C
// string would end at once. The case cut short keeps only 40 characters of the good entry, so no
// entry in it is whole.
const Case kOutboxCases[] = {
    {"wrong types beside a good entry",
     R"({"entries":[)" + kGoodEntry + R"(,{"route":5,"form":"x","resultid":"c2","first":"soon","tries":0}]})", 1},
    {"a field of the wrong type", R"({"entries":[{"route":"/save","form":[["id",7]],"resultid":"c2","first":1,"tries":0}]})", 0},
    {"cut short", R"({"entries":[)" + kGoodEntry.substr(0, 40), 0},
    {"garbage", std::string("\x00\xff\x13garbage", 10), 0},
    {"empty", "", 0},
    {"a list, not an outbox", "[1,2,3]", 0},
    {"a folder in the way", "<folder>", 0},
};

TEST(KeptFiles, AnOutboxThatDoesNotReadIsMovedAsideSaidOnceAndItsReadableEntriesKept) {
  for (const Case& c : kOutboxCases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    // Both of the outbox's files get the same text, so a single start has to move two files aside
    // and still give one message.
    dir.Put(Outbox::kFile, c.text);
    dir.Put(Outbox::kAsideFile, c.text);
    Harness h;
    FakeHttp::Install(h.engine);
    // The folder is set before Outbox::Of is called, so that the box reads these files.
    h.gm.ConfigDir = dir.path;
    Outbox* box = Outbox::Of(h.engine);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->entries().size(), c.readable);
    EXPECT_EQ(box->refused().size(), 0u) << "an aside entry needs its reason";
    // Comparing the whole list checks two things at once: just one copy was set aside, and its
    // bytes are unchanged.
    EXPECT_EQ(dir.Aside(Outbox::kFile), std::vector<std::string>{c.text}) << "kept as it was";
    EXPECT_EQ(dir.Aside(Outbox::kAsideFile), std::vector<std::string>{c.text});
    EXPECT_EQ(Said(h, Outbox::kUnreadableToast), 1) << "said once for both";
    // The readable part is written back at once: a later run finds it without the bad part.
    Harness next;
    FakeHttp::Install(next.engine);
    next.gm.ConfigDir = dir.path;
    EXPECT_EQ(Outbox::Of(next.engine)->entries().size(), c.readable);
    // No message the second time shows that the file written back reads whole.
    EXPECT_EQ(Said(next, Outbox::kUnreadableToast), 0);
  }
}

// Before: a pending batch with "id": 5 threw out of the file read and ended the game.
TEST(KeptFiles, AFactsFileThatDoesNotReadNeverStopsTheGameAndKeepsWhatReads) {
  // A sound but empty book, so in the cases that use it only the pending part is at fault.
  const std::string book = R"({"fluencyms":3000,"facts":[]})";
  const Case cases[] = {
      {"a batch of the wrong types", R"({"book":)" + book + R"(,"pending":[{"id":5,"at":"x","answers":"1"}]})", 0},
      {"a good batch and a bad one",
       R"({"book":)" + book + R"(,"pending":[{"id":"b1","at":1700000000,"answers":"7x8:1:2350:1"},{"id":[],"at":1}]})", 1},
      {"pending not a list", R"({"book":)" + book + R"(,"pending":{"id":"b1"}})", 0},
      {"states of the wrong types", R"({"book":{"fluencyms":"x","facts":[{"m":"7","t":[],"box":null}]},"pending":[]})", 0},
      {"not an object", R"([{"book":1}])", 0},
      {"cut short", R"({"book":{"fluen)", 0},
      {"garbage", "\x01\x02\x03", 0},
      {"empty", "", 0},
      {"a folder in the way", "<folder>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    // The file's name comes from the player's code, so SetUser below has to be given the same one.
    const std::string name = FactCache::NameFor("REXCODE1");
    dir.Put(name, c.text);
    Harness h;
    FakeHttp::Install(h.engine);
    // Offline, so the batches that were read should still be waiting when they are counted.
    h.device.online = false;
    h.gm.ConfigDir = dir.path;
    h.gm.SetUser("REX", std::string("REXCODE1"));
    FactCache* cache = FactCache::Of(h.engine);
    // None of the cases holds a fact that reads, so the book starts with nothing met in each of
    // them.
    EXPECT_EQ(cache->Book().MetCount(), 0);
    EXPECT_EQ(cache->pending().size(), c.readable);
    EXPECT_EQ(dir.Aside(name), std::vector<std::string>{c.text});
    EXPECT_EQ(Said(h, Outbox::kUnreadableToast), 1);
    // Practice goes on and is kept.
    cache->Answer(*facts::FactBook::Index(3, 4), facts::Form::Product, 1200, true);
    cache->EndSession();
    // The new answer joins the batches that were read and does not replace them: 1 + 1 = 2 for the
    // case with one good batch.
    EXPECT_EQ(cache->pending().size(), c.readable + 1);
  }
}

// What an earlier version kept in files of its own reaches the outbox, so an update loses none.
TEST(KeptFiles, ResultsAndChecksKeptByAnEarlierVersionGoIntoTheOutboxOnce) {
  Folder dir;
  // Three lines, of which the middle one is not a form: two results should come through and the
  // file should count as one that did not read whole.
  dir.Put("pending-results", "apikey=SECRET&id=CODE1234&name=REX%20T&score=5&levelid=&levelscore=5\n"
                             "not a form\n"
                             "id=CODE5678&levelscore=0\n");
  // Tabs part the fields, commas the questions within them. The answers "42," are two, the second
  // left blank, and the comma has to survive the move.
  dir.Put("pending-checks", "CODE1234\tc1\t1766448000\t6x7,8x9\t42,\t1500,6000\n");
  Harness h;
  FakeHttp::Install(h.engine);
  h.gm.ConfigDir = dir.path;
  Outbox* box = Outbox::Of(h.engine);
  // Two results and one check, with the results first: the check is entry 2 below.
  ASSERT_EQ(box->entries().size(), 3u);
  const Outbox::Entry& save = box->entries()[0];
  EXPECT_EQ(save.route, "/save");
  EXPECT_EQ(save.form.Find("apikey"), nullptr) << "the key is never kept";
  ASSERT_TRUE(save.form.Find("name"));
  EXPECT_EQ(*save.form.Find("name"), "REX T");
  ASSERT_TRUE(save.form.Find("resultid"));
  EXPECT_EQ(*save.form.Find("resultid"), save.resultid);
  // The old line had no result id, so it is given a new UUID on the way in, the same in the entry
  // and in its form. The check already had an id, c1, and keeps it.
  EXPECT_TRUE(Uuid::Is(save.resultid));
  const Outbox::Entry& check = box->entries()[2];
  EXPECT_EQ(check.route, "/checkresult");
  EXPECT_EQ(check.resultid, "c1");
  ASSERT_TRUE(check.form.Find("answers"));
  EXPECT_EQ(*check.form.Find("answers"), "42,");
  // The file that read whole is gone; the one with a line that did not is kept aside, as it was.
  EXPECT_FALSE(fs::exists(dir.path + "/pending-checks"));
  EXPECT_FALSE(fs::exists(dir.path + "/pending-results"));
  EXPECT_EQ(dir.Aside("pending-results").size(), 1u);
  Harness next;
  FakeHttp::Install(next.engine);
  next.gm.ConfigDir = dir.path;
  EXPECT_EQ(Outbox::Of(next.engine)->entries().size(), 3u) << "read once";
}

TEST(KeptFiles, ADeviceIdThatDoesNotReadIsMovedAsideAndTheListSaysSo) {
  for (const char* text : {"../../etc/passwd\n", "", "\xff\xfe", "<folder>"}) {
    SCOPED_TRACE(text);
    Folder dir;
    dir.Put(StoredDevice::kFile, text);
    Log log;
    StoredDevice d(dir.path, log);
    // A new id takes the place of the one that did not read. lost() tells that the old one is
    // gone, kept() that the new one was stored.
    EXPECT_TRUE(StoredDevice::IsUuid(d.UniqueId()));
    EXPECT_TRUE(d.lost());
    EXPECT_TRUE(d.kept());
    EXPECT_EQ(dir.Aside(StoredDevice::kFile), std::vector<std::string>{text});
    // A second object on the same folder has to find the new id there. It has lost nothing, so the
    // loss is told only once.
    StoredDevice again(dir.path, log);
    EXPECT_EQ(again.UniqueId(), d.UniqueId());
    EXPECT_FALSE(again.lost());
  }
  Folder fresh;
  Log log;
  EXPECT_FALSE(StoredDevice(fresh.path, log).lost()) << "a first run has lost nothing";
}

}  // namespace
}  // namespace brontix
