// The database's disk full: saves answer 503 with Retry-After and change nothing, reads go on,
// and once there is room again saves go through. On a small tmpfs of the server's own.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/server/RawConnection.h"
#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using DiskFullTest = ServerTest;

// Writes until the disk says no; true when it did.
bool Fill(const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  const std::string block(4096, 'x');
  for (int i = 0; i < 100000; ++i) {
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.flush();
    if (!out) return true;
  }
  return false;
}

TEST_F(DiskFullTest, AFullDiskAnswersSavesWith503AndRetryAfter) {
  if (OnPostgres()) {
    // The cluster's disk is shared with the other tests, so PostgreSQL's own "disk full" error
    // (SQLSTATE 53100) is raised by a trigger on the rows a save writes, as a full disk would.
    const std::string anna = NewPlayer("ANNA");
    ASSERT_EQ(Save(anna, 0, "OFFICIAL1", 10).score, 10);
    RunSql("CREATE FUNCTION disk_is_full() RETURNS trigger LANGUAGE plpgsql AS "
           "$$BEGIN RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = '53100'; END$$");
    RunSql("CREATE TRIGGER disk_is_full BEFORE UPDATE ON players FOR EACH ROW EXECUTE FUNCTION disk_is_full()");
    const Reply full = Post("/save", SaveForm(anna, 0, "OFFICIAL1", 40, "12", Grids{}));
    EXPECT_EQ(full.status, 503) << full.body;
    EXPECT_EQ(full.body, "server busy, try again");
    EXPECT_FALSE(full.retryAfter.empty());
    EXPECT_EQ(Read<Profile>(Post("/user", {{"id", anna}})).score, 10) << "nothing of the refused save is kept";
    RunSql("DROP TRIGGER disk_is_full ON players");
    EXPECT_EQ(Save(anna, 0, "OFFICIAL1", 10).score, 20);
    return;
  }
  Stop(SIGTERM);
  // The server runs in a mount namespace of its own (no root needed where user namespaces are
  // allowed) with a 2 MB tmpfs for its database; the test reaches that disk through /proc.
  const std::string disk = dir_.File("disk");
  std::filesystem::create_directory(disk);
  db_ = disk + "/brontix.db";
  if (std::system("/usr/bin/unshare --user --map-root-user --mount true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no mount namespace of its own for the server here (user namespaces are off)";
  ServerProcess::Options o;
  o.wrapper = {"/usr/bin/unshare", "--user", "--map-root-user", "--mount", "/bin/sh", "-c",
               "mount -t tmpfs -o size=2m tmpfs \"$0\" && exec \"$@\"", disk};
  Start(o);
  const std::string seen = "/proc/" + std::to_string(server_->Pid()) + "/root" + disk;
  ASSERT_TRUE(std::filesystem::exists(seen + "/brontix.db")) << "the server's disk is not visible at " << seen;
  const std::string anna = NewPlayer("ANNA");
  ASSERT_EQ(Save(anna, 0, "OFFICIAL1", 10).score, 10);

  ASSERT_TRUE(Fill(seen + "/filler"));
  Grids g;
  for (auto& row : g.corrects)
    for (int& c : row) c = 3;
  const Reply full = Post("/save", SaveForm(anna, 0, "OFFICIAL1", 40, "12", g));
  EXPECT_EQ(full.status, 503) << full.body;
  EXPECT_EQ(full.body, "server busy, try again");
  RawConnection raw(server_->Port());
  const std::string body = Api::Encode(SaveForm(anna, 0, "OFFICIAL1", 40, "12", g)) + "&apikey=BRONTIXDEV";
  ASSERT_TRUE(raw.Send("POST /save HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                       "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
  const auto again = raw.Read();
  EXPECT_EQ(again.status, 503);
  EXPECT_NE(again.headers.find("Retry-After"), std::string::npos) << again.headers;
  // Reads go on, and nothing of the refused saves was kept.
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", anna}})).score, 10);

  std::filesystem::remove(seen + "/filler");
  EXPECT_EQ(Save(anna, 0, "OFFICIAL1", 10).score, 20);
}

}  // namespace
}  // namespace brontix::test
