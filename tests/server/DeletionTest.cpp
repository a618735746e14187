// Deleting a child for good: not from a device linked to them a moment ago (a code seen over a
// shoulder is not enough), and by their teacher for a child who has lost every device.
#include <signal.h>

#include "tests/server/TeacherFixture.h"

namespace brontix::test {
namespace {

using nlohmann::json;
using DeletionTest = TeacherTest;

constexpr const char* kAnnasTablet = "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa";
constexpr const char* kStrangersPhone = "5e5e5e5e-5e5e-4e5e-8e5e-5e5e5e5e5e5e";

TEST_F(DeletionTest, ADeviceLinkedLessThanADayAgoCannotDeleteThePlayer) {
  StartOnMovableClock();
  const std::string anna = NewPlayer("ANNA", kAnnasTablet);
  const std::string ben = NewPlayer("BEN", kAnnasTablet);
  ASSERT_EQ(Post("/allocate", {{"uuid", kStrangersPhone}, {"id", anna}}).body, "OK");
  ASSERT_EQ(Post("/allocate", {{"uuid", kStrangersPhone}, {"id", ben}}).body, "OK");
  MoveClock("+86000");  // 23 h 53 min
  const Reply refused = Post("/deleteplayer", {{"uuid", kStrangersPhone}, {"id", anna}});
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, "this device was linked to the player less than 24 hours ago");
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", anna}})).name, "ANNARAPTOR");
  // The device the player was made on may delete at once; a day later so may the new one.
  EXPECT_EQ(Post("/deleteplayer", {{"uuid", kAnnasTablet}, {"id", ben}}).body, "OK");
  MoveClock("+86500");
  EXPECT_EQ(Post("/deleteplayer", {{"uuid", kStrangersPhone}, {"id", anna}}).body, "OK");
  EXPECT_EQ(Post("/user", {{"id", anna}}).status, 400);
}

TEST_F(DeletionTest, ATeacherDeletesAClassMembersPlayerWithTheSessionsToken) {
  auto oak = Teacher("oak@school.org");
  auto elm = Teacher("elm@school.org", "Elm Primary");
  const json c = NewClass(*oak, "Year 4 Oak");
  const std::string id = std::to_string(c["id"].get<int>());
  const std::string sam = NewPlayer("SAM"), mia = NewPlayer("MIA");
  for (const auto& p : {sam, mia}) Post("/joinclass", {{"id", p}, {"code", c["joincode"]}});
  const json rows = oak->GetJson("/teacher/api/class?classid=" + id)["children"];
  ASSERT_EQ(rows.size(), 2u);
  const std::string member = std::to_string(rows[0]["name"] == "SAMRAPTOR" ? rows[0]["member"].get<int>()
                                                                          : rows[1]["member"].get<int>());
  // Without the token, from another teacher, for nobody in the class: refused, nothing gone.
  auto noToken = oak->Post("/teacher/api/classes/deleteplayer", {{"classid", id}, {"member", member}}, false);
  ASSERT_TRUE(noToken);
  EXPECT_EQ(noToken->status, 403);
  elm->PostJson("/teacher/api/classes/deleteplayer", {{"classid", id}, {"member", member}}, 403);
  oak->PostJson("/teacher/api/classes/deleteplayer", {{"classid", id}, {"member", "999999"}}, 404);
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", sam}})).name, "SAMRAPTOR");

  oak->PostJson("/teacher/api/classes/deleteplayer", {{"classid", id}, {"member", member}});
  EXPECT_EQ(Post("/user", {{"id", sam}}).status, 400);
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", mia}})).name, "MIARAPTOR");
  const json left = oak->GetJson("/teacher/api/class?classid=" + id)["children"];
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["name"], "MIARAPTOR");
}

}  // namespace
}  // namespace brontix::test
