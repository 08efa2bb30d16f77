// What drawing long texts costs a frame: a text view holding a megabyte and a toast of a
// megabyte and a half on a phone-sized screen, next to the same screen with short texts. Each
// figure is the time of one picture at double density, in microseconds; one frame at 60 Hz is
// 16 667 us. The first picture lays the texts out; later ones reuse those layouts while the texts
// and frames stay the same, which is what the steady figures show.
//
// The hostile texts (bytes that are not UTF-8, a word with no place to break) are drawn as first
// frames: each picture shows a text it has not laid out before. The pictures figure is one frame
// of twenty thousand distinct small images, each drawn for the first time.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/packs/ToastView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"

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

// Each picture first: a number in front makes every text one the layout cache has not seen.
template <typename Show>
void drawFirstFrames(benchmark::State& state, const std::string& body, Show show) {
  auto screen = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  screen->setBackgroundColor(platform::ui::Color::whiteColor());
  std::size_t frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& view : screen->subviews()) {
      view->removeFromSuperview();
    }
    const std::string text = std::to_string(frame++) + " " + body;
    state.ResumeTiming();
    show(*screen, text);
    benchmark::DoNotOptimize(platform::render::Renderer::render(*screen, 2));
  }
}

void inTextView(platform::ui::View& screen, const std::string& text) {
  auto textView = std::make_shared<platform::ui::TextView>(Rect(20, 40, 335, 600));
  textView->setText(text);
  screen.addSubview(textView);
}

void inWebPage(platform::ui::View& screen, const std::string& html) {
  auto page = std::make_shared<platform::ui::WebView>(Rect(0, 0, 375, 667));
  page->loadHTMLString(html);
  screen.addSubview(page);
}

void BM_ContinuationBytesInATextView(benchmark::State& state) {
  drawFirstFrames(state, std::string(std::size_t{128} << 10, '\x80'), inTextView);
}
BENCHMARK(BM_ContinuationBytesInATextView)->Unit(benchmark::kMillisecond);

void BM_ContinuationBytesInAWebPage(benchmark::State& state) {
  drawFirstFrames(state, std::string(std::size_t{64} << 10, '\x80'), inWebPage);
}
BENCHMARK(BM_ContinuationBytesInAWebPage)->Unit(benchmark::kMillisecond);

void BM_UnbrokenMegabyteWordInATextView(benchmark::State& state) {
  drawFirstFrames(state, std::string(std::size_t{1} << 20, 'a'), inTextView);
}
BENCHMARK(BM_UnbrokenMegabyteWordInATextView)->Unit(benchmark::kMillisecond);

void BM_UnbrokenMegabyteWordInAWebPage(benchmark::State& state) {
  drawFirstFrames(state, std::string(std::size_t{1} << 20, 'a'), inWebPage);
}
BENCHMARK(BM_UnbrokenMegabyteWordInAWebPage)->Unit(benchmark::kMillisecond);

// Twenty thousand 2 x 2 pictures, each a bitmap of its own, in one frame.
void BM_TwentyThousandDistinctPictures(benchmark::State& state) {
  constexpr int kPictures = 20000;
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = std::make_shared<platform::ui::View>(Rect(0, 0, 400, 200));
    for (int i = 0; i < kPictures; ++i) {
      platform::ui::Bitmap pixels(2, 2);
      pixels.setPixel(0, 0, {static_cast<std::uint8_t>(i), 0, 0, 255});
      auto image = platform::ui::Image::withBitmap(
          "picture", std::make_shared<const platform::ui::Bitmap>(std::move(pixels)));
      auto view = std::make_shared<platform::ui::ImageView>(image);
      view->setFrame(Rect((i % 200) * 2, (i / 200 % 100) * 2, 2, 2));
      screen->addSubview(view);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(platform::render::Renderer::render(*screen, 1));
  }
}
BENCHMARK(BM_TwentyThousandDistinctPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
