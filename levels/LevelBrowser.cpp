#include "levels/LevelBrowser.h"

#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "core/ServerRequest.h"
#include "levels/LevelRow.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Layouts.h"
#include "platform/Log.h"

namespace brontix {

namespace {
constexpr const char* kLoading = "Loading";
constexpr const char* kTabs[] = {"Official", "SortPlayCount", "SortLikes", "SortNewest"};

void Wire(Object* o, std::function<void()> fn) {
  if (Button* b = o ? o->Get<Button>() : nullptr) b->AddListener(std::move(fn));
}
}  // namespace

void LevelBrowser::Start() {
  Engine& e = engine();
  GameManager::Instance(e)->ResetLevels();
  for (const char* tab : kTabs)
    if (Object* o = Part(tab)) Wire(o, [this, o = o->ref()] { SelectButton(o.get()); });
  Tint("Official", SelectedColor);
  RaiseLoading();
  Wire(Part("CloseButton"), [this] { Close(); });
  if (ShowMore) {
    Object* more = e.Instantiate(*ShowMore, Content());
    NextPageElement = more->ref();
    if (Button* b = more->Get<Button>()) b->AddListener([this] { Next(); });
  }
  fill_ = StartRoutine(GetOfficial());
}

void LevelBrowser::SelectButton(Object* pressed) {
  if (!pressed) return;
  select_.Stop();
  fill_.Stop();
  select_ = StartRoutine(SelectAndRun(pressed->ref()));
}

void LevelBrowser::Next() {
  // A second tap while the page is on its way would ask for the page after it and append
  // both; the element stays until the page has come.
  if (select_.running() || fill_.running()) return;
  currentPage += 1;
  fill_ = StartRoutine(GetLevels());
}

void LevelBrowser::Close() { engine().LoadScene("MainMenu"); }

void LevelBrowser::BackgroundRefresh() { LevelRow::RefreshAll(engine()); }

Routine LevelBrowser::SelectAndRun(Ref<Object> C) {
  Engine& e = engine();
  GameManager::Instance(e)->ResetLevels();
  co_await NextFrame();
  ScrollToTop();
  currentPage = 0;
  co_await NextFrame();
  for (const char* tab : kTabs) Tint(tab, DeselectedColor);
  co_await NextFrame();
  if (!C) co_return;
  Tint(C->name, SelectedColor);
  RaiseLoading();
  const std::string& name = C->name;
  if (name == "Official") {
    fill_ = StartRoutine(GetOfficial());
    co_return;
  }
  if (name == "SortPlayCount") SortBy = "playcount";
  else if (name == "SortLikes") SortBy = "likescount";
  else if (name == "SortNewest") SortBy = "timestamp";
  else co_return;
  fill_ = StartRoutine(GetLevels());
}

Routine LevelBrowser::GetOfficial() {
  Engine& e = engine();
  if (NextPageElement) NextPageElement->SetActive(false);
  for (Object* o : e.FindShownWithTag(LevelRow::kTag)) e.Destroy(o);
  GameManager* gm = GameManager::Instance(e);
  if (OfficialLevelRow)
    for (const Level& level : gm->OfficialLevels.levels) {
      Object* row = e.Instantiate(*OfficialLevelRow, Content());
      if (auto* r = row->Get<brontix::LevelRow>()) r->PopulateRow(level, true);
    }
  co_await NextFrame();
  ScrollToTop();
  DropLoading();
}

Routine LevelBrowser::GetLevels() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  co_await WaitConnected(e);
  co_await NextFrame();
  const int page = currentPage;
  Form form = gm->FormWithKey();
  form.Add("page", std::to_string(page)).Add("sortby", SortBy);
  // Each level then says whether we like it, and a school's class-only server lists only
  // classmates' levels.
  if (gm->UserID) form.Add("me", *gm->UserID);
  ServerReply reply = co_await AskServer(e, "/levels", form);

  auto received = reply.Read<Levels>();
  if (received) {
    gm->PopulateLevels(*received, "USER");
    // A school's class-only server says why a child in no class sees only the official levels.
    if (received->note && page == 0) gm->ShowToast(gm->Translate(*received->note), 4, 0);
  } else {
    // The page counts as not fetched, so show-more asks for it again; the overlay must not
    // stay up with no way out.
    e.log().Write("Levels page " + std::to_string(page) + " failed: " + Log::Shorten(reply.why));
    currentPage = page - 1;
    gm->ShowToast(gm->Translate(N_("Unable to load levels")), 3, 0);
  }
  for (Object* o : e.FindShownWithTag(LevelRow::kTag)) e.Destroy(o);
  if (LevelRow)
    for (const Level& level : gm->UserLevels.levels) {
      Object* row = e.Instantiate(*LevelRow, Content());
      if (auto* r = row->Get<brontix::LevelRow>()) r->PopulateRow(level, false);
    }
  co_await NextFrame();
  if (NextPageElement) {
    bool more = gm->UserLevels.levels.size() % kPageSize == 0;
    NextPageElement->SetActive(more);
    if (more) NextPageElement->SetAsLastSibling();
  }
  DropLoading();
}

// The screen's parts are looked up under the browser's own object, so a like-named object of
// another scene (a dialog on top, the toast panel) is never taken for one of them.
Object* LevelBrowser::Part(const std::string& name) const { return owner().FindDescendant(name); }

Object* LevelBrowser::Content() const { return Part("Content"); }

void LevelBrowser::Tint(const std::string& tab, const Color& c) const {
  if (Object* o = Part(tab))
    if (Image* img = o->Get<Image>()) img->color = c;
}

void LevelBrowser::ScrollToTop() const {
  if (Object* o = Part("Levels"))
    if (ScrollView* view = o->Get<ScrollView>()) view->position = 1;
}

void LevelBrowser::RaiseLoading() {
  // One overlay however many tabs are tapped: a second one would outlive the list's routine.
  Engine& e = engine();
  if (e.IsSceneLoaded(kLoading) || (loading_ && !loading_->done)) return;
  loading_ = e.LoadSceneOnTop(kLoading);
}

void LevelBrowser::DropLoading() {
  Engine& e = engine();
  if (e.IsSceneLoaded(kLoading) || (loading_ && !loading_->done)) e.UnloadScene(kLoading);
  loading_.reset();
}

}  // namespace brontix
