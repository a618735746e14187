// A list of ten thousand rows, as a big leaderboard makes: only the rows in the view are laid
// out for drawing and drawn, wherever it is scrolled, and the ones drawn are the right ones.
#include <set>

#include "platform/Label.h"
#include "platform/Layouts.h"
#include "tests/frontend/FrontFixture.h"
#include "tests/harness/LongList.h"

namespace brontix {
namespace {

constexpr int kRows = 10000;

class LongList : public FrontFixture {
 protected:
  LongList() {
    RegisterLongList(h.engine, kRows);
    h.Load("LongList");
  }

  // The numbers of the rows drawn.
  std::set<int> DrawnRows() {
    Render();
    std::set<int> rows;
    for (const ShownItem& item : items)
      if (const Label* l = item.object->Get<Label>(); l && l->text.rfind("Row ", 0) == 0)
        rows.insert(std::stoi(l->text.substr(4)));
    return rows;
  }
};

TEST_F(LongList, OnlyTheRowsInViewAreDrawn) {
  // The view is 2048 - 600 = 1448 high: eight rows of 200 fit, with a part row either side.
  const std::set<int> top = DrawnRows();
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(*top.begin(), 0);
  EXPECT_GE(*top.rbegin(), 7);
  EXPECT_LE(top.size(), 12u);
  EXPECT_EQ(static_cast<int>(top.size()), *top.rbegin() + 1);  // no gap
  EXPECT_LT(items.size(), 40u);

  h.Find("LongScroll")->Get<ScrollView>()->position = 0;  // the bottom
  const std::set<int> bottom = DrawnRows();
  ASSERT_FALSE(bottom.empty());
  EXPECT_EQ(*bottom.rbegin(), kRows - 1);
  EXPECT_LE(bottom.size(), 12u);

  h.Find("LongScroll")->Get<ScrollView>()->position = 0.5f;
  const std::set<int> middle = DrawnRows();
  ASSERT_FALSE(middle.empty());
  EXPECT_GT(*middle.begin(), kRows / 2 - 20);
  EXPECT_LT(*middle.rbegin(), kRows / 2 + 20);
}

// What is drawn stands where the layout puts it: the walk's one-pass layout agrees with the
// engine's own rectangle for the rows it draws.
TEST_F(LongList, DrawnRowsStandWhereTheLayoutPutsThem) {
  h.Find("LongScroll")->Get<ScrollView>()->position = 0.25f;
  DrawnRows();
  int checked = 0;
  for (const ShownItem& item : items) {
    if (item.object->name.rfind("Row", 0) != 0 || item.object->name == "RowText") continue;
    const Rect r = Layout::RectOf(h.engine, *item.object);
    EXPECT_FLOAT_EQ(item.rect.y, r.y) << item.object->name;
    EXPECT_FLOAT_EQ(item.rect.x, r.x) << item.object->name;
    ++checked;
  }
  EXPECT_GT(checked, 5);
}

}  // namespace
}  // namespace brontix
