/*
 * Builds the level list screen as a tree of named objects: background, banner, close button, four
 * tabs and a scroll list under one root, plus loose templates for the rows and the show-more
 * button. The LevelBrowser put on the root at the end receives the templates and colours as fields
 * and finds its tabs, list and close button by name. LevelRow finds its picture and labels the
 * same way, so a name changed here must change there too, or that part silently stays unfilled or
 * unwired.
 */
#include "levels/LevelBrowserScene.h"

#include "core/GameManager.h"
#include "levels/LevelBrowser.h"
#include "levels/LevelLook.h"
#include "levels/LevelRow.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/ScrollList.h"

namespace brontix {

namespace {
// Shared by the rows, the show-more button and the scroll list, so they stay equally wide.
constexpr float kRowWidth = 2300;
constexpr float kRowHeight = 260;

// A row: the theme picture at the left, then the name over the creator, then the likes.
std::shared_ptr<Object> RowTemplate(Engine& e, bool official) {
  auto row = e.CreateTemplate(official ? "OfficialLevelRow" : "LevelRow");
  row->Add<MirroredRightToLeft>();
  // LevelBrowser destroys the old rows by this tag before it fills the list, and
  // LevelRow::RefreshAll finds rows by it after a like. An untagged row would pile up and keep a
  // stale count.
  row->tag = LevelRow::kTag;
  row->rect.sizeDelta = {kRowWidth, kRowHeight};
  Image* bg = row->Add<Image>("", official ? look::kCream : look::kWhite);
  bg->cornerRadius = 48;
  // Must sit on the row's own object: PopulateRow wires the Button of its owner.
  row->Add<Button>();
  row->Add<LevelRow>();

  Object* pic = e.Create("LevelImage", row.get());
  pic->rect.Place(0, 0.5f, 28, 0, 300, 225);
  pic->Add<Image>()->cornerRadius = 28;

  Object* panel = e.Create("Panel", row.get());
  // The left inset of 370 clears the picture, which ends at 28 + 300 = 328.
  panel->rect.Stretch(370, 16, 40, 16);
  // An official row has no creator line, so its name sits in the middle.
  if (official)
    look::Text(e, panel, "LevelName", "", 92, 0, 0.5f, 0, 0, 1500, 130, TextAlign::Left, look::kInk, true);
  else
    look::Text(e, panel, "LevelName", "", 88, 0, 1, 0, -4, 1500, 124, TextAlign::Left, look::kInk, true);
  // Stays empty on an official row, as PopulateRow writes the creator for shared levels alone.
  look::Text(e, panel, "LevelCreator", "", 60, 0, 0, 0, 8, 1500, 90, TextAlign::Left, look::kSoftInk);
  if (official) {
    // An official level shows only its name and picture; the arrow says "tap to play".
    look::Text(e, panel, "LikesCountText", "", 80, 1, 0.5f, -170, 0, 10, 10);
    Object* play = e.Create("PlayIcon", panel);
    play->rect.Place(1, 0.5f, 0, 0, 170, 170);
    Image* disc = play->Add<Image>("art/ui/button_round", look::kLeaf);
    disc->raycastTarget = false;
    Object* arrow = e.Create("PlayArrow", play);
    arrow->rect.Stretch(38, 38, 30, 38);
    Image* glyph = arrow->Add<Image>("art/ui/icon_play", look::kWhite);
    glyph->preserveAspect = true;
    glyph->raycastTarget = false;
  } else {
    Object* heart = e.Create("LikesHeart", panel);
    heart->rect.Place(1, 0.5f, -200, 0, 130, 130);
    Image* h = heart->Add<Image>("art/ui/heart_full");
    h->preserveAspect = true;
    h->raycastTarget = false;
    look::Text(e, panel, "LikesCountText", "0", 84, 1, 0.5f, 0, 0, 190, 130, TextAlign::Left,
               look::kInk, true);
  }
  return row;
}

// LevelBrowser keeps one copy of this at the end of the list, hides it on the official tab, and
// after a fetch shows it when the list holds whole pages: 20 levels show it, 23 hide it.
std::shared_ptr<Object> ShowMoreTemplate(Engine& e) {
  auto more = e.CreateTemplate("ShowMore");
  more->rect.sizeDelta = {kRowWidth, 200};
  more->Add<Image>("art/ui/button", look::kLeaf);
  more->Add<Button>();
  Object* t = e.Create("ShowMoreText", more.get());
  t->rect.Stretch(40, 30, 40, 10);
  Label* l = t->Add<Label>(GameManager::Shown(e, N_("Show More")), 84, look::kWhite);
  l->bold = true;
  return more;
}
}  // namespace

void BuildLevelsScene(Engine& e) {
  // LevelModal::RefreshContainer looks for this exact name to pass a new like on to the rows.
  Object* root = e.Create("LevelBrowserContainer");
  root->rect.Stretch();
  root->Add<MirroredRightToLeft>();

  Object* bg = e.Create("LevelsBackground", root);
  bg->rect.Stretch();
  GameManager* gm = GameManager::Instance(e);
  bg->Add<Image>(gm ? gm->GetTheme(0).Background : std::string(), look::kWhite)->raycastTarget = false;

  Object* banner = e.Create("LevelsBanner", root);
  banner->rect.Place(0.5f, 1, 0, -40, 1100, 210);
  banner->Add<Image>("", look::kSun)->cornerRadius = 100;
  look::Text(e, banner, "LevelsTitle", N_("Levels"), 130, 0.5f, 0.5f, 0, 0, 1000, 190, TextAlign::Center,
             look::kInk, true);

  look::IconButton(e, root, "CloseButton", "art/ui/icon_back", look::kCoral, 0, 1, 70, -45, 210);

  Object* tabs = e.Create("Tabs", root);
  // A finger high, between the banner and the list.
  tabs->rect.Place(0.5f, 1, 0, -262, 2400, 242);
  ListLayout* row = tabs->Add<ListLayout>();
  tabs->Add<MirroredRightToLeft>();  // read from the right, the first tab is the rightmost
  row->horizontal = true;
  row->spacing = 40;
  // These names are also keys: LevelBrowser holds the same four strings, and SelectAndRun picks
  // the sort order from the pressed tab's name. Names and captions pair up by index.
  const char* names[] = {"Official", "SortPlayCount", "SortLikes", "SortNewest"};
  // TRANSLATORS: the tabs of the level list; each fits a short button.
  const char* captions[] = {NC_("levels tab", "Official"), N_("Most Played"), N_("Most Liked"), N_("Newest")};
  // Four tabs of 560 and three gaps of 40 take 2360 of the bar's 2400.
  for (int i = 0; i < 4; ++i) {
    Object* tab = look::CaptionButton(e, tabs, names[i], captions[i], look::kTabIdle, 0.5f, 0.5f, 0, 0, 560, 242);
    // CaptionButton would size the words from the height, 242 * 0.42 = 101. The lookup is used
    // unchecked and relies on its "<name>Text" naming.
    tab->FindChild(std::string(names[i]) + "Text")->Get<Label>()->fontSize = 75;  // the words as before the growing
  }

  Object* view = MakeScrollList(e, "Levels", root, kRowWidth, 30, 40).view;
  view->rect.Place(0.5f, 0, 0, 50, 2420, 1470);
  view->Add<Image>("", Color{1, 1, 1, 0.82f})->cornerRadius = 70;

  LevelBrowser* browser = root->Add<LevelBrowser>();
  browser->LevelRow = RowTemplate(e, false);
  browser->OfficialLevelRow = RowTemplate(e, true);
  browser->ShowMore = ShowMoreTemplate(e);
  // The same colour the tabs were built with, so a tab looks alike before its first press and
  // after losing the selection.
  browser->DeselectedColor = look::kTabIdle;
  browser->SelectedColor = look::kSun;
}

}  // namespace brontix
