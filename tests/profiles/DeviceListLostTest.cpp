// A device whose kept id did not read has lost its list of players: the empty list says so and
// points to the secret code, instead of inviting the child to make the same dinosaur again.
#include <gtest/gtest.h>

#include "profiles/ExistingUsers.h"
#include "profiles/ProfileScenes.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

TEST(DeviceListLost, TheEmptyListSaysItCouldNotBeReadAndOffersTheSecretCode) {
  for (bool lost : {false, true}) {
    SCOPED_TRACE(lost);
    Harness h;
    RegisterProfileScenes(h.engine);
    h.gm.DeviceListLost = lost;
    h.Load("UsersOverlay");
    EXPECT_EQ(h.Text("OverlayText") == ExistingUsers::kDeviceListLostText, lost) << h.Text("OverlayText");
    EXPECT_TRUE(h.Shown("OverlayCodeButton"));
    EXPECT_EQ(h.Text("OverlayCodeButton"), "I HAVE A SECRET CODE");
  }
}

}  // namespace
}  // namespace brontix
