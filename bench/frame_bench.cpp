// What a frame of the kit's window costs a game that keeps one FrameRenderer, at double density
// on a 375 x 667 point screen, next to copying the frame's bytes once (what any upload costs at
// least). The last lines give each frame as a multiple of that copy:
// - unchanged: nothing on the window changed since the last frame;
// - moved: a launcher-sized picture (50 x 50 points) moved one point;
// - redrawn: a screen of twenty labels drawn again whole (its background changed);
// - the kit's own launcher, set up through the facade over a game's window, fading out and in
//   (0.25 s each) and gliding to its edge after a drag (0.25 s), one frame of a 60 Hz game each
//   (the run loop's turn and the draw): every frame of the fades and glides, their last included.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Orvek.h"
#include "View/ATControl/ATButton.h"
#include "View/ATView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/FrameRenderer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using platform::ui::Color;
using platform::ui::Rect;

constexpr double kScale = 2;

struct Screen {
  std::shared_ptr<platform::ui::Window> window =
      std::make_shared<platform::ui::Window>(Rect(0, 0, 375, 667));
  std::shared_ptr<platform::ui::ImageView> launcher;
};

Screen screenWithLabels() {
  Screen screen;
  for (int i = 0; i < 20; ++i) {
    auto label = std::make_shared<platform::ui::Label>(Rect(20, 20 + i * 32, 335, 28));
    label->setText("Label number " + std::to_string(i + 1) + " of the account screen");
    screen.window->addSubview(label);
  }
  auto pixels = std::make_shared<platform::ui::Bitmap>(100, 100);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool ring = (x - 50) * (x - 50) + (y - 50) * (y - 50) < 2500;
      pixels->setPixel(x, y, ring ? platform::ui::Pixel{255, 140, 0, 255} : platform::ui::Pixel{});
    }
  }
  screen.launcher = std::make_shared<platform::ui::ImageView>(Rect(0, 300, 50, 50));
  screen.launcher->setImage(platform::ui::Image::withBitmap("launcher", pixels, 2));
  screen.window->addSubview(screen.launcher);
  return screen;
}

void BM_CopyFrameBytes(benchmark::State& state) {
  const std::vector<std::uint8_t> from(750u * 1334u * 4u, 7);
  std::vector<std::uint8_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFrameBytes)->Unit(benchmark::kMicrosecond);

void BM_UnchangedFrame(benchmark::State& state) {
  Screen screen = screenWithLabels();
  platform::render::FrameRenderer renderer(screen.window, kScale);
  renderer.draw();
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer.draw().changed);
  }
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

void BM_LauncherMovedOnePoint(benchmark::State& state) {
  Screen screen = screenWithLabels();
  platform::render::FrameRenderer renderer(screen.window, kScale);
  renderer.draw();
  double x = 0;
  for (auto _ : state) {
    x = x == 0 ? 1 : 0;
    screen.launcher->setFrame(Rect(x, 300, 50, 50));
    benchmark::DoNotOptimize(renderer.draw().changed);
  }
}
BENCHMARK(BM_LauncherMovedOnePoint)->Unit(benchmark::kMicrosecond);

void BM_TwentyLabelsRedrawn(benchmark::State& state) {
  Screen screen = screenWithLabels();
  platform::render::FrameRenderer renderer(screen.window, kScale);
  renderer.draw();
  bool white = false;
  for (auto _ : state) {
    white = !white;
    screen.window->setBackgroundColor(white ? Color::whiteColor() : Color::white(0.95));
    benchmark::DoNotOptimize(renderer.draw().changed);
  }
}
BENCHMARK(BM_TwentyLabelsRedrawn)->Unit(benchmark::kMicrosecond);

// The kit set up over a game's window as a game sets it up, in a scratch folder removed at the end.
class KitLauncher {
 public:
  KitLauncher() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "orvek-frame-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("could not make a scratch folder");
    }
    home_ = pattern;
    fs::create_directories(home_ / "bundle");
    platform::PropertyList::writeXML(
        platform::Dictionary{{"CFBundleIdentifier", "com.example.frame-bench"},
                             {"CFBundleVersion", "1"}},
        home_ / "bundle" / "Info.plist");
    platform::PropertyList::writeXML(
        platform::Dictionary{{"AppID", "frame-bench"},
                             {"AppSecret", "secret"},
                             {"AppStoreID", "1"},
                             {"GoogleSignIn_ClientID", "frame-bench.apps.example"},
                             {"ServerURL", "http://127.0.0.1:9"}},
        home_ / "bundle" / "OrvekConfig.plist");
    platform::Log::setSink([](std::string_view) {});
    platform::Environment::setMainBundleDirectory(home_ / "bundle");
    platform::Environment::setDataDirectory(home_ / "data");
    platform::Environment::setBundleSearchDirectories({ORVEK_RESOURCES_DIR});
    platform::Bundle::resetCache();
    platform::RunLoop::main().useManualClock();
    window->setRootViewController(std::make_shared<platform::ui::ViewController>());
    orvek::Orvek::getInstance()->setupWithWindow(window, false);
    platform::RunLoop::main().runUntilIdle();
  }
  ~KitLauncher() {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  KitLauncher(const KitLauncher&) = delete;
  KitLauncher& operator=(const KitLauncher&) = delete;

  const std::shared_ptr<orvek::ATButton>& button() const {
    return orvek::Orvek::getInstance()->atView()->atButton();
  }

  std::shared_ptr<platform::ui::Window> window =
      std::make_shared<platform::ui::Window>(Rect(0, 0, 375, 667));

 private:
  std::filesystem::path home_;
};

KitLauncher& kitLauncher() {
  static KitLauncher kit;
  return kit;
}

constexpr double kFrameSeconds = 1.0 / 60;

// One frame of a game: the loop's turn, then the draw.
void gameFrame(platform::render::FrameRenderer& renderer) {
  platform::RunLoop::main().advance(kFrameSeconds);
  benchmark::DoNotOptimize(renderer.draw().changed);
}

void BM_LauncherFadeFrame(benchmark::State& state) {
  KitLauncher& kit = kitLauncher();
  platform::render::FrameRenderer renderer(kit.window, kScale);
  renderer.draw();
  const auto facade = orvek::Orvek::getInstance();
  bool hiding = false;
  for (auto _ : state) {
    if (!platform::ui::ViewAnimation::isAnimating(*facade->atView(), "alpha")) {
      hiding = !hiding;
      hiding ? facade->hideButtonLauncherWithAnimation(true)
             : facade->showButtonLauncherWithAnimation(true);
    }
    gameFrame(renderer);
  }
  facade->showButtonLauncherWithAnimation(false);
}
BENCHMARK(BM_LauncherFadeFrame)->Unit(benchmark::kMicrosecond);

void BM_LauncherGlideFrame(benchmark::State& state) {
  KitLauncher& kit = kitLauncher();
  platform::render::FrameRenderer renderer(kit.window, kScale);
  renderer.draw();
  for (auto _ : state) {
    if (!platform::ui::ViewAnimation::isAnimating(*kit.button(), "position")) {
      // Dragged out to the middle and let go: the glide back to the edge starts. The drag's own
      // frame is not a glide frame.
      state.PauseTiming();
      const auto from = kit.button()->center();
      kit.window->sendTouch(platform::ui::TouchPhase::Began, from);
      kit.window->sendTouch(platform::ui::TouchPhase::Moved, {from.x + 60, from.y + 20});
      kit.window->sendTouch(platform::ui::TouchPhase::Moved, {from.x + 130, from.y + 40});
      kit.window->sendTouch(platform::ui::TouchPhase::Ended, {from.x + 130, from.y + 40});
      renderer.draw();
      state.ResumeTiming();
    }
    gameFrame(renderer);
  }
}
BENCHMARK(BM_LauncherGlideFrame)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double copy = times_["BM_CopyFrameBytes"];
    if (!(copy > 0)) {
      return;
    }
    const auto ratio = [&](const char* name, const char* label, double goal) {
      if (const auto found = times_.find(name); found != times_.end()) {
        std::cout << label << ": " << found->second / copy << "x the copy (goal at most " << goal
                  << "x)\n";
      }
    };
    std::cout << "copying one frame's bytes (750 x 1334 RGBA): " << copy << " us\n";
    ratio("BM_UnchangedFrame", "unchanged frame", 0.5);
    ratio("BM_LauncherMovedOnePoint", "launcher moved one point", 2);
    ratio("BM_TwentyLabelsRedrawn", "twenty labels redrawn", 30);
    ratio("BM_LauncherFadeFrame", "a frame of the launcher's fade", 2);
    ratio("BM_LauncherGlideFrame", "a frame of the launcher's glide", 2);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
