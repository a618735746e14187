// The scroll bar of a list: shown only when the list is longer than its view, its thumb the
// share in view, following the scroll from top to bottom.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Layouts.h"
#include "interface/Layout.h"
#include "platform/ScrollList.h"
#include "ui/ScrollBar.h"

namespace brontix {
namespace {

struct List {
  explicit List(int rows) {
    ScrollList l = MakeScrollList(e, "View", nullptr, 1000, 0);
    view = l.view;
    view->rect.Place(0.5f, 0.5f, 0, 0, 1200, 1000);
    for (int i = 0; i < rows; ++i) e.Create("Row", l.content)->rect.sizeDelta = {1000, 250};
    ScrollBar::AddTo(e, *view, *l.content);
    e.StepFrames(2);
  }
  Object* Thumb() const { return view->FindDescendant("Thumb"); }
  Rect R(const Object& o) const { return Layout::RectOf(e, o); }
  Engine e;
  Object* view = nullptr;
};

TEST(ScrollBar, HiddenWhileTheWholeListFits) {
  List l(4);  // 1000 units: exactly the view
  EXPECT_FALSE(l.view->FindDescendant("ScrollBar")->Get<ScrollBar>()->shown);
  EXPECT_FALSE(l.Thumb()->activeSelf());
}

TEST(ScrollBar, TheThumbIsTheShareInViewAndFollowsTheScroll) {
  List l(16);  // 4000 units, a quarter in view
  ASSERT_TRUE(l.Thumb()->activeSelf());
  const Rect track = l.R(*l.view->FindDescendant("ScrollBar"));
  Rect thumb = l.R(*l.Thumb());
  EXPECT_NEAR(thumb.h, track.h / 4, 0.5f);
  EXPECT_NEAR(thumb.y + thumb.h, track.y + track.h, 0.5f);  // at the top
  // It sits inside the view, at its right edge.
  EXPECT_GT(thumb.x, l.R(*l.view).x + l.R(*l.view).w - 60);
  EXPECT_LE(thumb.x + thumb.w, l.R(*l.view).x + l.R(*l.view).w);
  l.view->Get<ScrollView>()->position = 0.5f;
  l.e.StepFrames(1);
  thumb = l.R(*l.Thumb());
  EXPECT_NEAR(thumb.y + thumb.h / 2, track.y + track.h / 2, 0.5f);
  l.view->Get<ScrollView>()->position = 0;
  l.e.StepFrames(1);
  thumb = l.R(*l.Thumb());
  EXPECT_NEAR(thumb.y, track.y, 0.5f);  // at the bottom
}

TEST(ScrollBar, AVeryLongListStillShowsAThumbAFingerCanSee) {
  List l(2000);
  EXPECT_GE(l.R(*l.Thumb()).h, 90);
}

}  // namespace
}  // namespace brontix
