/*
 * Checks the engine's frame cycle, object tree, scene loading and layout by building small trees
 * and stepping frames by hand. The rule behind many of the cases is that changes land at fixed
 * points: new behaviours start on a later step, scene loads apply between frames, and destroyed
 * objects are marked at once but freed when the frame ends. Recorder turns lifecycle calls into a
 * list of strings, so order and number can be compared exactly. Lookups by name must already pass
 * over objects that are marked but not yet freed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "interface/Layout.h"

namespace brontix {
namespace {

// Writes every lifecycle call into a shared list.
struct Recorder : Behaviour {
  explicit Recorder(std::vector<std::string>* t, std::string n) : trace(t), name(std::move(n)) {}
  // Not owned. The tests declare the list before the engine, so it is still alive when the
  // engine's own end calls OnDestroy.
  std::vector<std::string>* trace;
  std::string name;
  void Start() override { trace->push_back(name + ".Start"); }
  void Update() override { trace->push_back(name + ".Update"); }
  void OnDestroy() override { trace->push_back(name + ".OnDestroy"); }
};

TEST(Lifecycle, StartOnceBeforeTheFirstUpdateThenUpdateEachFrame) {
  std::vector<std::string> trace;
  Engine e;
  e.Create("A")->Add<Recorder>(&trace, "A");
  // Adding a behaviour runs nothing by itself; Start waits for the first step.
  EXPECT_TRUE(trace.empty());
  e.StepFrames(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"A.Start", "A.Update", "A.Update"}));
}

TEST(Lifecycle, ObjectMadeDuringAFrameStartsOnTheNext) {
  std::vector<std::string> trace;
  Engine e;
  struct Spawner : Behaviour {
    std::vector<std::string>* trace;
    void Start() override { engine().Create("B")->Add<Recorder>(trace, "B"); }
  };
  // The pointer must be set before the first step, because Start hands it on to the new object.
  e.Create("S")->Add<Spawner>()->trace = &trace;
  e.Step();
  // "B" was created inside this step but neither started nor updated in it, so a frame never runs
  // objects made halfway through.
  EXPECT_TRUE(trace.empty());
  e.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"B.Start", "B.Update"}));
}

TEST(Lifecycle, HiddenObjectIsNotStartedUntilShown) {
  std::vector<std::string> trace;
  Engine e;
  Object* o = e.Create("A");
  o->Add<Recorder>(&trace, "A");
  o->SetActive(false);
  // Hidden frames delay Start rather than use it up: it still comes, ahead of the first Update,
  // once the object is shown.
  e.StepFrames(3);
  EXPECT_TRUE(trace.empty());
  o->SetActive(true);
  e.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"A.Start", "A.Update"}));
}

TEST(Lifecycle, DestroyedObjectIsGoneAtTheEndOfTheFrame) {
  std::vector<std::string> trace;
  Engine e;
  Object* parent = e.Create("Parent");
  Object* child = e.Create("Child", parent);
  child->Add<Recorder>(&trace, "Child");
  // A Ref does not keep its object alive; it turns false when the object is freed.
  Ref<Object> ref = child->ref();
  e.Step();
  e.Destroy(parent);
  EXPECT_TRUE(ref);  // still there until the frame ends
  e.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(e.Find("Child"), nullptr);
  // Only the parent was named in Destroy, yet the child's behaviour gets its own OnDestroy.
  EXPECT_EQ(trace.back(), "Child.OnDestroy");
}

TEST(Lifecycle, DestroyFlagsTheWholeSubtreeAtOnce) {
  Engine e;
  Object* parent = e.Create("Parent");
  Object* child = e.Create("Child", parent);
  Object* grandchild = e.Create("Grandchild", child);
  // No step follows: the marks on child and grandchild must be there as soon as Destroy returns.
  e.Destroy(parent);
  EXPECT_TRUE(child->destroyed());
  EXPECT_TRUE(grandchild->destroyed());
}

// Regression: a child queued for destruction outlived its parent when a scene load (applied
// first, between frames) freed the parent, and the end-of-frame flush then used the freed parent.
TEST(Lifecycle, ChildQueuedForDestructionSurvivesItsParentsSceneLoad) {
  std::vector<std::string> trace;
  Engine e;
  e.RegisterScene("Menu", [&](Engine& en) {
    // The row sits under a list that is the scene's root, so the load frees the parent while the
    // row is still queued.
    Object* row = en.Create("Row", en.Create("List"));
    row->Add<Recorder>(&trace, "Row");
  });
  e.RegisterScene("Game", [](Engine& en) { en.Create("Board"); });
  e.LoadScene("Menu");
  e.Step();
  Object* row = e.Find("Row");
  auto keep = row->shared_from_this();  // as the destroy queue holds it
  e.Destroy(row);  // a press handler between frames removes a row ...
  e.LoadScene("Game");  // ... and leaves the screen
  e.Step();
  // The freed parent must have cleared this link, or the row would point at dead memory.
  EXPECT_EQ(keep->parent(), nullptr);
  // Both the scene load and the destroy queue reach the row, but its OnDestroy may run only once.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "Row.OnDestroy"), 1);
  EXPECT_EQ(e.Find("Row"), nullptr);
  EXPECT_NE(e.Find("Board"), nullptr);
}

TEST(Tree, FindByTagSeesOnlyShownObjects) {
  Engine e;
  Object* list = e.Create("List");
  Object* a = e.Create("A", list);
  Object* b = e.Create("B", list);
  Object* hiddenBox = e.Create("Box", list);
  Object* c = e.Create("C", hiddenBox);
  for (Object* o : {a, b, c}) o->tag = "Row";
  // "B" is hidden by its own flag and "C" only through its parent, so the search has to look at
  // the whole chain above an object.
  b->SetActive(false);
  hiddenBox->SetActive(false);
  auto rows = e.FindShownWithTag("Row");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], a);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(e.Find("C"), c);  // finding by name sees hidden objects too
}

// A root destroyed earlier in the frame is still in the tree until the frame ends, but no
// longer found: a behaviour asking for it after the game over must see it gone.
TEST(Tree, FindPassesOverARootDestroyedThisFrame) {
  Engine e;
  Object* old = e.Create("Timer");
  e.Create("Bar", old);
  e.Step();
  e.Destroy(old);
  EXPECT_EQ(e.Find("Timer"), nullptr);
  EXPECT_EQ(e.Find("Bar"), nullptr);
  // The old and the new "Timer" are both in the tree now, and the lookup must choose the one not
  // marked as destroyed.
  Object* fresh = e.Create("Timer");
  EXPECT_EQ(e.Find("Timer"), fresh);
}

TEST(Tree, LiveSeesAComponentGoneWithItsObjectThisFrame) {
  std::vector<std::string> trace;
  Engine e;
  Object* o = e.Create("Timer");
  o->Add<Recorder>(&trace, "Timer");
  Ref<Recorder> ref = o->GetRef<Recorder>();
  // Live also looks at the destroyed mark, while get only tells whether the component still
  // exists. The two differ between Destroy and the end of the frame.
  EXPECT_NE(Live(ref), nullptr);
  e.Destroy(o);
  EXPECT_NE(ref.get(), nullptr);  // still held until the frame ends ...
  EXPECT_EQ(Live(ref), nullptr);  // ... but gone for the game already
  e.Step();
  EXPECT_EQ(ref.get(), nullptr);
}

TEST(Tree, InstantiateCopiesComponentsAndChildren) {
  Engine e;
  auto tmpl = e.CreateTemplate("Key");
  tmpl->Add<Label>("7");
  e.Create("CalcButtonText", tmpl.get())->Add<Label>("x");
  Object* parent = e.Create("Panel");
  Object* copy = e.Instantiate(*tmpl, parent);
  // Changing the copy must leave the template's label alone, so components are copied and not
  // shared.
  copy->Get<Label>()->text = "8";
  EXPECT_EQ(tmpl->Get<Label>()->text, "7");
  ASSERT_NE(copy->FindChild("CalcButtonText"), nullptr);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_TRUE(copy->live());
  EXPECT_FALSE(tmpl->live());
}

TEST(Tree, SetAsLastSiblingMovesToTheEnd) {
  Engine e;
  Object* p = e.Create("P");
  Object* a = e.Create("A", p);
  e.Create("B", p);
  a->SetAsLastSibling();
  EXPECT_EQ(p->children().back().get(), a);
  // Indexes start at 0, so the last of two children has index 1.
  EXPECT_EQ(a->SiblingIndex(), 1);
}

TEST(Tree, FindSkipsARootDestroyedEarlierInTheFrame) {
  Engine e;
  Object* old = e.Create("Panel");
  e.Create("Title", old);
  e.Destroy(old);  // still in the tree until the frame ends
  EXPECT_EQ(e.Find("Panel"), nullptr);
  EXPECT_EQ(e.Find("Title"), nullptr);
  Object* fresh = e.Create("Panel");
  EXPECT_EQ(e.Find("Panel"), fresh);
  // Freeing the old panel at the end of the frame must not take the new one of the same name with
  // it.
  e.Step();
  EXPECT_EQ(e.Find("Panel"), fresh);
}

TEST(Tree, ButtonPressRunsHandlersOnlyWhenShownAndPressable) {
  Engine e;
  Object* o = e.Create("Go");
  auto* b = o->Add<Button>();
  int presses = 0;
  b->AddListener([&] { ++presses; });
  EXPECT_TRUE(b->Press());
  b->interactable = false;
  EXPECT_FALSE(b->Press());
  b->interactable = true;
  o->SetActive(false);
  EXPECT_FALSE(b->Press());
  // Of the three presses, only the first found the button both shown and interactable, so the
  // handler ran once.
  EXPECT_EQ(presses, 1);
}

// Registers three scenes, each with one recording root named after it, such as "MenuRoot". The
// name is captured by copy because the builder runs at load time, long after the loop variable is
// gone.
struct SceneFixture : ::testing::Test {
  std::vector<std::string> trace;  // outlives the engine, whose end still records
  Engine e;
  void SetUp() override {
    for (std::string name : {"Menu", "Game", "Overlay"})
      e.RegisterScene(name, [this, name](Engine& en) { en.Create(name + "Root")->Add<Recorder>(&trace, name); });
  }
};

TEST_F(SceneFixture, LoadReplacingAllDestroysEverythingNotKept) {
  e.LoadScene("Menu");
  e.Step();
  Object* kept = e.Create("Kept");
  e.KeepAcrossLoads(kept);
  struct Looper : Behaviour {};
  auto* looper = e.Find("MenuRoot")->Add<Looper>();
  int ticks = 0;
  // The counter is passed as a parameter and not captured: a coroutine keeps its parameters in its
  // own frame, while the captures die with this temporary lambda at the end of the statement.
  looper->StartRoutine([](int& t) -> Routine {
    for (;;) { ++t; co_await NextFrame(); }
  }(ticks));
  e.LoadScene("Game");
  EXPECT_NE(e.Find("MenuRoot"), nullptr);  // the load lands between frames
  e.Step();
  // Read after the load has landed, so one more tick in the next three frames would mean the
  // routine outlived its scene.
  int after = ticks;
  e.StepFrames(3);
  EXPECT_EQ(ticks, after);
  EXPECT_EQ(e.Find("MenuRoot"), nullptr);
  EXPECT_NE(e.Find("GameRoot"), nullptr);
  EXPECT_EQ(e.Find("Kept"), kept);
  EXPECT_EQ(e.LoadedScenes(), std::vector<std::string>{"Game"});
}

TEST_F(SceneFixture, SceneOnTopUnloadsByNameLeavingTheOthers) {
  e.LoadScene("Menu");
  auto load = e.LoadSceneOnTop("Overlay");
  // The handle reports done only once the load is applied, which is between frames and not inside
  // the call.
  EXPECT_FALSE(load->done);
  e.Step();
  EXPECT_TRUE(load->done);
  // Both loads were asked for in the same frame and are applied in the order of the calls, so
  // "Menu" is in place before the overlay joins it.
  EXPECT_EQ(e.LoadedScenes(), (std::vector<std::string>{"Menu", "Overlay"}));
  e.UnloadScene("Overlay");
  e.Step();
  EXPECT_EQ(e.Find("OverlayRoot"), nullptr);
  EXPECT_NE(e.Find("MenuRoot"), nullptr);
  EXPECT_EQ(e.MainScene(), "Menu");
}

TEST_F(SceneFixture, UnloadingOneOfTwoCopiesLeavesTheOther) {
  e.LoadScene("Menu");
  e.LoadSceneOnTop("Overlay");
  e.LoadSceneOnTop("Overlay");
  e.Step();
  e.UnloadScene("Overlay");
  e.Step();
  // The same scene may be loaded twice, and unloading by name takes away one copy, not every
  // match.
  EXPECT_TRUE(e.IsSceneLoaded("Overlay"));
  EXPECT_NE(e.Find("OverlayRoot"), nullptr);
}

TEST_F(SceneFixture, UnknownSceneIsLoggedAndChangesNothing) {
  e.LoadScene("Menu");
  e.Step();
  e.LoadSceneOnTop("Nowhere");
  e.Step();
  EXPECT_EQ(e.LoadedScenes(), std::vector<std::string>{"Menu"});
  EXPECT_TRUE(e.log().Contains("Nowhere"));
}

TEST(Layout, GridPlacesShownChildrenRowByRow) {
  Engine e;
  Object* panel = e.Create("Panel");
  panel->rect.Place(0, 0, 0, 0, 1000, 1000);
  auto* g = panel->Add<GridLayout>();
  g->cellSize = {300, 200};
  g->spacing = {10, 20};
  g->columns = 3;
  std::vector<Object*> keys;
  for (int i = 0; i < 5; ++i) keys.push_back(e.Create("K", panel));
  Rect r4 = Layout::RectOf(e, *keys[4]);
  // Child 4 in three columns is in row 1, column 1, so x = 1 * (300 + 10) = 310.
  EXPECT_FLOAT_EQ(r4.x, 310);
  // y is measured upwards to the cell's lower edge: 1000, less one row of 200 + 20, less the
  // cell's own 200, gives 580.
  EXPECT_FLOAT_EQ(r4.y, 1000 - 220 - 200);
  keys[0]->SetActive(false);
  // With the first key hidden, child 4 counts as the fourth shown one and moves to the start of
  // row 1.
  EXPECT_FLOAT_EQ(Layout::RectOf(e, *keys[4]).x, 0);  // hidden children leave no gap
}

TEST(Layout, AnchorsStretchAndPlace) {
  Engine e;
  Object* root = e.Create("Root");
  // On a screen of 2732 by 2048, margins of 100 at the sides and 50 above and below leave 2532 by
  // 1948.
  root->rect.Stretch(100, 50, 100, 50);
  Rect r = Layout::RectOf(e, *root);
  EXPECT_FLOAT_EQ(r.x, 100);
  EXPECT_FLOAT_EQ(r.w, 2732 - 200);
  EXPECT_FLOAT_EQ(r.h, 2048 - 100);
  Object* corner = e.Create("Corner", root);
  corner->rect.Place(1, 1, -10, -10, 200, 100);  // upper right, pivot there too
  Rect c = Layout::RectOf(e, *corner);
  // The offset counts from the parent's upper right corner, not the screen's: the parent ends at
  // 2632, and 10 less is 2622.
  EXPECT_FLOAT_EQ(c.x + c.w, 2732 - 100 - 10);
  EXPECT_FLOAT_EQ(c.y + c.h, 2048 - 50 - 10);
}

}  // namespace
}  // namespace brontix
