// What a frame of the kit's window costs a game that keeps one FrameRenderer, at double density
// on a 375 x 667 point screen, next to copying the frame's bytes once (what any upload costs at
// least). The last lines give each frame as a multiple of that copy:
// - unchanged: nothing on the window changed since the last frame;
// - moved: a launcher-sized picture (50 x 50 points) moved one point;
// - redrawn: a screen of twenty labels drawn again whole (its background changed).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/FrameRatios.h"
#include "platform/render/FrameRenderer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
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
  orvek::bench::copyFrameBytes(state);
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvek::bench::FrameRatioReporter reporter(
      "BM_CopyFrameBytes", {{"BM_UnchangedFrame", "unchanged frame", 0.5},
                            {"BM_LauncherMovedOnePoint", "launcher moved one point", 2},
                            {"BM_TwentyLabelsRedrawn", "twenty labels redrawn", 30}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
