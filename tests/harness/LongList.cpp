/*
 * Builds a list whose rows all have one fixed size, so its length depends on the row count alone.
 */
#include "tests/harness/LongList.h"

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/ScrollList.h"

namespace brontix {

void RegisterLongList(Engine& engine, int rows) {
  // The count is copied into the builder, which can run after this function has returned.
  engine.RegisterScene("LongList", [rows](Engine& e) {
    Object* root = e.Create("LongListRoot");
    root->rect.Stretch();
    ScrollList list = MakeScrollList(e, "LongScroll", root, 2000, 20);
    list.view->rect.Stretch(300, 300, 300, 300);
    for (int i = 0; i < rows; ++i) {
      Object* row = e.Create("Row" + std::to_string(i), list.content);
      // The row is as wide as the list made above.
      row->rect.sizeDelta = {2000, 180};
      row->Add<Image>("", Color{0.2f, 0.5f, 0.8f, 1});
      Object* text = e.Create("RowText", row);
      text->rect.Stretch();
      text->Add<Label>("Row " + std::to_string(i), 80);
    }
  });
}

}  // namespace brontix
