// Draws the kit's own images of the resource bundle (resources/com.kestova.orvek) at double
// density, under the names and pixel sizes the storyboard and the screens ask for:
//
//   orvek-bundle-images <folder>
//
// Run it again after changing a picture here and commit the PNG files it writes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/CairoHandles.h"
#include "tools/artwork/Artwork.h"

namespace {

using orvek::artwork::Artwork;
using orvek::artwork::Paint;

constexpr double kScale = 2;

struct Picture {
  std::string name;
  double width;
  double height;
  std::function<void(cairo_t*)> draw;
};

// The launcher: a round navy button ringed in gold, with the player's mark and a coin, for the
// account and the payments it opens.
void launcher(cairo_t* c) {
  const double cx = 22;
  const double cy = 20.25;
  cairo_arc(c, cx, cy, 19, 0, 2 * std::numbers::pi);
  Artwork::kNavy.use(c);
  cairo_fill_preserve(c);
  Artwork::kGold.use(c);
  cairo_set_line_width(c, 2.5);
  cairo_stroke(c);
  Artwork::player(c, cx - 13, cy - 13, 24, Artwork::kWhite);
  Artwork::coin(c, cx + 8, cy + 8, 6.5);
}

// The launcher's bar, stretched between caps of 22 and 21 points: a dark rounded band.
void menuBar(cairo_t* c) {
  Artwork::roundedRect(c, 1, 1, 41, 46, 20);
  Paint{Artwork::kNavy.red, Artwork::kNavy.green, Artwork::kNavy.blue, 0.92}.use(c);
  cairo_fill_preserve(c);
  Artwork::kGold.use(c);
  cairo_set_line_width(c, 1.5);
  cairo_stroke(c);
}

// A menu entry of 32 x 33 points: a mark in white, or in gold while it is chosen.
std::function<void(cairo_t*)> menuEntry(void (*mark)(cairo_t*, double, double, double,
                                                     const Paint&),
                                        const Paint& paint) {
  return [mark, paint](cairo_t* c) { mark(c, 4, 4.5, 24, paint); };
}

void chargeMark(cairo_t* c, double x, double y, double side, const Paint& paint) {
  // A coin with a plus beside it: buying more.
  Artwork::coin(c, x + side * 0.42, y + side * 0.55, side * 0.38);
  paint.use(c);
  cairo_set_line_width(c, side * 0.1);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(c, x + side * 0.86, y + side * 0.06);
  cairo_line_to(c, x + side * 0.86, y + side * 0.34);
  cairo_move_to(c, x + side * 0.72, y + side * 0.2);
  cairo_line_to(c, x + side, y + side * 0.2);
  cairo_stroke(c);
}

// A login or payment screen's backdrop: navy deepening downwards, with soft rings of light.
std::function<void(cairo_t*)> backdrop(double width, double height) {
  return [width, height](cairo_t* c) {
    const platform::render::PatternPtr fade(cairo_pattern_create_linear(0, 0, width * 0.3, height));
    cairo_pattern_add_color_stop_rgb(fade.get(), 0, 0.2, 0.24, 0.38);
    cairo_pattern_add_color_stop_rgb(fade.get(), 1, 0.08, 0.09, 0.14);
    cairo_rectangle(c, 0, 0, width, height);
    cairo_set_source(c, fade.get());
    cairo_fill(c);
    const double unit = std::min(width, height);
    const struct {
      double x, y, radius, alpha;
    } rings[] = {{0.15, 0.12, 0.35, 0.06}, {0.9, 0.35, 0.5, 0.05}, {0.3, 0.9, 0.45, 0.05}};
    for (const auto& ring : rings) {
      cairo_arc(c, width * ring.x, height * ring.y, unit * ring.radius, 0, 2 * std::numbers::pi);
      cairo_set_source_rgba(c, 1, 0.85, 0.5, ring.alpha);
      cairo_set_line_width(c, unit * 0.06);
      cairo_stroke(c);
    }
    // A few coins glinting in the corners, far from where the forms sit.
    Paint{1, 1, 1, 0.08}.use(c);
    for (int i = 0; i < 24; ++i) {
      const double px = std::fmod(i * 97.0, width);
      const double py = std::fmod(i * 61.0 + i * i * 13.0, height);
      cairo_arc(c, px, py, 1.2 + (i % 3), 0, 2 * std::numbers::pi);
      cairo_fill(c);
    }
  };
}

// One of the forgotten-password form's two choices, 125 x 30 points, its title drawn over it by
// the button: the phone or mail mark at its left, framed in gold while it is the chosen one.
std::function<void(cairo_t*)> choice(void (*mark)(cairo_t*, double, double, double, const Paint&),
                                     bool active) {
  return [mark, active](cairo_t* c) {
    Artwork::roundedRect(c, 0.75, 0.75, 123.5, 28.5, 6);
    (active ? Paint::hex("FFF3D6") : Paint::hex("F2F2F2")).use(c);
    cairo_fill_preserve(c);
    (active ? Artwork::kGold : Paint::hex("CCCCCC")).use(c);
    cairo_set_line_width(c, active ? 1.5 : 1);
    cairo_stroke(c);
    mark(c, 3, 7, 16, active ? Artwork::kBrown : Artwork::kGrey);
  };
}

// A 20-point contact mark in the colour that says its state.
std::function<void(cairo_t*)> contact(void (*mark)(cairo_t*, double, double, double, const Paint&),
                                      const Paint& paint) {
  return [mark, paint](cairo_t* c) { mark(c, 0, 0, 20, paint); };
}

// The terms box of the registration form: ticked on green, or empty.
void checked(cairo_t* c) {
  Artwork::roundedRect(c, 1, 1, 18, 18, 4);
  Paint::hex("2E9E4F").use(c);
  cairo_fill(c);
  Artwork::tick(c, 1, 1, 18, Artwork::kWhite);
}

void unchecked(cairo_t* c) {
  Artwork::roundedRect(c, 1.5, 1.5, 17, 17, 4);
  Artwork::kWhite.use(c);
  cairo_fill_preserve(c);
  Paint::hex("9E9E9E").use(c);
  cairo_set_line_width(c, 1.5);
  cairo_stroke(c);
}

std::vector<Picture> pictures() {
  return {
      {"ATButton", 44, 40.5, launcher},
      {"ATMenuBG", 43, 48, menuBar},
      {"ATMenuUserInfoNormal", 32, 33, menuEntry(Artwork::player, Artwork::kWhite)},
      {"ATMenuUserInfoSelected", 32, 33, menuEntry(Artwork::player, Artwork::kGold)},
      {"chargeButton", 32, 33, menuEntry(chargeMark, Artwork::kWhite)},
      {"chargedButton", 32, 33, menuEntry(chargeMark, Artwork::kGold)},
      {"backgroundLogin", 375, 667, backdrop(375, 667)},
      {"backgroundLoginVertical", 667, 375, backdrop(667, 375)},
      {"button_phone_active", 125, 30, choice(Artwork::phone, true)},
      {"button_phone_inactive", 125, 30, choice(Artwork::phone, false)},
      {"button_mail_active", 125, 30, choice(Artwork::envelope, true)},
      {"button_mail_inactive", 125, 30, choice(Artwork::envelope, false)},
      // Red: none given; brown: given, not yet confirmed; white: confirmed.
      {"icon_phone_red", 20, 20, contact(Artwork::phone, Artwork::kRed)},
      {"icon_phone_brown", 20, 20, contact(Artwork::phone, Paint::hex("C08A5B"))},
      {"icon_phone_white", 20, 20, contact(Artwork::phone, Artwork::kWhite)},
      {"icon_mail_red", 20, 20, contact(Artwork::envelope, Artwork::kRed)},
      {"icon_mail_brown", 20, 20, contact(Artwork::envelope, Paint::hex("C08A5B"))},
      {"icon_mail_white", 20, 20, contact(Artwork::envelope, Artwork::kWhite)},
      {"icon_warning", 20, 20, [](cairo_t* c) { Artwork::warning(c, 0, 0, 20); }},
      {"nutcheckxanh", 20, 20, checked},
      {"nutkhongcheck", 20, 20, unchecked},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  for (const Picture& picture : pictures()) {
    const std::string bytes = Artwork::png(picture.width, picture.height, kScale, picture.draw);
    const auto path = folder / (picture.name + "@2x.png");
    std::ofstream out(path, std::ios::binary);
    if (bytes.empty() || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
      std::fprintf(stderr, "could not write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
