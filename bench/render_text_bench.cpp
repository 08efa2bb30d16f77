// What drawing long texts costs a frame: a text view holding a megabyte and a toast of a
// megabyte and a half on a phone-sized screen, next to the same screen with short texts. Each
// figure is the time of one picture at double density, in microseconds; one frame at 60 Hz is
// 16 667 us. The first picture lays the texts out; later ones reuse those layouts while the texts
// and frames stay the same, which is what the steady figures show.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/packs/ToastView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace {

using platform::ui::Rect;

std::string textOf(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) {
    text += "Tiếng Việt có dấu, dòng chữ dài. ";
  }
  return text;
}

std::shared_ptr<platform::ui::View> screenWith(std::size_t textBytes, std::size_t toastBytes) {
  auto screen = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  screen->setBackgroundColor(platform::ui::Color::whiteColor());
  auto textView = std::make_shared<platform::ui::TextView>(Rect(20, 40, 335, 300));
  textView->setText(textOf(textBytes));
  screen->addSubview(textView);
  auto toast = std::make_shared<platform::ui::ToastView>(textOf(toastBytes));
  toast->placeIn(screen->bounds());
  screen->addSubview(toast);
  return screen;
}

void drawScreen(benchmark::State& state, std::size_t textBytes, std::size_t toastBytes) {
  const auto screen = screenWith(textBytes, toastBytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::render::Renderer::render(*screen, 2));
  }
}

void BM_ShortTexts(benchmark::State& state) {
  drawScreen(state, 200, 40);
}
BENCHMARK(BM_ShortTexts)->Unit(benchmark::kMicrosecond);

void BM_MegabyteTextViewAndToast(benchmark::State& state) {
  drawScreen(state, std::size_t{1} << 20, std::size_t{3} << 19);
}
BENCHMARK(BM_MegabyteTextViewAndToast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
