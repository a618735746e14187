// The two press-and-hold delete buttons held without a finger: Enter held while one has the
// focus ring fills it as a finger does, a tap of the key only drains back; with one switch, a
// first choice fills it part way and only a second, on a later round of the scan, deletes.
#include <functional>

#include "core/AccessArrangements.h"
#include "interface/AccessMirror.h"
#include "platform/Label.h"
#include "profiles/BetterButton.h"
#include "tests/frontend/FrontFixture.h"
#include "ui/DeletePlayerButton.h"

namespace brontix {
namespace {

struct HoldCase {
  const char* scene;
  const char* dialog;
  const char* button;   // the hold control's object
  const char* request;  // what it asks the server once held to the end
  const char* spoken;   // its name for a screen reader
};

const HoldCase kCases[] = {
    {"ProfileSelect", nullptr, "DeleteButton", "/remove", "Hold Enter to take TYRANNOSAURUSREX off this device"},
    {"MainMenu", "SettingsScreen", "DeletePlayerButton", "/deleteplayer", "Hold Enter to delete this dinosaur for good"},
};

class HoldByKeysTest : public FrontFixture {
 protected:
  FakeHttp& http = FakeHttp::Install(h.engine);

  void Open(const HoldCase& c, bool switchPlay = false) {
    h.gm.ConfigDir = configDir;
    if (switchPlay) {
      AccessArrangements a;
      a.switchPlay = true;
      a.scanSeconds = 1;
      ASSERT_TRUE(AccessArrangements::Save(configDir, "REXR0001", a));
    }
    h.gm.SetUser("TYRANNOSAURUSREX", std::string("REXR0001"));
    h.gm.IsConnected = true;
    h.Load(c.scene);
    AnswerWhileStepping(http, {{"/users", R"({"users":[{"name":"TYRANNOSAURUSREX","id":"ABCDWXYZ"}]})"}}, 120);
    if (c.dialog) h.LoadOnTop(c.dialog), h.Frames(60);
    Render();
    ASSERT_TRUE(h.Find(c.button)) << c.button;
  }
  // How far the hold has filled (1 once the row has gone).
  float Filled(const HoldCase& c) {
    Object* o = h.Find(c.button);
    if (!o) return 1;
    if (auto* b = o->Get<BetterButton>()) return b->holdTime;
    return o->Get<DeletePlayerButton>()->holdTime;
  }
  bool Deleted(const HoldCase& c) { return !http.To(c.request).empty(); }
  // The words the hold shows now.
  std::string Words(const HoldCase& c) {
    Object* o = h.Find(c.button);
    Object* row = o->Get<BetterButton>() ? o->parent() : o;
    return LabelTextOf(*row->FindChild(o->Get<BetterButton>() ? "UserText" : "Caption"));
  }
  // Steps frames with the screen drawn, as the window would.
  void Play(int frames) {
    for (int f = 0; f < frames; f += 10) {
      h.Frames(10);
      Render();
    }
  }
  bool TabTo(const std::string& name) {
    for (int i = 0; i < 40; ++i) {
      presenter.KeyDown({KeyName::Tab});
      if (Object* o = presenter.input().ring(); o && o->name == name) return true;
    }
    return false;
  }
  bool UntilScanned(const std::string& name, bool is = true) {
    for (int f = 0; f < 60 * 40; f += 10) {
      std::vector<Object*> ring = presenter.input().ScanRing(items);
      if ((ring.size() == 1 && ring.front()->name == name) == is) return true;
      Play(10);
    }
    return false;
  }
};

TEST_F(HoldByKeysTest, EnterHeldInTheRingDeletesATapOrAnEarlyReleaseDrainsBack) {
  for (const HoldCase& c : kCases) {
    SCOPED_TRACE(c.button);
    Open(c);
    const std::string idle = Words(c);
    // Reached by Tab, and named for a screen reader with how to use it.
    ASSERT_TRUE(TabTo(c.button));
    MirrorScreen mirror = AccessMirror::Build(h.engine, items, {}, UiState::CanvasOf(h.engine));
    EXPECT_TRUE(std::any_of(mirror.controls.begin(), mirror.controls.end(),
                            [&](const MirrorControl& m) { return m.name == c.spoken; }));

    // A tap of Enter: nothing is deleted, and nothing stays filled.
    presenter.KeyDown({KeyName::Enter});
    presenter.KeyUp({KeyName::Enter});
    Play(60 * 5);
    EXPECT_FALSE(Deleted(c));
    EXPECT_EQ(Filled(c), 0);

    // Held for a second (the key repeating as keyboards do), then let go: the same words as a
    // finger's hold, then back to none at all.
    presenter.KeyDown({KeyName::Enter});
    for (int f = 0; f < 60; f += 10) Play(10), presenter.KeyDown({KeyName::Enter});
    const float held = Filled(c);
    EXPECT_GT(held, 0.2f);
    EXPECT_LT(held, 0.5f);
    EXPECT_NE(Words(c), idle);
    presenter.KeyUp({KeyName::Enter});
    Play(30);
    EXPECT_LT(Filled(c), held) << "drains as a finger lifted";
    Play(60 * 3);
    EXPECT_EQ(Filled(c), 0);
    EXPECT_FALSE(Deleted(c));

    // Let go by a Tab moving the ring: drains the same.
    presenter.KeyDown({KeyName::Enter});
    Play(60);
    presenter.KeyDown({KeyName::Tab});
    Play(60 * 3);
    EXPECT_EQ(Filled(c), 0);
    EXPECT_FALSE(Deleted(c));

    // Held to the end: deleted.
    ASSERT_TRUE(TabTo(c.button));
    presenter.KeyDown({KeyName::Enter});
    for (int f = 0; f < 60 * 5 && !Deleted(c); f += 10) Play(10);
    EXPECT_TRUE(Deleted(c));
    presenter.KeyUp({KeyName::Enter});
  }
}

TEST_F(HoldByKeysTest, TheSwitchFillsPartWayAndOnlyASecondChoiceOnALaterRoundDeletes) {
  for (const HoldCase& c : kCases) {
    SCOPED_TRACE(c.button);
    Open(c, true);
    auto choose = [&] { presenter.KeyDown({KeyName::Space}); };
    if (presenter.input().ScanRing(items).empty()) choose();  // starts the scan
    ASSERT_TRUE(UntilScanned(c.button));
    choose();
    choose();  // a double press is no second choice
    Play(60 * 3);
    EXPECT_NEAR(Filled(c), InputRouter::kSwitchHold, 0.02f) << "waits part way";
    EXPECT_EQ(Words(c), "ARE YOU ABSOLUTELY SURE?");
    EXPECT_FALSE(Deleted(c));

    // The scan comes round to it and goes by with no choice: it drains back.
    ASSERT_TRUE(UntilScanned(c.button, false));
    ASSERT_TRUE(UntilScanned(c.button));
    ASSERT_TRUE(UntilScanned(c.button, false));
    Play(60 * 3);
    EXPECT_EQ(Filled(c), 0);
    EXPECT_FALSE(Deleted(c));

    // Chosen, then chosen again on the next round: deleted.
    ASSERT_TRUE(UntilScanned(c.button));
    choose();
    ASSERT_TRUE(UntilScanned(c.button, false));
    EXPECT_FALSE(Deleted(c));
    ASSERT_TRUE(UntilScanned(c.button));
    choose();
    for (int f = 0; f < 60 * 5 && !Deleted(c); f += 10) Play(10);
    EXPECT_TRUE(Deleted(c));
  }
}

}  // namespace
}  // namespace brontix
