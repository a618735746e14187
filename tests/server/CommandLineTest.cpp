// SPDX-License-Identifier: GPL-3.0-or-later
// The server's one-off commands as an administrator types them: --check-config and --backup.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out;  // standard output and error together
};

Ran Server(const std::string& args) {
  Ran r;
  const std::string cmd = std::string(BRONTIX_SERVER_BIN) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class CommandLine : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("brontix-cmd-" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

TEST_F(CommandLine, CheckConfigSaysWhatTheSettingsWouldDoAndWhatStandsInTheWay) {
  const std::string d = dir.string();
  struct Case {
    std::string settings;
    int status;
    std::vector<std::string> said;
  } cases[] = {
      {"bind = 127.0.0.1\nport = 1400\ndb = " + d + "/new.db\n", 0,
       {"listens on: 127.0.0.1:1400 (this machine only)", "SQLite file " + d + "/new.db (made at the first start)",
        "TLS: off", "the development key", "The server would start"}},
      {"bind = 0.0.0.0\ndb = postgresql://brontix:hunter2@db.school/brontix\nretention-days = 30\nsocial = class\n", 0,
       {"(every network interface)", "PostgreSQL at postgresql://brontix:***@db.school/brontix",
        "not seen for 30 days are deleted", "social: class"}},
      {"db = " + d + "/no/such/folder/b.db\n", 1, {"problem: the folder " + d + "/no/such/folder does not exist"}},
      {"db = " + d + "/b.db\ntls-cert = " + d + "/none.pem\ntls-key = " + d + "/none.key\n", 1,
       {"problem: cannot read the certificate " + d + "/none.pem", "problem: cannot read the key"}},
      {"db = " + d + "/b.db\nweb-root = " + d + "/site\napi-key = OURS\n", 1,
       {"problem: " + d + "/site is not a folder", "api key: from settings file\n"}},
  };
  for (const Case& c : cases) {
    const Ran r = Server("--check-config --settings " + Write("server.ini", c.settings));
    EXPECT_EQ(r.status, c.status) << r.out;
    for (const std::string& s : c.said) EXPECT_NE(r.out.find(s), std::string::npos) << "no '" << s << "' in\n" << r.out;
    // A password in the database address is never printed.
    EXPECT_EQ(r.out.find("hunter2"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "new.db")) << "the check made the database";
  }
}

TEST_F(CommandLine, BackupRefusesWhatItCannotCopyAndChangesNothing) {
  const std::string d = dir.string();
  Write("kept.db", "an earlier backup");
  struct Case {
    std::string args;
    int status;
    std::string said;
  } cases[] = {
      {"--db " + d + "/missing.db --backup " + d + "/kept.db", 1, "no database at " + d + "/missing.db"},
      {"--db postgresql://brontix@db/brontix --backup " + d + "/kept.db", 2, "for PostgreSQL use pg_dump"},
      {"--db " + d + "/kept.db --backup " + d + "/kept.db", 1, "the backup cannot be the database itself"},
      {"--db " + d + "/kept.db --backup", 2, "--backup needs the file to write the copy to"},
  };
  for (const Case& c : cases) {
    const Ran r = Server(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.args << "\n" << r.out;
    std::ifstream in(dir / "kept.db");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier backup") << c.args;
    EXPECT_FALSE(fs::exists(dir / "missing.db")) << c.args;
  }
}

}  // namespace
