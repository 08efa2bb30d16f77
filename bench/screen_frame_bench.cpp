// What a frame of the kit's own screens costs a game that keeps one FrameRenderer (Release, a
// 375 x 667 point window at scale 2), next to copying the frame's bytes once. The kit runs as a
// game runs it: set up over the game's window against the reference account server (started in
// this program on loopback), pumped once a frame, driven by touches and typed text. Only the
// frame's draw() is timed; the pump and the touches before it are not. The last lines give each
// frame as a multiple of the copy:
// - idle: nothing changed (the launcher alone, the login screen, the main panel);
// - dragged: the launcher moved one point a frame under the finger;
// - drag ended: the dearest frame from the finger lifting off the launcher to the end of its
//   glide to the edge;
// - fade: a frame of the launcher fading out or in (0.25 s, as the game hides and shows it);
// - glide: a frame of the launcher gliding back to its edge after a drag (0.25 s);
// - typed: one key typed into the login screen's user name field;
// - tab: a tab of the main panel touched (two tabs in turn);
// - toast shown / gone: a toast over the login screen, the frame it shows and the frame after
//   it went;
// - share fade: a frame of the main panel's card and blur fading out (one second) once the share
//   button is touched, the median of the fade's frames.
// Last, a long play: a logged-in player's seeded turns over every screen at scale 1
// (launcher drags and fades, the login screen typed into, the main panel's tabs and messages,
// toasts) for 30,000 frames, with the heap in use after the first 3,000 frames and after the
// 30,000 as counters.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <orvek/Events.h>
#include <orvek/Host.h>
#include <orvek/Kit.h>

#include "bench/FrameRatios.h"
#include "examples/demo-game/DemoBundle.h"
#include "examples/demo-game/EmbeddedServer.h"
#include "examples/demo-game/Player.h"
#include "examples/demo-game/TemporaryFolder.h"

namespace {

using platform::ui::Point;
using platform::ui::TouchPhase;
using platform::ui::View;

constexpr double kScale = 2;
constexpr double kFrameSeconds = 1.0 / 60;

// The kit over a game's window, logged in or not, with one FrameRenderer kept as a game keeps it.
class KitScene {
 public:
  KitScene() : server_("bench-player", [](std::string_view) {}) {
    platform::Log::setSink([](std::string_view) {});
    orvek::demo::DemoBundle::write(home_.path() / "bundle", orvek::demo::EmbeddedServer::kAppID,
                                   server_.appKey(), server_.baseUrl());
    platform::Environment::setMainBundleDirectory(home_.path() / "bundle");
    platform::Environment::setDataDirectory(home_.path() / "data");
    platform::Environment::setBundleSearchDirectories({ORVEK_RESOURCES_DIR});
    // Animations and toasts follow the frames, not the wall clock: the bench moves the clock.
    platform::RunLoop::main().useManualClock();
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window_->setRootViewController(std::make_shared<platform::ui::ViewController>());
    window_->makeKeyAndVisible();
    player_ = std::make_unique<orvek::demo::Player>(window_);
    const auto kit = orvek::Orvek::getInstance();
    kit->handleLoginWithCompletion([this](const platform::Value&) { loggedIn_ = true; });
    kit->setupWithWindow(window_, false);
    platform::NotificationCenter::defaultCenter().post(orvek::Event_AppDidBecomeActive);
    frames_.emplace(window_, kScale);
    settle();
  }

  // One frame of the game, drawn.
  void frame() {
    platform::RunLoop::main().advance(kFrameSeconds);
    platform::RunLoop::main().runOnce();
    frames_->draw();
    ++framesDrawn_;
  }
  // How many frames frame() has drawn so far.
  long framesDrawn() const { return framesDrawn_; }
  // The frames drawn from now on are drawn at `scale` pixels per point.
  void setScale(double scale) { frames_->setScale(scale); }
  // Frames until every animation and reply that is due has come (a quarter second's fades and
  // glides take 15 frames).
  void settle(int frames = 60) {
    for (int i = 0; i < frames; ++i) {
      frame();
    }
  }
  bool frameUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      frame();
    }
    return done();
  }
  // The pump without the draw, then the draw alone timed: what the frame cost to draw, in
  // seconds. `changed` adds the pixels the frame changed (what the game uploads).
  double timedFrame(double& changed) {
    platform::RunLoop::main().advance(kFrameSeconds);
    platform::RunLoop::main().runOnce();
    const auto start = std::chrono::steady_clock::now();
    const platform::ui::Rect rect = frames_->draw().changed;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    changed += rect.width() * rect.height();
    return seconds;
  }

  std::shared_ptr<View> shown(const std::string& name) const { return player_->shownNamed(name); }
  // The middle of the launcher button, in window points; nothing when none shows.
  std::optional<Point> launcherCentre() const {
    const auto launcher = player_->shownOfClass("ATButton");
    if (!launcher) {
      return std::nullopt;
    }
    return launcher->convertPointTo(launcher->bounds().center(), nullptr);
  }
  const orvek::demo::Player& player() const { return *player_; }
  const std::shared_ptr<platform::ui::Window>& window() const { return window_; }

  bool openLoginScreen() {
    orvek::Orvek::getInstance()->showLoginScreen();
    const bool shownNow = frameUntil([&] { return shown("tfUserName") != nullptr; });
    // The screen's configuration reply and the launcher's fade have come and gone.
    settle();
    return shownNow;
  }
  bool logIn() {
    if (loggedIn_) {
      return true;
    }
    if (!openLoginScreen()) {
      return false;
    }
    const auto name = std::dynamic_pointer_cast<platform::ui::TextField>(shown("tfUserName"));
    const auto password = std::dynamic_pointer_cast<platform::ui::TextField>(shown("tfPassword"));
    if (!name || !password) {
      return false;
    }
    name->setText("");
    password->setText("");
    player_->type(name, server_.userName());
    player_->type(password, server_.password());
    player_->dismissKeyboard();
    player_->tap(shown("buttonLogin"));
    return frameUntil([&] { return loggedIn_; }) &&
           frameUntil([&] { return !shown("tfUserName"); });
  }
  void closeScreens() {
    platform::NotificationCenter::defaultCenter().post(orvek::Event_ATCloseVC);
    settle();
  }

 private:
  orvek::demo::TemporaryFolder home_;
  orvek::demo::EmbeddedServer server_;
  std::shared_ptr<platform::ui::Window> window_;
  std::unique_ptr<orvek::demo::Player> player_;
  std::optional<platform::render::FrameRenderer> frames_;
  long framesDrawn_ = 0;
  bool loggedIn_ = false;
};

KitScene& scene() {
  static KitScene kit;
  return kit;
}

void BM_CopyFrameBytes(benchmark::State& state) {
  orvek::bench::copyFrameBytes(state);
}
BENCHMARK(BM_CopyFrameBytes)->Unit(benchmark::kMicrosecond);

// The pixels each frame changed, on average, as the counter "changed_px".
class ChangedPixels {
 public:
  explicit ChangedPixels(benchmark::State& state) : state_(state) {}
  ~ChangedPixels() {
    state_.counters["changed_px"] = benchmark::Counter(total_, benchmark::Counter::kAvgIterations);
  }
  ChangedPixels(const ChangedPixels&) = delete;
  ChangedPixels& operator=(const ChangedPixels&) = delete;
  // Times one frame's draw, as the iteration's time.
  void timeFrame() { state_.SetIterationTime(scene().timedFrame(total_)); }
  // Times `count` frames; the dearest is the iteration's time.
  void timeDearest(int count) {
    double dearest = 0;
    double changedThen = 0;
    for (int i = 0; i < count; ++i) {
      double changed = 0;
      const double seconds = scene().timedFrame(changed);
      if (seconds > dearest) {
        dearest = seconds;
        changedThen = changed;
      }
    }
    total_ += changedThen;
    state_.SetIterationTime(dearest);
  }
  // Times the frames whose turn leaves `going` true (the last one, which ends it, untimed); the
  // median is the iteration's time, the pixels are the average frame's.
  void timeMedianWhile(const std::function<bool()>& going) {
    std::vector<double> times;
    double changed = 0;
    for (int i = 0; i < kMostFrames; ++i) {
      double frameChanged = 0;
      const double seconds = scene().timedFrame(frameChanged);
      if (!going()) {
        break;
      }
      times.push_back(seconds);
      changed += frameChanged;
    }
    if (times.empty()) {
      state_.SkipWithError("no frame to time");
      return;
    }
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    total_ += changed / static_cast<double>(times.size());
    state_.SetIterationTime(*middle);
  }

 private:
  // Ten seconds of frames: longer than anything timed runs.
  static constexpr int kMostFrames = 600;

  benchmark::State& state_;
  double total_ = 0;
};

// Runs `change` before each frame and times the frame's draw.
void timeFrames(benchmark::State& state, const std::function<void(int)>& change) {
  ChangedPixels frames(state);
  int turn = 0;
  for (auto _ : state) {
    change(turn++);
    frames.timeFrame();
  }
}

void BM_IdleLauncher(benchmark::State& state) {
  scene().closeScreens();
  timeFrames(state, [](int) {});
}
BENCHMARK(BM_IdleLauncher)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_IdleLoginScreen(benchmark::State& state) {
  if (!scene().openLoginScreen()) {
    state.SkipWithError("the login screen did not open");
    return;
  }
  timeFrames(state, [](int) {});
  scene().closeScreens();
}
BENCHMARK(BM_IdleLoginScreen)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LauncherDragged(benchmark::State& state) {
  scene().closeScreens();
  const auto centre = scene().launcherCentre();
  if (!centre) {
    state.SkipWithError("no launcher");
    return;
  }
  const Point start = *centre;
  scene().window()->sendTouch(TouchPhase::Began, start);
  timeFrames(state, [&](int turn) {
    // Up and down the left half of the screen, one point a frame.
    const double y = start.y + (turn / 200 % 2 == 0 ? turn % 200 : 200 - turn % 200);
    scene().window()->sendTouch(TouchPhase::Moved, {start.x + 40, y});
  });
  scene().window()->sendTouch(TouchPhase::Ended, {start.x + 40, start.y});
  scene().settle();
}
BENCHMARK(BM_LauncherDragged)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LauncherDragEnded(benchmark::State& state) {
  scene().closeScreens();
  ChangedPixels frames(state);
  for (auto _ : state) {
    state.PauseTiming();
    const auto centre = scene().launcherCentre();
    if (!centre) {
      state.SkipWithError("no launcher");
      return;
    }
    const Point start = *centre;
    scene().window()->sendTouch(TouchPhase::Began, start);
    scene().window()->sendTouch(TouchPhase::Moved, {start.x + 60, start.y + 20});
    scene().frame();
    scene().window()->sendTouch(TouchPhase::Ended, {start.x + 60, start.y + 20});
    state.ResumeTiming();
    // The lift, the glide to the edge and its end.
    frames.timeDearest(30);
  }
}
BENCHMARK(BM_LauncherDragEnded)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(60);

// A quarter second of 60 Hz frames: one fade or glide, its last frame at rest.
constexpr int kAnimationFrames = 15;

void BM_LauncherFade(benchmark::State& state) {
  scene().closeScreens();
  const auto kit = orvek::Orvek::getInstance();
  timeFrames(state, [&](int turn) {
    if (turn % kAnimationFrames == 0) {
      (turn / kAnimationFrames) % 2 == 0 ? kit->hideButtonLauncherWithAnimation(true)
                                         : kit->showButtonLauncherWithAnimation(true);
    }
  });
  kit->showButtonLauncherWithAnimation(false);
  scene().settle();
}
BENCHMARK(BM_LauncherFade)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LauncherGlide(benchmark::State& state) {
  scene().closeScreens();
  if (!scene().launcherCentre()) {
    state.SkipWithError("no launcher");
    return;
  }
  timeFrames(state, [&](int turn) {
    if (turn % kAnimationFrames != 0) {
      return;
    }
    // Dragged out to the middle and let go: the frame of the drag itself is not timed.
    const Point start = scene().launcherCentre().value_or(Point{});
    scene().window()->sendTouch(TouchPhase::Began, start);
    scene().window()->sendTouch(TouchPhase::Moved, {start.x + 130, start.y + 40});
    scene().window()->sendTouch(TouchPhase::Ended, {start.x + 130, start.y + 40});
    scene().frame();
  });
  scene().settle();
}
BENCHMARK(BM_LauncherGlide)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_KeyTypedIntoLogin(benchmark::State& state) {
  if (!scene().openLoginScreen()) {
    state.SkipWithError("the login screen did not open");
    return;
  }
  const auto field =
      std::dynamic_pointer_cast<platform::ui::TextField>(scene().shown("tfUserName"));
  if (!field || !scene().player().type(field, "")) {
    state.SkipWithError("the user name field takes no text");
    return;
  }
  scene().settle(5);
  timeFrames(state, [&](int turn) {
    // A name typed and taken back, so that the field's text stays short.
    if (turn % 16 < 8) {
      field->typeText("a");
    } else {
      field->deleteBackward();
    }
  });
  scene().player().dismissKeyboard();
  scene().closeScreens();
}
BENCHMARK(BM_KeyTypedIntoLogin)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ToastShownAndGone(benchmark::State& state, bool gone) {
  if (!scene().openLoginScreen()) {
    state.SkipWithError("the login screen did not open");
    return;
  }
  auto& bus = platform::NotificationCenter::defaultCenter();
  ChangedPixels frames(state);
  for (auto _ : state) {
    state.PauseTiming();
    bus.post(orvek::Event_ShowToast, platform::Dictionary{{"msg", "Đăng nhập thành công"}});
    if (gone) {
      // Shown for three seconds: the frame timed is the one after it went.
      scene().settle(20);
      platform::RunLoop::main().advance(3.0);
    }
    state.ResumeTiming();
    frames.timeFrame();
    state.PauseTiming();
    if (!gone) {
      scene().settle(20);
      platform::RunLoop::main().advance(3.0);
    }
    scene().settle(30);
    state.ResumeTiming();
  }
  scene().closeScreens();
}
BENCHMARK_CAPTURE(BM_ToastShownAndGone, shown, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(BM_ToastShownAndGone, gone, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30);

// The panel's tabs that show at once (no reply to wait for), as the player sees them.
std::vector<std::shared_ptr<View>> panelTabs() {
  return scene().player().allShown(
      [](const View& view) { return view.className() == "TagsCollectionViewCell"; });
}

void BM_IdleAndTabs(benchmark::State& state, bool switching) {
  if (!scene().logIn()) {
    state.SkipWithError("no login");
    return;
  }
  orvek::Orvek::getInstance()->showPaymentScreen();
  scene().settle();
  const auto tabs = panelTabs();
  if (tabs.size() < 2) {
    state.SkipWithError("the panel shows fewer than two tabs");
    return;
  }
  ChangedPixels frames(state);
  for (auto _ : state) {
    state.PauseTiming();
    if (switching) {
      static int turn = 0;
      scene().player().tap(tabs[static_cast<std::size_t>(turn++ % 2)]);
    }
    state.ResumeTiming();
    frames.timeFrame();
    if (switching) {
      state.PauseTiming();
      scene().settle(10);
      state.ResumeTiming();
    }
  }
  scene().closeScreens();
}
BENCHMARK_CAPTURE(BM_IdleAndTabs, idle_panel, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IdleAndTabs, tab_switch, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40);

void BM_ShareFade(benchmark::State& state) {
  if (!scene().logIn()) {
    state.SkipWithError("no login");
    return;
  }
  ChangedPixels frames(state);
  for (auto _ : state) {
    state.PauseTiming();
    orvek::Orvek::getInstance()->showPaymentScreen();
    scene().settle();
    const auto share = scene().shown("buttonShare");
    const auto card = scene().shown("mainView");
    if (!share || !card) {
      state.SkipWithError("the panel shows no share button");
      return;
    }
    scene().player().tap(share);
    state.ResumeTiming();
    frames.timeMedianWhile(
        [&] { return platform::ui::ViewAnimation::isAnimating(*card, "alpha"); });
    state.PauseTiming();
    // The panel closed itself; the share sheet it asked for goes too.
    if (const auto sheet = scene().window()->rootViewController()->presentedViewController()) {
      sheet->dismissViewController(false);
    }
    scene().closeScreens();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShareFade)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

// --- A long play ---------------------------------------------------------------------------

// What malloc has handed out and not had back, in MB: the heap in use, whatever the allocator
// keeps for later. Large blocks (a picture's pixels) are mapped on their own and counted apart.
double heapInUseMB() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// A random point of the window, away from its edges.
Point somewhereOnScreen(std::mt19937& random) {
  const platform::ui::Rect bounds = scene().window()->bounds();
  std::uniform_real_distribution<double> x(20, bounds.width() - 20);
  std::uniform_real_distribution<double> y(40, bounds.height() - 40);
  return {x(random), y(random)};
}

// The launcher dragged to a random point over ten frames and let go: it glides to its edge
// through fractions of a point.
void dragLauncher(std::mt19937& random) {
  const auto from = scene().launcherCentre();
  if (!from) {
    scene().settle();
    return;
  }
  const Point to = somewhereOnScreen(random);
  scene().window()->sendTouch(TouchPhase::Began, *from);
  for (int step = 1; step <= 10; ++step) {
    const double part = step / 10.0;
    scene().window()->sendTouch(
        TouchPhase::Moved, {from->x + (to.x - from->x) * part, from->y + (to.y - from->y) * part});
    scene().frame();
  }
  scene().window()->sendTouch(TouchPhase::Ended, to);
  scene().settle(30);
}

// A few random letters typed into the login screen's user name field and taken back.
void typeIntoLogin(std::mt19937& random) {
  if (!scene().openLoginScreen()) {
    return;
  }
  const auto field =
      std::dynamic_pointer_cast<platform::ui::TextField>(scene().shown("tfUserName"));
  if (field && scene().player().type(field, "")) {
    const int letters = std::uniform_int_distribution<int>(1, 12)(random);
    for (int i = 0; i < letters; ++i) {
      field->typeText(std::string(1, static_cast<char>('a' + random() % 26)));
      scene().settle(2);
    }
    for (int i = 0; i < letters; ++i) {
      field->deleteBackward();
      scene().settle(2);
    }
    scene().player().dismissKeyboard();
  }
  scene().closeScreens();
}

// The main panel opened, a few of its tabs touched (a message opened when one is listed), closed.
void browsePanel(std::mt19937& random) {
  orvek::Orvek::getInstance()->showPaymentScreen();
  scene().settle();
  for (int touch = std::uniform_int_distribution<int>(1, 4)(random); touch > 0; --touch) {
    const auto tabs = panelTabs();
    if (tabs.empty()) {
      break;
    }
    scene().player().tap(tabs[random() % tabs.size()]);
    scene().settle(30);
    const auto titles = scene().player().allShown(
        [](const View& view) { return view.name() == "labelHeaderTitle"; });
    if (!titles.empty()) {
      scene().player().tap(titles[random() % titles.size()]);
      scene().settle(30);
    }
  }
  scene().closeScreens();
}

// A toast of its own text, shown for its three seconds.
void showToast(std::mt19937& random) {
  platform::NotificationCenter::defaultCenter().post(
      orvek::Event_ShowToast,
      platform::Dictionary{{"msg", "Nhận quà thành công #" + std::to_string(random() % 10000)}});
  scene().settle(20);
  platform::RunLoop::main().advance(3.0);
  scene().settle(20);
}

// The launcher hidden and shown again, fading each way.
void fadeLauncher() {
  const auto kit = orvek::Orvek::getInstance();
  kit->hideButtonLauncherWithAnimation(true);
  scene().settle(20);
  kit->showButtonLauncherWithAnimation(true);
  scene().settle(20);
}

// A logged-in player's long play of the kit's screens at scale 1, the same seeded turns each run:
// the heap in use after the first 3,000 frames and after 30,000 (counters in MB), and their
// ratio. What the screens load and drop (pictures, texts, shadows) must not pile up.
void BM_LongPlayHeap(benchmark::State& state) {
  constexpr long kEarlyFrames = 3000;
  constexpr long kPlayFrames = 30000;
  if (!scene().logIn()) {
    state.SkipWithError("no login");
    return;
  }
  scene().closeScreens();
  scene().setScale(1);
  std::mt19937 random(20240611);
  for (auto _ : state) {
    const long start = scene().framesDrawn();
    double early = 0;
    while (scene().framesDrawn() - start < kPlayFrames) {
      switch (random() % 5) {
        case 0:
          dragLauncher(random);
          break;
        case 1:
          typeIntoLogin(random);
          break;
        case 2:
          browsePanel(random);
          break;
        case 3:
          showToast(random);
          break;
        default:
          fadeLauncher();
          break;
      }
      if (early == 0 && scene().framesDrawn() - start >= kEarlyFrames) {
        early = heapInUseMB();
      }
    }
    const double late = heapInUseMB();
    state.counters["heap_3k_MB"] = early;
    state.counters["heap_30k_MB"] = late;
    state.counters["heap_ratio"] = late / early;
  }
  scene().setScale(kScale);
  scene().settle();
}
BENCHMARK(BM_LongPlayHeap)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvek::bench::FrameRatioReporter reporter(
      "BM_CopyFrameBytes",
      {{"BM_IdleLauncher", "idle, the launcher alone", 0.5},
       {"BM_IdleLoginScreen", "idle, the login screen", 0.5},
       {"BM_IdleAndTabs/idle_panel", "idle, the main panel", 0.5},
       {"BM_LauncherDragged", "launcher dragged one point", 2},
       {"BM_LauncherDragEnded", "the dearest frame after a drag ends", 2},
       {"BM_LauncherFade", "a frame of the launcher's fade", 2},
       {"BM_LauncherGlide", "a frame of the launcher's glide to its edge", 2},
       {"BM_KeyTypedIntoLogin", "a key typed into the login screen", 2},
       {"BM_IdleAndTabs/tab_switch", "a panel tab touched", 30},
       {"BM_ToastShownAndGone/shown", "a toast shown over the login screen", 2},
       {"BM_ToastShownAndGone/gone", "the frame after the toast went", 2},
       {"BM_ShareFade", "a frame of the share button's fade (median)", 30}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
