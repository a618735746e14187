// What a screen reader is told each control is called, on every screen and dialog: the
// control's own words or the name its icon was given, in the player's language, never a name
// made from the object it is built of.
#include "frontend/GettextCatalogue.h"
#include "interface/AccessMirror.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

class MirrorNames : public FrontFixture {
 protected:
  // The controls on show with the names the mirror gives them.
  std::vector<std::pair<Object*, std::string>> Named() {
    frame = presenter.Frame(canvas->sizes(), h.engine.clock().realTime());
    items = presenter.drawn();
    const Vec2 size = UiState::CanvasOf(h.engine);
    const MirrorScreen s = AccessMirror::Build(h.engine, items, {}, size);
    const std::vector<Object*> order = InputRouter::Focusable(items, size);
    EXPECT_EQ(order.size(), s.controls.size());
    std::vector<std::pair<Object*, std::string>> out;
    for (size_t i = 0; i < order.size() && i < s.controls.size(); ++i) out.emplace_back(order[i], s.controls[i].name);
    return out;
  }
};

// In Urdu no word of a name can come from an object's English name.
TEST_F(MirrorNames, EveryControlOfEveryScreenIsNamedInUrdu) {
  h.gm.translations = std::make_shared<GettextCatalogue>("ur", BRONTIX_LOCALE_DIR);
  int controls = 0;
  Tour(
      [&](const std::string& where) {
        for (const auto& [o, name] : Named()) {
          ++controls;
          EXPECT_FALSE(name.empty()) << where << ": " << o->name;
          EXPECT_NE(name, AccessMirror::Humanise(o->name)) << where << ": " << o->name << " has no name of its own";
        }
      },
      {{"MainMenu", "SettingsScreen"}, {"MainMenu", "AccessPage"}, {"MainMenu", "Heatmap"}});
  EXPECT_GT(controls, 100) << "the tour reached the screens' controls";
  h.gm.translations = std::make_shared<Catalogue>();
}

}  // namespace
}  // namespace brontix
