// The news screen: a title banner, back at the upper left, the events in a scroll view.
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/ScrollList.h"
#include "profiles/SceneKit.h"
#include "social/NewsFeed.h"
#include "social/NewsItemRow.h"
#include "social/SocialScenes.h"

namespace brontix {

namespace {
// Shared by the row template and the scroll list, so the rows fit the list's width.
constexpr float kRowWidth = 2300;

// Builds the row that is copied for each event. NewsItemRow finds the children by the names
// EventImage, UpperText and LowerText, so a rename here must be made there too.
std::shared_ptr<Object> RowTemplate(Engine& e) {
  auto row = e.CreateTemplate("NewsItemRow");
  row->Add<MirroredRightToLeft>();
  row->rect.sizeDelta = {kRowWidth, 300};
  row->Add<Image>("", palette::kWhite)->cornerRadius = 48;
  // The order matters: SelectSprite takes entry 0 for NEWLEVEL and entry 1 for TOPSCORE.
  row->Add<NewsItemRow>()->EventImages = {"art/ui/event_newlevel", "art/ui/event_topscore"};
  Object* pic = e.Create("EventImage", row.get());
  pic->rect.Place(0, 0.5f, 40, 0, 200, 200);
  // Stays in place for any other event type, as SelectSprite then leaves the picture alone.
  Image* img = pic->Add<Image>("art/ui/event_news");
  img->preserveAspect = true;
  // Lets a tap on the picture through to the row, whose button SelectSprite adds.
  img->raycastTarget = false;
  Object* upper = MakeText(e, "UpperText", row.get(), "", 86, palette::kInk, true);
  // The picture ends at 40 + 200 = 240, so text at 290 leaves a gap of 50, and 290 + 1960 leaves
  // another 50 at the row's end.
  upper->rect.Place(0, 1, 290, -14, 1960, 120);
  upper->Get<Label>()->align = TextAlign::Left;
  Object* lower = MakeText(e, "LowerText", row.get(), "", 58, palette::kInk);
  lower->rect.Place(0, 0, 290, 14, 1960, 160);
  lower->Get<Label>()->align = TextAlign::Left;
  return row;
}
}  // namespace

void BuildNewsFeedScene(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  // The theme is looked up only when a game manager exists and has backgrounds loaded.
  Object* root = MakePanel(e, "NewsFeed", nullptr, palette::kWhite,
                           gm && !gm->ThemeBackgrounds.empty() ? gm->GetTheme(5).Background : "");
  root->rect.Stretch();
  // Square corners, because this panel fills the whole screen.
  root->Get<Image>()->cornerRadius = 0;
  root->Add<MirroredRightToLeft>();

  MakeIconButton(e, "CloseButton", root, "art/ui/icon_back", palette::kBerry)->rect.Place(0, 1, 60, -40, 220, 220);
  // Its height and place come from the screen's (HeaderScaler).
  Object* banner = MakePanel(e, "Header", root, palette::kSun);
  banner->rect.Place(0.5f, 1, 0, -40, 1100, 210);
  banner->rect.pivot = {0.5f, 0.5f};
  banner->Get<Image>()->cornerRadius = 100;
  MakeText(e, "NewsTitle", banner, N_("News"), 120, palette::kInk, true)->rect.Stretch(30, 20, 30, 20);

  Object* view = MakeScrollList(e, "NewsView", root, kRowWidth, 26, 36).view;
  // 120 wider than the rows, which leaves 60 on either side.
  view->rect.Place(0.5f, 0, 0, 50, 2420, 1680);
  view->Add<Image>("", Color{1, 1, 1, 0.8f})->cornerRadius = 70;

  root->Add<NewsFeed>()->NewsItemRow = RowTemplate(e);
}

}  // namespace brontix
