// The level screens fit the 2732 x 2048 canvas: nothing a child must read or tap hangs off
// the screen or lies under another part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "tests/levels/LevelsFixture.h"
#include "interface/Layout.h"

namespace brontix {
namespace {

bool Inside(const Rect& in, const Rect& out) {
  constexpr float e = 0.5f;
  return in.x >= out.x - e && in.y >= out.y - e && in.x + in.w <= out.x + out.w + e &&
         in.y + in.h <= out.y + out.h + e;
}

// The comparisons are strict, so parts that merely share an edge do not overlap: one spanning 0 to
// 100 and one starting at 100 are apart.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.w)) +
         " x " + std::to_string(int(r.h)) + ")";
}

// Has the same name as the interface kit's Layout, which is why the helpers below spell out
// brontix::Layout.
class Layout : public LevelsFixture {
 protected:
  Rect R(const std::string& name) const { return brontix::Layout::RectOf(h.engine, *h.Find(name)); }
  Rect R(Object* o) const { return brontix::Layout::RectOf(h.engine, *o); }
  // Every named part lies within `frame` and no two of them overlap.
  void ExpectApart(const std::vector<std::string>& names, const Rect& frame) {
    // Each pair is compared once, since j starts after i. A missing part ends this helper through
    // ASSERT_NE before R can dereference null, but the calling test goes on.
    for (size_t i = 0; i < names.size(); ++i) {
      ASSERT_NE(h.Find(names[i]), nullptr) << names[i];
      EXPECT_TRUE(Inside(R(names[i]), frame)) << names[i] << " " << Show(R(names[i])) << " leaves " << Show(frame);
      for (size_t j = i + 1; j < names.size(); ++j)
        EXPECT_FALSE(Overlap(R(names[i]), R(names[j]))) << names[i] << " lies on " << names[j];
    }
  }
  const Rect canvas{0, 0, 2732, 2048};
};

TEST_F(Layout, BrowserPartsFitTheScreen) {
  OpenBrowser();
  ExpectApart({"CloseButton", "LevelsBanner", "Official", "SortPlayCount", "SortLikes", "SortNewest", "Levels"},
              canvas);
  // Rows: full width of the list, their parts inside them and apart.
  Rect view = R("Levels");
  for (Object* row : h.Tagged("LevelBrowserBox")) {
    Rect r = R(row);
    EXPECT_LE(r.w, view.w);
    EXPECT_NEAR(r.Center().x, view.Center().x, 1);
    // Part names repeat in every row, so they are looked up beneath the row and not in the whole
    // scene.
    for (const char* part : {"LevelImage", "LevelName", "LevelCreator", "PlayIcon"})
      EXPECT_TRUE(Inside(R(row->FindDescendant(part)), r)) << part;
    EXPECT_FALSE(Overlap(R(row->FindDescendant("LevelImage")), R(row->FindDescendant("LevelName"))));
    EXPECT_FALSE(Overlap(R(row->FindDescendant("LevelName")), R(row->FindDescendant("PlayIcon"))));
  }
  // The first row starts at the top of the list.
  Rect first = R(h.Tagged("LevelBrowserBox").front());
  EXPECT_TRUE(Inside(first, view)) << Show(first);
}

TEST_F(Layout, SharedRowsAndShowMoreFit) {
  OpenBrowser();
  // A full page of ten keeps show-more visible, which the last check needs.
  FakeHttp::Reply(PressTab("SortLikes"), Page(Named("A", 10)));
  h.Frames(3);
  Object* row = h.Tagged("LevelBrowserBox").front();
  Rect r = R(row);
  for (const char* part : {"LevelName", "LevelCreator", "LikesHeart", "LikesCountText"})
    EXPECT_TRUE(Inside(R(row->FindDescendant(part)), r)) << part;
  EXPECT_FALSE(Overlap(R(row->FindDescendant("LevelName")), R(row->FindDescendant("LikesHeart"))));
  EXPECT_FALSE(Overlap(R(row->FindDescendant("LikesHeart")), R(row->FindDescendant("LikesCountText"))));
  // Show-more sits below the last row.
  Rect last = R(h.Tagged("LevelBrowserBox").back());
  Rect more = R("ShowMore");
  // y grows upwards, so "below" means that the button's top edge is no higher than the last row's
  // bottom edge, give or take one unit.
  EXPECT_LT(more.y + more.h, last.y + 1);
}

TEST_F(Layout, DialogPartsFitTheirPanel) {
  Level l = Shared("Layout", {"A"});
  l.topscore.name = "STEGO";
  h.gm.SetLevelParams(l);
  h.LoadOnTop("LevelModal");
  h.Frames(1);
  Rect panel = R("ModalPanel");
  EXPECT_TRUE(Inside(panel, canvas));
  ExpectApart({"ThemeImage", "ModalLevelNameText", "ModalCreatorText", "ModalDescriptionText", "ModalTTText",
               "ModalLivesText", "ModalTimeText", "ModalPlaysText", "ModalCreatedText", "ModalTopScoreText",
               "Heart", "LikesText", "PlayButton"},
              panel);
  // Held against the canvas and not the panel, so the cancel button is free to sit outside the
  // panel.
  EXPECT_TRUE(Inside(R("CancelButton"), canvas));

  // Both dialogs use the same part names, so the first must be gone before the second is looked up
  // by name.
  h.engine.UnloadScene("LevelModal");
  h.gm.SetLevelParams(h.gm.OfficialLevels.levels.at(0));
  h.LoadOnTop("OfficialLevelModal");
  h.Frames(1);
  // The official dialog is checked without plays, date, top score or likes.
  ExpectApart({"ThemeImage", "ModalLevelNameText", "ModalCreatorText", "ModalDescriptionText", "ModalTTText",
               "ModalLivesText", "ModalTimeText", "PlayButton"},
              R("ModalPanel"));
}

}  // namespace
}  // namespace brontix
