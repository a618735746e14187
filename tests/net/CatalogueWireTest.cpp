// Requests of the endpoint catalogue as they leave the game: every form starts from the game
// state's key, keeps its field order, and reaches the server byte for byte; replies come back
// untouched, so plain words compare exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "core/RecordReader.h"
#include "platform/Engine.h"
#include "tests/net/NetGame.h"

namespace brontix {
namespace {

using test::NetGame;

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

class Catalogue : public ::testing::Test {
 protected:
  // Posts a form to ServerURL + path, as a requesting routine does, and returns the reply.
  std::shared_ptr<Transfer> Post(const std::string& path, const Form& form) {
    auto t = h.engine.http().Post(gm.ServerURL + path, form);
    h.Frames(1);
    EXPECT_TRUE(t->done);
    return t;
  }
  NetGame net;
  Harness& h = net.h;
  GameManager& gm = net.h.gm;
};

TEST_F(Catalogue, FormsReachTheServerExactlyAsBuilt) {
  gm.UserID = "ABCDEFGH";
  const std::string typed = "xawl9k2q";
  struct Case {
    std::string path;
    Form form;
    std::string body;
  };
  const Case cases[] = {
      {"/globalleaderboard", gm.FormWithKey(), "apikey=BRONTIXDEV"},
      {"/levels", gm.FormWithKey().Add("page", std::to_string(2)).Add("sortby", "likescount"),
       "apikey=BRONTIXDEV&page=2&sortby=likescount"},
      {"/allocate", gm.FormWithKey().Add("uuid", "dev-1").Add("id", Upper(typed)),
       "apikey=BRONTIXDEV&uuid=dev-1&id=XAWL9K2Q"},
      {"/addfriendfromcode", gm.FormWithKey().Add("id", *gm.UserID).Add("friendid", typed),
       "apikey=BRONTIXDEV&id=ABCDEFGH&friendid=xawl9k2q"},
      {"/addlevel", gm.FormWithKey().Add("id", *gm.UserID).Add("timestables", "3,7").Add("problemtime", "-5"),
       "apikey=BRONTIXDEV&id=ABCDEFGH&timestables=3%2C7&problemtime=-5"},
      {"/new", gm.FormWithKey().Add("name", "R\xC3\x89X & CO").Add("dinocolor", "FF8800"),
       "apikey=BRONTIXDEV&name=R%C3%89X%20%26%20CO&dinocolor=FF8800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Post(c.path, c.form);
    auto got = net.server.To(c.path);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].body, c.body);
    // Read back by a form parser, the fields are the values as built.
    for (const auto& [name, value] : c.form.fields) EXPECT_EQ(net.Param(got[0], name), value) << name;
  }
  EXPECT_EQ(net.Param(net.server.To("/addlevel")[0], "timestables"), "3,7");
}

TEST_F(Catalogue, PlainWordRepliesAreComparedExactly) {
  gm.UserID = "ABCDEFGH";
  net.server.Reply("/stats", "Missing");
  auto missing = Post("/stats", gm.FormWithKey().Add("id", *gm.UserID));
  EXPECT_EQ(missing->body, "Missing");
  net.server.Reply("/stats", "missing");
  auto lower = Post("/stats", gm.FormWithKey().Add("id", *gm.UserID));
  EXPECT_NE(lower->body, "Missing");
  // Not the word, so it is read as statistics: not JSON, so no record.
  std::string why;
  EXPECT_FALSE(ReadRecord<Stats>(lower->body, &why));
  EXPECT_FALSE(why.empty());
  net.server.Reply("/stats", R"({"corrects":{"row1":[4]}})");
  auto stats = Post("/stats", gm.FormWithKey().Add("id", *gm.UserID));
  auto read = ReadRecord<Stats>(stats->body);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->corrects.Row(1), std::vector<int>{4});
}

TEST_F(Catalogue, AFailedTransferWithoutACheckReadsAsEmptyText) {
  net.server.Reply("/allocate", "wrong or missing api key", 403);
  auto t = Post("/allocate", gm.FormWithKey().Add("uuid", "dev-1").Add("id", "X"));
  EXPECT_TRUE(t->httpError);
  EXPECT_EQ(t->body, "");  // matches none of the plain words
  EXPECT_NE(t->error.find("403"), std::string::npos);
}

TEST_F(Catalogue, TheGeolocationRequestIsAPlainGetWithoutKey) {
  gm.GeoHost = "127.0.0.1:" + std::to_string(net.server.port());
  net.server.Reply("/json/", R"({"countryCode":"GB","country":"United Kingdom"})");
  auto t = h.engine.http().Get("http://" + gm.GeoHost + "/json/?fields=countryCode,country");
  h.Frames(1);
  ASSERT_TRUE(t->done);
  auto got = net.server.To("/json/");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "GET");
  EXPECT_EQ(got[0].query, "fields=countryCode,country");
  EXPECT_EQ(got[0].body, "");
  auto geo = ReadRecord<GeoData>(t->body);
  ASSERT_TRUE(geo);
  EXPECT_EQ(geo->countryCode, std::optional<std::string>("GB"));
}

}  // namespace
}  // namespace brontix
