#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui_lists/ListFixtures.h"

namespace platform::ui {
namespace {

using testing::NoteCollectionCell;

class CountingView : public View {
 public:
  using View::View;
  void layoutSubviews() override { ++layouts; }
  int layouts = 0;
};

// A list whose items change under it, as a panel's content does when a tab is picked; a pick
// of an item is recorded.
class Items : public CollectionViewDataSource, public CollectionViewDelegate {
 public:
  int numberOfItems(CollectionView&, int) override { return count; }
  std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view,
                                                  const IndexPath& path) override {
    return view.dequeueReusableCell("Item", path);
  }
  void didSelectItem(CollectionView&, const IndexPath& path) override {
    picked.push_back(path.item());
  }
  int count = 0;
  int made = 0;
  std::vector<int> picked;
};

// A game's window: the host only pumps the loop, touches and draws; nobody calls layoutIfNeeded.
class HostLoopLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    window->addSubview(counting);
    list->registerCell("Item", testing::nibFactory<NoteCollectionCell>(items->made));
    list->setDataSource(items);
    list->setDelegate(items);
    window->addSubview(list);
    window->layoutIfNeeded();
    counting->layouts = 0;
  }

  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  std::shared_ptr<CountingView> counting = std::make_shared<CountingView>(Rect(0, 0, 100, 100));
  std::shared_ptr<CollectionView> list = std::make_shared<CollectionView>(Rect(0, 200, 320, 280));
  std::shared_ptr<Items> items = std::make_shared<Items>();
};

struct Moment {
  const char* name;
  std::function<void(Window&)> happen;
};

// Each moment at which the phone lays out what is pending: the end of a loop turn, a finger
// landing, a picture being taken.
const std::vector<Moment>& moments() {
  static const std::vector<Moment> all{
      {"runOnce", [](Window&) { RunLoop::main().runOnce(); }},
      {"runUntilIdle", [](Window&) { RunLoop::main().runUntilIdle(); }},
      {"touch",
       [](Window& window) {
         window.sendTouch(TouchPhase::Began, {300, 10});
       }},
      {"render", [](Window& window) { platform::render::Renderer::render(window); }},
  };
  return all;
}

TEST_F(HostLoopLayoutTest, WhatIsMarkedIsLaidOutAtEachMomentTheHostGives) {
  struct Mark {
    const char* name;
    std::function<void(CountingView&)> mark;
  };
  const std::vector<Mark> marks{
      {"setNeedsLayout", [](CountingView& view) { view.setNeedsLayout(); }},
      {"a size change",
       [](CountingView& view) {
         const Rect frame = view.frame();
         view.setFrame(Rect(frame.origin, Size{frame.width() + 10, frame.height()}));
       }},
      {"an added subview", [](CountingView& view) { view.addSubview(std::make_shared<View>()); }},
  };
  for (const auto& moment : moments()) {
    for (const auto& mark : marks) {
      SCOPED_TRACE(std::string(mark.name) + " then " + moment.name);
      counting->layouts = 0;
      mark.mark(*counting);
      moment.happen(*window);
      window->sendTouch(TouchPhase::Cancelled, {});
      EXPECT_EQ(counting->layouts, 1);
      EXPECT_FALSE(counting->needsLayout());
    }
  }
}

TEST_F(HostLoopLayoutTest, AReloadedListShowsItsCellsAtEachMoment) {
  for (const auto& moment : moments()) {
    SCOPED_TRACE(moment.name);
    items->count = static_cast<int>(list->visibleCells().size()) + 3;
    list->reloadData();
    moment.happen(*window);
    window->sendTouch(TouchPhase::Cancelled, {});
    EXPECT_EQ(static_cast<int>(list->visibleCells().size()), items->count);
  }
}

TEST_F(HostLoopLayoutTest, AFingerLandsOnTheCellsAReloadBroughtInTheSameTurn) {
  items->count = 2;
  list->reloadData();
  const auto hit = window->tap({20, 210});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(items->picked, (std::vector<int>{0}));
}

TEST_F(HostLoopLayoutTest, AViewOutsideAnyWindowWaitsForItsOwnLayout) {
  const auto loose = std::make_shared<CountingView>(Rect(0, 0, 10, 10));
  RunLoop::main().runOnce();
  EXPECT_EQ(loose->layouts, 0);
  loose->layoutIfNeeded();
  EXPECT_EQ(loose->layouts, 1);
}

TEST_F(HostLoopLayoutTest, TheLoopKeepsNoWindowAlive) {
  std::weak_ptr<Window> gone;
  {
    auto other = std::make_shared<Window>(Rect(0, 0, 10, 10));
    gone = other;
    RunLoop::main().runOnce();
  }
  EXPECT_TRUE(gone.expired());
  // The turn after a window went lays out the windows still alive and nothing else.
  counting->setNeedsLayout();
  RunLoop::main().runOnce();
  EXPECT_EQ(counting->layouts, 1);
}

TEST_F(HostLoopLayoutTest, LayoutVisitsOnlyThePathsOfWhatAskedAndHoldsTheViewItDraws) {
  RunLoop::main().runOnce();
  const auto left = std::make_shared<CountingView>(Rect(0, 0, 10, 10));
  const auto right = std::make_shared<CountingView>(Rect(0, 0, 10, 10));
  const auto deep = std::make_shared<CountingView>(Rect(0, 0, 5, 5));
  counting->addSubview(left);
  counting->addSubview(right);
  left->addSubview(deep);
  RunLoop::main().runOnce();
  EXPECT_FALSE(window->subtreeNeedsLayout());

  // A mark flags its path to the root and nothing beside it.
  deep->setNeedsLayout();
  EXPECT_TRUE(window->subtreeNeedsLayout());
  EXPECT_TRUE(left->subtreeNeedsLayout());
  EXPECT_FALSE(right->subtreeNeedsLayout());
  EXPECT_FALSE(counting->needsLayout());
  const int before = deep->layouts;
  RunLoop::main().runOnce();
  EXPECT_EQ(deep->layouts, before + 1);
  EXPECT_FALSE(window->subtreeNeedsLayout());

  // A picture lays the tree out first; a layout that takes the drawn view away (its superview
  // held the last reference) must not leave the renderer drawing a freed view.
  class Dropping : public View {
   public:
    using View::View;
    void layoutSubviews() override {
      if (!subviews().empty()) {
        subviews().front()->removeFromSuperview();
      }
    }
  };
  const auto dropping = std::make_shared<Dropping>(Rect(0, 0, 20, 20));
  dropping->addSubview(std::make_shared<View>(Rect(0, 0, 10, 10)));
  View& doomed = *dropping->subviews().front();
  EXPECT_EQ(platform::render::Renderer::render(doomed).width(), 10);
}

// A window held by a global outlives the function-local statics; its destructor must still
// find the list of live windows.
std::shared_ptr<Window> globalWindow;

TEST(LiveWindowsTest, AWindowHeldByAGlobalOutlivesTheListOfWindows) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        globalWindow = std::make_shared<Window>(Rect(0, 0, 10, 10));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(RunLoopTurnTest, AnObserverRemovedDuringATurnDoesNotRunInIt) {
  RunLoop loop;
  std::vector<std::string> ran;
  RunLoop::ObserverId second = 0;
  // The second observer reaches state the first one frees when it removes it.
  auto state = std::make_unique<std::string>("second");
  loop.addTurnObserver([&] {
    ran.push_back("first");
    loop.removeTurnObserver(second);
    state.reset();
  });
  second = loop.addTurnObserver([&] { ran.push_back(*state); });
  loop.runOnce();
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

TEST(RunLoopTurnTest, ObserversRunAtTheEndOfEachTurnAndWorkTheyQueueRunsBeforeIdle) {
  RunLoop loop;
  std::vector<std::string> events;
  bool queued = false;
  const auto id = loop.addTurnObserver([&] {
    events.push_back("turn end");
    if (!queued) {
      queued = true;
      loop.post([&] { events.push_back("queued by the observer"); });
    }
  });
  loop.post([&] { events.push_back("task"); });
  loop.runUntilIdle();
  EXPECT_EQ(events,
            (std::vector<std::string>{"task", "turn end", "queued by the observer", "turn end"}));
  EXPECT_FALSE(loop.hasPendingTasks());

  loop.reset();
  events.clear();
  loop.runOnce();
  EXPECT_EQ(events, (std::vector<std::string>{"turn end"}));
  loop.removeTurnObserver(id);
  loop.runOnce();
  EXPECT_EQ(events.size(), 1u);
}

}  // namespace
}  // namespace platform::ui
