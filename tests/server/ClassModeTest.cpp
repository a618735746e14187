// Class-only mode as a school runs it: each child sees only the children who share a class
// with them, on the real server with a real teacher's class.
#include <algorithm>
#include <set>

#include "tests/server/TeacherFixture.h"

namespace brontix::test {
namespace {

using json = nlohmann::json;

class ClassModeTest : public TeacherTest {
 protected:
  void SetUp() override {
    TeacherTest::SetUp();
    auto t = Teacher("oak@school.org");
    const json c = NewClass(*t, "Year 4 Oak");
    anna = NewPlayer("ANNA");
    ben = NewPlayer("BEN");
    stranger = NewPlayer("EVIL");
    lonely = NewPlayer("LOU");
    for (const auto& p : {anna, ben}) EXPECT_EQ(Post("/joinclass", {{"id", p}, {"code", c["joincode"]}}).status, 200);
    for (const auto& p : {anna, ben, stranger, lonely}) {
      Save(p, 10, "OFFICIAL1", 10);
      levelBy[p] = *AddLevel(p).levelid;
    }
    Stop(SIGTERM);
    StartWith({"--social", "class"});
  }
  std::set<std::string> Board(const std::string& me, std::string* note = nullptr) const {
    const Reply r = Post("/globalleaderboard", me.empty() ? Fields{} : Fields{{"me", me}});
    if (note) *note = json::parse(r.body).value("note", "");
    std::set<std::string> out;
    for (const auto& l : Read<Leaderboard>(r).leaderboard) out.insert(l.id.value_or(""));
    return out;
  }
  std::set<std::string> LevelIds(const std::string& me, std::string* note = nullptr) const {
    std::set<std::string> out;
    for (const char* sort : {"timestamp", "playcount", "likescount"}) {
      const Reply r = Post("/levels", {{"page", "0"}, {"sortby", sort}, {"me", me}});
      if (note) *note = json::parse(r.body).value("note", "");
      for (const auto& l : Read<Levels>(r).levels) out.insert(l.levelid.value_or(""));
    }
    return out;
  }
  std::string anna, ben, stranger, lonely;
  std::map<std::string, std::string> levelBy;
};

TEST_F(ClassModeTest, AClassmateSeesTheClassAndNoOneElse) {
  std::string note = "unset";
  EXPECT_EQ(Board(anna, &note), (std::set<std::string>{PublicId(anna), PublicId(ben)}));
  EXPECT_EQ(note, "");
  EXPECT_EQ(LevelIds(anna, &note), (std::set<std::string>{levelBy[anna], levelBy[ben]}));
  EXPECT_EQ(note, "");
  EXPECT_EQ(Post("/getfriend", {{"id", PublicId(ben)}, {"me", anna}}).status, 200);
  EXPECT_EQ(Post("/getfriend", {{"id", PublicId(stranger)}, {"me", anna}}).status, 400);
  EXPECT_EQ(Post("/addfriend", {{"id", anna}, {"friendid", PublicId(ben)}}).body, "OK");
  EXPECT_EQ(Post("/addfriend", {{"id", anna}, {"friendid", PublicId(stranger)}}).status, 400);
  EXPECT_EQ(Read<Feed>(Post("/newsfeed", {{"id", anna}})).news.size(), 1u);  // Ben's level
}

TEST_F(ClassModeTest, AStrangerSeesNoChildOfTheClass) {
  std::string note;
  EXPECT_EQ(Board(stranger, &note), std::set<std::string>{PublicId(stranger)});
  EXPECT_EQ(note, "Join your class to see your friends");
  EXPECT_EQ(LevelIds(stranger), std::set<std::string>{levelBy[stranger]});
  EXPECT_EQ(Post("/getfriend", {{"id", PublicId(anna)}, {"me", stranger}}).status, 400);
  EXPECT_EQ(Post("/getfriend", {{"id", PublicId(anna)}}).status, 400);
  EXPECT_EQ(Post("/addfriend", {{"id", stranger}, {"friendid", PublicId(anna)}}).status, 400);
  // Asked without saying who asks, nobody is shown.
  EXPECT_TRUE(Board("", &note).empty());
  EXPECT_EQ(note, "Join your class to see your friends");
}

TEST_F(ClassModeTest, APlayerInNoClassSeesOnlyThemselvesAndAFriendCodeStillWorks) {
  std::string note;
  EXPECT_EQ(Board(lonely, &note), std::set<std::string>{PublicId(lonely)});
  EXPECT_EQ(note, "Join your class to see your friends");
  EXPECT_EQ(LevelIds(lonely, &note), std::set<std::string>{levelBy[lonely]});
  EXPECT_EQ(note, "Join your class to see your friends");
  // Codes swapped in person make friends across classes.
  EXPECT_EQ(Post("/addfriendfromcode", {{"id", lonely}, {"friendid", PublicId(anna)}}).body, "OK");
  EXPECT_EQ(Post("/getfriend", {{"id", PublicId(anna)}, {"me", lonely}}).status, 200);
  EXPECT_EQ(Post("/getfriend", {{"id", PublicId(lonely)}, {"me", anna}}).status, 200);
}

}  // namespace
}  // namespace brontix::test
