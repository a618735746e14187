// Urdu as the desktop draws it: letters joined and read from the right, numbers and sums kept
// left to right, rows and arrows turned to the side a right-to-left reader starts from. Read
// from the drawn pixels of the real renderer.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

class RightToLeftTest : public FrontFixture {
 protected:
  RightToLeftTest() { UiState::Of(h.engine).language = "ur"; }

  Object* Text(const std::string& name, const std::string& text, Rect r, TextAlign align = TextAlign::Center,
               Object* parent = nullptr) {
    Object* o = h.engine.Create(name, parent);
    o->rect.Place(0, 0, r.x, r.y, r.w, r.h);
    Label* l = o->Add<Label>(text, 200);
    l->align = align;
    l->wrap = false;
    return o;
  }

  static bool Ink(uint32_t rgb) { return ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) < 3 * 110; }

  // The inked columns of an object's pixels: for each, how many pixels are ink and the
  // highest inked row.
  struct Columns {
    int first = -1, last = -1;
    std::vector<int> count, top;
  };
  Columns InkOf(const std::string& name) const {
    const SDL_Rect r = PixelsOf(name);
    Columns c;
    c.count.assign(static_cast<size_t>(r.w), 0);
    c.top.assign(static_cast<size_t>(r.w), INT_MAX);
    for (int x = 0; x < r.w; ++x)
      for (int y = 0; y < r.h; ++y)
        if (Ink(canvas->Pixel(r.x + x, r.y + y))) {
          ++c.count[static_cast<size_t>(x)];
          c.top[static_cast<size_t>(x)] = std::min(c.top[static_cast<size_t>(x)], y);
          if (c.first < 0) c.first = x;
          c.last = x;
        }
    return c;
  }

  // How unlike the last columns of `line` are to the whole of `word` (0: the same ink).
  static long Unlike(const Columns& line, const Columns& word) {
    const int w = word.last - word.first + 1;
    long d = 0;
    for (int i = 0; i < w; ++i)
      d += std::labs(line.count[static_cast<size_t>(line.last - w + 1 + i)] - word.count[static_cast<size_t>(word.first + i)]);
    return d;
  }
};

// "اردو" begins with alef, a tall upright stroke, and ends with the short letters dal and waw:
// read from the right, the tall stroke is the right edge of the word.
TEST_F(RightToLeftTest, AnUrduLabelBeginsAtItsRightEdge) {
  Text("Word", "\xD8\xA7\xD8\xB1\xD8\xAF\xD9\x88", {200, 800, 2300, 500});
  Render();
  const Columns c = InkOf("Word");
  ASSERT_GT(c.last - c.first, 20) << "nothing drawn";
  const int edge = (c.last - c.first) / 6;
  int rightTop = INT_MAX, leftTop = INT_MAX;
  for (int x = c.first; x <= c.first + edge; ++x) leftTop = std::min(leftTop, c.top[static_cast<size_t>(x)]);
  for (int x = c.last - edge; x <= c.last; ++x) rightTop = std::min(rightTop, c.top[static_cast<size_t>(x)]);
  EXPECT_LT(rightTop + 10, leftTop) << "the alef is not at the right edge";
}

// A number in an Urdu sentence reads left to right with Western digits: "42 سوال" ("42
// questions") shows "42" at its right edge, as the same digits drawn alone, not "24".
TEST_F(RightToLeftTest, NumbersInsideUrduStayLeftToRight) {
  Text("Line", "42 \xD8\xB3\xD9\x88\xD8\xA7\xD9\x84", {200, 1300, 2300, 500});
  Text("Digits", "42", {200, 700, 1100, 500});
  Text("Swapped", "24", {1400, 700, 1100, 500});
  Render();
  const Columns line = InkOf("Line"), digits = InkOf("Digits"), swapped = InkOf("Swapped");
  ASSERT_GT(digits.last - digits.first, 10);
  const long asWritten = Unlike(line, digits), turned = Unlike(line, swapped);
  EXPECT_LT(asWritten * 3, turned) << "the digits at the right edge read " << (asWritten < turned ? "42" : "24");
}

// In the mirrored layout words keep to the right while a sum keeps the side it was given;
// a row's children change sides, and an arrow points the other way.
TEST_F(RightToLeftTest, WordsTurnToTheRightSumsStayAndRowsMirror) {
  Text("Sum", "6 \xC3\x97 7 = 42", {200, 1500, 2300, 300}, TextAlign::Left);
  Text("Words", "\xD8\xA7\xD8\xB1\xD8\xAF\xD9\x88", {200, 1100, 2300, 300}, TextAlign::Left);
  Object* row = h.engine.Create("Row");
  row->rect.Place(0, 0, 200, 300, 2300, 400);
  row->Add<MirroredRightToLeft>();
  Object* back = h.engine.Create("Back", row);
  back->rect.Place(0, 0.5f, 0, 0, 300, 300);
  back->rect.pivot = {0, 0.5f};
  back->Add<Image>("art/ui/icon_back");
  Render();
  const SDL_Rect sum = PixelsOf("Sum"), words = PixelsOf("Words");
  const Columns s = InkOf("Sum"), w = InkOf("Words");
  EXPECT_LT(s.first, sum.w / 10) << "the sum left its left edge";
  EXPECT_GT(w.last, words.w * 9 / 10) << "the word is not at the right edge";
  const SDL_Rect r = PixelsOf("Row"), b = PixelsOf("Back");
  EXPECT_GT(b.x, r.x + r.w / 2) << "the row's first child stayed on the left";
  bool flipped = false;
  for (const DrawCommand& c : frame.commands)
    if (c.name == "art/ui/icon_back") flipped = c.flipX;
  EXPECT_TRUE(flipped) << "the back arrow still points left";
}

}  // namespace
}  // namespace brontix
