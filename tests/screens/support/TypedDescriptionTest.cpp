/*
 * Types a line into the description box of a game form, renders the whole window to a bitmap and
 * checks that the typed text contrasts with the form behind it. The test runs two cases: the form
 * inside the panel's support tab and the form at the top of the support screen. readBox reduces
 * the drawn box to a Reading, which is a ground lightness and an ink lightness. The test asserts
 * both how far apart the two values lie and which one is darker. Each case closes what it opened
 * before the next case starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "View/Screen/CellAssistanceHorizotal.h"
#include "View/Screen/GameErrorCollectionViewCell.h"
#include "platform/packs/PlaceholderTextView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TableView.h"
#include "screens/support/SupportFixture.h"

namespace orvek::testing {
namespace {

using platform::ui::Bitmap;
using platform::ui::Pixel;

// Rendering and pixel reads are at twice the view's point size, so every view coordinate is
// multiplied by this before it indexes the bitmap.
constexpr double kScale = 2;

// Weighted sum of the channels, so 8-bit channels give 0 for black and 255 for white.
double lightness(const Pixel& pixel) {
  return 0.299 * pixel.red + 0.587 * pixel.green + 0.114 * pixel.blue;
}

// What the player reads inside the description box: the colour most of it is drawn in (its
// ground), and the pixel drawn farthest from that ground in lightness (the typed text's ink).
struct Reading {
  double ground = 0;
  double ink = 0;
};

// Works in two passes over the same pixels: the first finds the most frequent exact colour, and
// the second finds the pixel whose lightness lies farthest from it.
Reading readBox(const Bitmap& picture, const platform::ui::View& box) {
  // Inside the box's border and corners.
  const platform::ui::Rect frame = box.convertRectTo(box.bounds(), nullptr);
  // A 6-point inset on each side, scaled to pixels: a frame starting at x 20 gives left (20 + 6) *
  // 2 = 52.
  const int left = static_cast<int>((frame.minX() + 6) * kScale);
  const int top = static_cast<int>((frame.minY() + 6) * kScale);
  const int right = static_cast<int>((frame.maxX() - 6) * kScale);
  const int bottom = static_cast<int>((frame.maxY() - 6) * kScale);
  // Keyed by exact red, green and blue, ignoring alpha, so a colour that differs in one channel by
  // one counts separately.
  std::map<std::tuple<int, int, int>, int> counts;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const Pixel pixel = picture.pixelAt(x, y);
      ++counts[{pixel.red, pixel.green, pixel.blue}];
    }
  }
  std::tuple<int, int, int> most{};
  int mostCount = 0;
  for (const auto& [colour, count] : counts) {
    // Strict comparison keeps the first colour in map order on a tie; an empty region leaves
    // `most` at its default, so ground and ink both read 0 and the contrast assertion fails.
    if (count > mostCount) {
      most = colour;
      mostCount = count;
    }
  }
  const auto [red, green, blue] = most;
  Reading reading;
  reading.ground = lightness(Pixel{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                   static_cast<std::uint8_t>(blue), 255});
  // Starting ink at ground means a box of one colour reads a difference of 0.
  reading.ink = reading.ground;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const double value = lightness(picture.pixelAt(x, y));
      // The farthest pixel may be lighter or darker than the ground; on a tie the first one in row
      // order stays.
      if (std::abs(value - reading.ground) > std::abs(reading.ink - reading.ground)) {
        reading.ink = value;
      }
    }
  }
  return reading;
}

using TypedDescriptionTest = SupportFixture;

// The description box of the game forms, with text typed into it, read from the drawn picture:
// on the panel's light form the text is dark, on the support screen's dark backdrop it is light.
TEST_F(TypedDescriptionTest, TypedTextStandsOutOfTheFormItIsTypedOn) {
  struct Case {
    const char* name;
    bool panel;
    bool darkInk;
  };
  // The panel case expects dark ink and the support screen case expects light ink.
  const Case cases[] = {{"the panel's support tab", true, true},
                        {"the support screen", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<platform::ui::PlaceholderTextView> description;
    std::shared_ptr<MainViewController> panel;
    if (c.panel) {
      panel = open();
      ASSERT_TRUE(panel);
      // Opens the support tab by selecting its item in the panel's tag collection.
      const auto picked = driver_->select(panel->tagCollectionView(),
                                          platform::ui::IndexPath::forItem(kSupportTab, 0));
      ASSERT_TRUE(picked) << picked;
      const auto form = content<GameErrorCollectionViewCell>(panel);
      ASSERT_TRUE(form) << driver_->dump();
      description = form->tvGameError();
    } else {
      const auto screen = openSupport();
      ASSERT_TRUE(screen);
      const auto form = driver_->cellAt<CellAssistanceHorizotal>(
          screen->tableView(), platform::ui::IndexPath::forRow(0, 0));
      ASSERT_TRUE(form) << driver_->dump();
      description = form->tvGameError();
    }
    ASSERT_TRUE(description);
    const auto typed = driver_->type(description, "Mất 500 xu sau khi nạp thẻ MMMMMMMM");
    ASSERT_TRUE(typed) << typed;
    settle();

    const Reading reading =
        readBox(platform::render::Renderer::render(*window_, kScale), *description);
    // A gap of more than 100 on the 0 to 255 lightness scale counts as readable.
    EXPECT_GT(std::abs(reading.ink - reading.ground), 100)
        << "ground " << reading.ground << ", ink " << reading.ink;
    // darkInk true requires the ink to be darker than the ground.
    EXPECT_EQ(reading.ink < reading.ground, c.darkInk)
        << "ground " << reading.ground << ", ink " << reading.ink;

    // `panel` is set only in the panel case; the support screen is closed through its close
    // button, found by name.
    if (panel) {
      close(panel);
    } else {
      tap(driver_->find("buttonCloseClicked"));
      settle();
    }
  }
}

}  // namespace
}  // namespace orvek::testing
