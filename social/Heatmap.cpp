#include "social/Heatmap.h"

#include <cstdint>

#include "core/FactCache.h"
#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "profiles/ServerCalls.h"
#include "social/HeatmapBox.h"
#include "interface/Layout.h"

namespace brontix {

namespace {
// Entry j of a row, 0 when a short row has none: a bad reply still fills the whole board.
int Entry(const std::vector<int>& row, int j) {
  return j < static_cast<int>(row.size()) ? row[static_cast<size_t>(j)] : 0;
}

void SetLabel(Object& root, const char* name, const std::string& text) {
  Object* o = root.FindDescendant(name);
  if (Label* l = o ? o->Get<Label>() : nullptr) l->text = text;
}
}  // namespace

void Heatmap::Start() {
  Object& root = owner();
  // Looked up under the board: the menu beneath may use the same names.
  ErrorPanel = root.FindDescendant("ErrorPanel");
  if (ErrorPanel) {
    if (auto* b = ErrorPanel->Get<Button>()) b->AddListener([this] { DismissError(); });
    ErrorPanel->SetActive(false);
  }
  StartRoutine(GetStats());
  if (Object* c = Container())
    if (auto* b = c->Get<Button>()) b->AddListener([this] { Click(); });
  if (Object* f = root.FindDescendant("FluencyBoard"))
    if (auto* b = f->Get<Button>()) b->AddListener([this] { Click(); });
  if (Object* close = root.FindDescendant("HeatmapClose"))
    if (auto* b = close->Get<Button>()) b->AddListener([this] { engine().UnloadScene(kScene); });
  ResizeCells();
}

void Heatmap::OnDestroy() {
  // Closed while the request ran: the overlay it put up must not outlive it.
  if (holdsLoading_) HideLoading(engine());
}

void Heatmap::Click() {
  // The views go round (fluency, accuracy, speed, answers, fluency again): a tap never closes
  // the board, only the cross does, so a child tapping on is not thrown out to the menu.
  state = (state + 1) % kViews;
  ApplyView();
}

void Heatmap::DismissError() { engine().UnloadScene(kScene); }

std::optional<int> Heatmap::Accuracy(int corrects, int incorrects) {
  const int64_t answered = static_cast<int64_t>(corrects) + incorrects;
  if (answered < 1) return std::nullopt;
  const float share = static_cast<float>(corrects) / static_cast<float>(answered) * 100.0f;
  return static_cast<int>(share);
}

void Heatmap::SetupGrid(const Stats& stats) {
  Object* container = Container();
  if (!HMB || !container) return;
  Engine& e = engine();
  // Always twelve cells a row, so a short or long row cannot shift the facts under it into
  // the wrong columns.
  for (int n = 1; n <= kFacts; ++n) {
    const auto& right = stats.corrects.Row(n);
    const auto& wrong = stats.incorrects.Row(n);
    const auto& times = stats.correcttimes.Row(n);
    for (int j = 0; j < kFacts; ++j) {
      Object* cell = e.Instantiate(*HMB, container);
      auto* box = cell->Get<HeatmapBox>();
      if (!box) continue;
      const int c = Entry(right, j), w = Entry(wrong, j);
      box->SetupBox(n, j + 1, Accuracy(c, w), Entry(times, j), c, w);
    }
  }
  ApplyView();
}

void Heatmap::ApplyView() {
  static constexpr const char* kTitles[kViews] = {N_("Fluency"), N_("Accuracy"), N_("Average Speed"), N_("Answers")};
  SetLabel(owner(), "HMHeaderText", GameManager::Shown(engine(), kTitles[state]));
  if (Object* fluency = owner().FindDescendant("FluencyBoard")) fluency->SetActive(state == 0);
  for (Object* tile : engine().FindShownWithTag(kTileTag))
    if (auto* box = tile->Get<HeatmapBox>()) {
      box->FlipProblems(state == 1);
      if (state == 1) box->ShowAccuracy();
      else if (state == 2) box->FlipBox();
      else if (state == 3) box->FlipBoxAgain();
    }
}

void Heatmap::ResizeCells() {
  Object* container = Container();
  auto* grid = container ? container->Get<GridLayout>() : nullptr;
  if (!grid) return;
  const float h = Layout::RectOf(engine(), *container).h;
  grid->cellSize = {kCellWidth, (h - 10) / kFacts};
  engine().log().Write("Heatmap container height " + std::to_string(h));
}

Routine Heatmap::GetStats() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm) co_return;
  ShowLoading(e);
  holdsLoading_ = true;
  while (!gm->IsConnected) co_await NextFrame();
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or(""));
  ServerReply reply = co_await AskServer(e, "/stats", form);
  if (reply.failed()) {
    // An empty or error reply is no statistics of the player's: say so, show no board.
    e.log().Write("/stats failed: " + reply.transfer->error);
    ShowError(FailedText);
  } else if (reply.body() == "Missing") {
    // No level played yet: a child who only practised still sees the fluency of each fact.
    FactCache* cache = FactCache::Of(e);
    if (cache && cache->Book().MetCount() > 0) {
      SetupGrid(Stats{});
    } else {
      ShowError(NoStatsText);
    }
  } else if (auto stats = reply.Read<Stats>()) {
    SetupGrid(*stats);
  } else {
    e.log().Write("/stats reply unreadable: " + reply.why);
    ShowError(FailedText);
  }
  HideLoading(e);
  holdsLoading_ = false;
}

void Heatmap::ShowError(const std::string& text) {
  if (!ErrorPanel) return;
  SetLabel(*ErrorPanel, "ErrorText", GameManager::Shown(engine(), text));
  ErrorPanel->SetActive(true);
}

Object* Heatmap::Container() const { return owner().FindDescendant("Container"); }

}  // namespace brontix
