// The social screen: the list's title on a banner, four tabs beneath, the list in a scroll
// view filling the rest, back at the upper left.
#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/ScrollList.h"
#include "platform/Media.h"
#include "profiles/SceneKit.h"
#include "social/LeaderboardRow.h"
#include "social/Social.h"
#include "social/SocialScenes.h"

namespace brontix {

namespace {
// The view is 2420 wide, so 120 is left beyond the rows.
constexpr float kRowWidth = 2300;

std::shared_ptr<Object> RowTemplate(Engine& e) {
  auto row = e.CreateTemplate("LeaderboardRow");
  row->Add<MirroredRightToLeft>();
  row->tag = LeaderboardRow::kTag;
  row->rect.sizeDelta = {kRowWidth, 230};
  row->Add<Image>("", palette::kWhite)->cornerRadius = 48;
  row->Add<Button>();
  row->Add<LeaderboardRow>()->MeColor = palette::kSun;

  Object* flag = e.Create("FlagImage", row.get());
  flag->rect.Place(0, 0.5f, 40, 0, 220, 150);
  Image* f = flag->Add<Image>("flags/gb");
  f->preserveAspect = true;
  f->raycastTarget = false;

  Object* name = MakeText(e, "PlayerNameText", row.get(), "", 86, palette::kInk, true);
  name->rect.Place(0, 1, 300, -10, 1500, 120);
  name->Get<Label>()->align = TextAlign::Left;
  Object* stats = MakeText(e, "PlayerStatsText", row.get(), "", 58, palette::kInk);
  stats->rect.Place(0, 0, 300, 14, 1600, 90);
  stats->Get<Label>()->align = TextAlign::Left;
  Object* score = MakeText(e, "PlayerScoreText", row.get(), "", 100, palette::kGrape, true);
  score->rect.Place(1, 0.5f, -50, 0, 420, 150);
  score->Get<Label>()->align = TextAlign::Right;
  // Only on the list of followers, in the score's place: big enough for a child's finger.
  Object* remove = MakeButton(e, "RemoveButton", row.get(), N_("REMOVE"), palette::kSky, 56);
  remove->rect.Place(1, 0.5f, -370, 0, 310, 170);
  Object* block = MakeButton(e, "BlockButton", row.get(), N_("BLOCK"), palette::kBerry, 56);
  block->rect.Place(1, 0.5f, -40, 0, 310, 170);
  return row;
}
}  // namespace

void BuildFriendsScene(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  Object* root = MakePanel(e, "FriendsScreen", nullptr, palette::kWhite,
                           gm && !gm->ThemeBackgrounds.empty() ? gm->GetTheme(2).Background : "");
  root->rect.Stretch();
  root->Get<Image>()->cornerRadius = 0;
  root->Add<MirroredRightToLeft>();

  MakeIconButton(e, "BackButton", root, "art/ui/icon_back", palette::kBerry)->rect.Place(0, 1, 60, -40, 220, 220);
  Object* banner = MakePanel(e, "LeaderBanner", root, palette::kSun);
  banner->rect.Place(0.5f, 1, 0, -40, 1500, 210);
  banner->Get<Image>()->cornerRadius = 100;
  MakeText(e, "LeaderHeadText", banner, N_("Global Top 25"), 110, palette::kInk, true)->rect.Stretch(30, 20, 30, 20);

  Object* tabs = e.Create("Tabs", root);
  // A finger high, between the banner and the list.
  tabs->rect.Place(0.5f, 1, 0, -262, 2400, 242);
  ListLayout* strip = tabs->Add<ListLayout>();
  tabs->Add<MirroredRightToLeft>();  // read from the right, the first tab is the rightmost
  strip->horizontal = true;
  strip->spacing = 40;
  strip->fitContent = false;
  const char* names[] = {"GlobalButton", "FriendsButton", "FollowersButton", "AddFriendButton"};
  // TRANSLATORS: the tabs of the friends screen; each fits a short button.
  const char* captions[] = {N_("TOP 25"), N_("FOLLOWING"), N_("FOLLOWERS"), N_("ADD FRIEND")};
  const Color fills[] = {palette::kSky, palette::kGrape, palette::kLeaf, palette::kBerry};
  for (int i = 0; i < 4; ++i) MakeButton(e, names[i], tabs, captions[i], fills[i], 72)->rect.sizeDelta = {560, 242};

  Object* view = MakeScrollList(e, "Leaderboard", root, kRowWidth, 26, 36).view;
  view->rect.Place(0.5f, 0, 0, 150, 2420, 1380);
  // The code a child reads out to a friend; the secret code never shows here.
  MakeText(e, "FriendCodeText", root, "", 72, palette::kInk, true)
      ->rect.Place(0.5f, 0, 0, 30, 2000, 110);
  view->Add<Image>("", Color{1, 1, 1, 0.8f})->cornerRadius = 70;
  // A school's class-only server says why the list holds only the child: shown when it does.
  Object* note = MakeText(e, "ClassNoteText", root, "", 80, palette::kInk, true);
  note->rect.Place(0.5f, 0, 0, 700, 2200, 200);
  note->SetActive(false);

  e.Create("VoiceOver", root)->Add<SoundSource>();
  Social* social = root->Add<Social>();
  social->LeaderboardRow = RowTemplate(e);
  social->Voices = {"voice/social0", "voice/social1"};
  social->TabColors = {fills[0], fills[1], fills[2]};
}

}  // namespace brontix
