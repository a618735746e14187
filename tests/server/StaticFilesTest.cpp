// The web version's files as the real server serves them with --web-root, and nothing
// without it.
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "server/StaticFiles.h"
#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using server::StaticFiles;

// Replaces the file if it exists. The stream is a temporary, so the file is closed and complete
// when the call returns. The folder must exist already, since a failed open is not reported.
void Write(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(StaticFilesPaths, OnlyPlainPathsInsideTheRootResolve) {
  // Nothing is created under this root: the plain paths below must resolve from their text alone.
  const StaticFiles files("/srv/site");
  struct Case {
    // A std::string and not a pointer, so that the case with a zero byte in the middle keeps its
    // four characters.
    std::string path;
    const char* file;  // nullptr: refused
  };
  const Case cases[] = {
      {"/", "/srv/site/index.html"},
      {"/brontix.wasm", "/srv/site/brontix.wasm"},
      {"/assets/art/dinos/rex.svg", "/srv/site/assets/art/dinos/rex.svg"},
      {"/../secret", nullptr},
      {"/assets/../../etc/passwd", nullptr},
      {"/..", nullptr},
      {"//etc/passwd", nullptr},
      {"/assets//rex.svg", nullptr},
      {"/assets/", nullptr},
      {"/.git/config", nullptr},
      {"/assets/.hidden", nullptr},
      {"/a\\..\\b", nullptr},
      {"/a b.js", nullptr},
      {"/a%2e.js", nullptr},
      {"/caf\xC3\xA9.js", nullptr},
      {std::string("/a\0b", 4), nullptr},
      {"relative.js", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = files.Resolve(c.path);
    if (c.file) {
      // An unexpected refusal shows up as a readable mismatch instead of reading an empty
      // optional.
      EXPECT_EQ(got.value_or("(refused)"), c.file) << c.path;
    } else {
      EXPECT_FALSE(got.has_value()) << c.path << " resolved to " << got.value_or("");
    }
  }
  // Plain letters throughout, so the length is the one thing left to refuse.
  EXPECT_FALSE(files.Resolve("/" + std::string(300, 'a')).has_value());
}

// Builds a small site in the temporary folder and serves it. The contents are short markers,
// enough to tell which file was sent, and the types are judged by the file names.
class StaticFilesTest : public ServerTest {
 protected:
  void SetUp() override {
    site_ = dir_.File("site");
    std::filesystem::create_directories(site_ + "/assets/sounds");
    std::filesystem::create_directories(site_ + "/fonts");
    Write(site_ + "/index.html", "<!doctype html><title>Brontix</title>");
    Write(site_ + "/brontix.js", "var Module;");
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end at once.
    Write(site_ + "/brontix.wasm", std::string("\0asm\1\0\0\0", 8));
    Write(site_ + "/logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    Write(site_ + "/logo.png", "\x89PNG");
    Write(site_ + "/assets/sounds/music.ogg", "OggS");
    Write(site_ + "/assets/sounds/click.wav", "RIFF");
    Write(site_ + "/fonts/Andika-Regular.ttf", "font");
    Write(site_ + "/data.bin", "bytes");
    // Lies beside the site folder, not in it. Tests look for the word SECRET in replies to see
    // whether a path got out.
    Write(dir_.File("outside.txt"), "SECRET OUTSIDE THE SITE");
    ServerTest::SetUp();
    // Comes after the files are written, because the server does not start when its web root is
    // not a folder.
    StartWith({"--web-root", site_});
  }
  httplib::Result Get(const std::string& path, httplib::Headers headers = {}) {
    httplib::Client c("127.0.0.1", server_->Port());
    // Leaves bodies as they were sent. The .gz files in these tests hold plain words, which could
    // not be unpacked.
    c.set_decompress(false);
    return c.Get(path.c_str(), headers);
  }
  std::string site_;
};

TEST_F(StaticFilesTest, EachFileGoesWithItsType) {
  const std::pair<const char*, const char*> cases[] = {
      {"/", "text/html; charset=utf-8"},
      {"/index.html", "text/html; charset=utf-8"},
      {"/brontix.js", "text/javascript; charset=utf-8"},
      {"/brontix.wasm", "application/wasm"},
      {"/logo.svg", "image/svg+xml"},
      {"/logo.png", "image/png"},
      {"/assets/sounds/music.ogg", "audio/ogg"},
      {"/assets/sounds/click.wav", "audio/wav"},
      {"/fonts/Andika-Regular.ttf", "font/ttf"},
      {"/data.bin", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) {
    auto r = Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 200) << path;
    EXPECT_EQ(r->get_header_value("Content-Type"), type) << path;
    // Each type must come with some caching rule; the exact values are checked below for two
    // files.
    EXPECT_FALSE(r->get_header_value("Cache-Control").empty()) << path;
  }
  auto wasm = Get("/brontix.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->body, std::string("\0asm\1\0\0\0", 8));
  // no-cache lets a browser keep the program but makes it ask again before use, while a picture
  // may be reused for an hour.
  EXPECT_EQ(wasm->get_header_value("Cache-Control"), "no-cache");
  EXPECT_EQ(Get("/logo.svg")->get_header_value("Cache-Control"), "public, max-age=3600");
}

TEST_F(StaticFilesTest, TraversalAndOddPathsAreRefusedAndMissingFilesAre404) {
  // %2e is a dot and %2f a slash, so "/%2e%2e/outside.txt" decodes to "/../outside.txt", which
  // names the file planted beside the site.
  for (const char* path : {"/../outside.txt", "/%2e%2e/outside.txt", "/assets/%2E%2E/%2E%2E/outside.txt",
                           "/assets/..%2f..%2foutside.txt", "//outside.txt", "/.%2e/outside.txt"}) {
    auto r = Get(path);
    ASSERT_TRUE(r) << path;
    // The exact refusal is left open, because what counts is that the file does not come back.
    EXPECT_NE(r->status, 200) << path;
    EXPECT_EQ(r->body.find("SECRET"), std::string::npos) << path;
  }
  auto missing = Get("/nothing-here.js");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  // A folder without an index page gives neither a listing nor an error of its own.
  auto folder = Get("/assets");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->status, 404);
}

// A link inside the folder that leads out of it serves nothing; one that stays inside works.
TEST_F(StaticFilesTest, LinksOutOfTheWebRootAreNotFollowed) {
  std::filesystem::create_directories(dir_.File("elsewhere"));
  Write(dir_.File("elsewhere/passwd"), "SECRET OUTSIDE THE SITE");
  // "/etc/passwd" is a plain path by its text, so this can be refused only by looking at where the
  // link leads.
  std::filesystem::create_directory_symlink(dir_.File("elsewhere"), site_ + "/etc");
  std::filesystem::create_symlink(dir_.File("outside.txt"), site_ + "/notes.txt");
  // The plain file is real and its compressed twin is the link out, so the server must pass over
  // the twin and still answer.
  std::filesystem::create_symlink(dir_.File("outside.txt"), site_ + "/brontix2.wasm.gz");
  Write(site_ + "/brontix2.wasm", "plain");
  std::filesystem::create_symlink(site_ + "/logo.svg", site_ + "/mark.svg");
  for (const char* path : {"/etc/passwd", "/notes.txt"}) {
    auto r = Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
    EXPECT_EQ(r->body.find("SECRET"), std::string::npos) << path;
  }
  // Nor does a compressed twin that is a link out.
  auto twin = Get("/brontix2.wasm", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(twin);
  EXPECT_EQ(twin->body, "plain");
  auto inside = Get("/mark.svg");
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->status, 200);
  EXPECT_EQ(inside->get_header_value("Content-Type"), "image/svg+xml");
}

TEST_F(StaticFilesTest, OnlyGetServesFilesAndTheApiStillAnswers) {
  httplib::Client c("127.0.0.1", server_->Port());
  auto post = c.Post("/index.html", "x=1", "application/x-www-form-urlencoded");
  ASSERT_TRUE(post);
  EXPECT_NE(post->status, 200);
  // The page's title contains this word, so finding it would mean the file was sent in answer to a
  // POST.
  EXPECT_EQ(post->body.find("Brontix"), std::string::npos);
  // The game's own routes are unchanged beside the files.
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", NewPlayer("WEB")}})).name.value_or(""), "WEBRAPTOR");
  // The site has no json folder, so this answer comes from a route of the server itself.
  EXPECT_EQ(Get("/json/")->status, 200);
}

TEST_F(StaticFilesTest, AnUnchangedFileIsNotSentTwiceAndTheProgramGoesCompressed) {
  auto first = Get("/brontix.js");
  ASSERT_TRUE(first);
  const std::string etag = first->get_header_value("ETag");
  ASSERT_FALSE(etag.empty());
  // Sending the tag back asks for the file only if it has changed; 304 tells the browser to use
  // its copy.
  auto again = Get("/brontix.js", {{"If-None-Match", etag}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());

  // Written while the server runs, so a twin added after the start must be found as well.
  Write(site_ + "/brontix.wasm.gz", "GZIPPED");
  auto plain = Get("/brontix.wasm");
  auto packed = Get("/brontix.wasm", {{"Accept-Encoding", "gzip, deflate"}});
  ASSERT_TRUE(plain && packed);
  EXPECT_EQ(plain->body, std::string("\0asm\1\0\0\0", 8));
  EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(packed->body, "GZIPPED");
  // The type stays that of the unpacked program; the packing is told by Content-Encoding alone.
  EXPECT_EQ(packed->get_header_value("Content-Type"), "application/wasm");

  Write(site_ + "/fonts/Andika-Regular.ttf.gz", "GZIPPED FONT");
  auto font = Get("/fonts/Andika-Regular.ttf", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(font);
  EXPECT_EQ(font->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(font->get_header_value("Content-Type"), "font/ttf");
  EXPECT_EQ(font->body, "GZIPPED FONT");
  // A browser that takes no gzip gets the plain file.
  auto plainFont = Get("/fonts/Andika-Regular.ttf");
  ASSERT_TRUE(plainFont);
  EXPECT_EQ(plainFont->body, "font");
}

TEST_F(ServerTest, WithoutAWebRootNoFileIsServed) {
  httplib::Client c("127.0.0.1", server_->Port());
  for (const char* path : {"/", "/index.html", "/brontix.js", "/brontix.db"}) {
    auto r = c.Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
  }
}

// The path is named but never created. The server exits, the pipe ends without a port, and the
// constructor returns normally with Started() false instead of throwing.
TEST(StaticFilesStart, AWebRootThatIsNoFolderStopsTheServerAtStart) {
  TempDir dir;
  ServerProcess::Options options;
  options.db = dir.File("brontix.db");
  options.args = {"--web-root", dir.File("missing")};
  ServerProcess server(options);
  EXPECT_FALSE(server.Started());
}

}  // namespace
}  // namespace brontix::test
