/*
 * Builds a random view tree from a seed, edits it a few times per frame, and checks that the frame
 * renderer's kept picture matches a whole picture rendered afresh after each frame. Every random
 * choice goes through below, so a seed replays the same tree and edits only while the calls that
 * draw numbers keep their order; adding, removing or reordering a draw changes what each seed
 * makes. makeView and restyle, with the reshadow, resublayer and retext helpers, build and restyle
 * views. edit and fade change the tree between frames. check drives the frames and reports the
 * first difference together with the edits that led to it.
 */
#include "RandomRepaint.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

#include "platform/render/FrameRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/VisualEffectView.h"

namespace platform::render {
namespace {

using platform::ui::Color;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;

// Small enough that a frame and a whole picture at scale 2 stay cheap under the sanitizers, large
// enough for views to overlap, clip one another and reach past the edges.
const Rect kWindowFrame(0, 0, 120, 90);
// Three edits, plus one fade when fading is on, come between each pair of compared frames; a
// failure report lists exactly those.
constexpr int kEditsPerFrame = 3;
constexpr int kFirstViews = 10;

const std::array<const char*, 4> kTexts{"Hi", "Pay now", "Sign in to play", "Wg"};

// A small picture with hard edges, so that every way of scaling it shows.
std::shared_ptr<platform::ui::Image> checker() {
  // Made once on the first call and shared by every tree, so each ImageView draws the same bitmap.
  static const auto image = [] {
    auto pixels = std::make_shared<platform::ui::Bitmap>(6, 4);
    for (int y = 0; y < pixels->height(); ++y) {
      for (int x = 0; x < pixels->width(); ++x) {
        pixels->setPixel(x, y,
                         (x + y) % 2 ? platform::ui::Pixel{250, 40, 0, 255}
                                     : platform::ui::Pixel{0, 90, 200, 160});
      }
    }
    return platform::ui::Image::withBitmap("checker", pixels, 1);
  }();
  return image;
}

}  // namespace

RandomRepaint::RandomRepaint(std::uint32_t seed, RandomVariety variety)
    : variety_(variety),
      random_(seed),
      window_(std::make_shared<platform::ui::Window>(kWindowFrame)) {
  window_->setBackgroundColor(Color::white(0.9));
}

// count must be nonzero; every caller here passes an array size, a count plus one, or a list that
// is checked or known to be non-empty.
std::uint32_t RandomRepaint::below(std::uint32_t count) {
  // Not a distribution of the standard library: those differ between libraries, and a seed must
  // make the same tree everywhere.
  return static_cast<std::uint32_t>(random_() % count);
}

// Picks one of the whole steps from low to high inclusive: between(-3, 3, 0.5) has 12 steps and
// returns -3 + 0.5 * below(13), so -3, -2.5, and so on up to 3. The truncating cast drops a final
// partial step when the range is not a multiple of step.
double RandomRepaint::between(double low, double high, double step) {
  const auto steps = static_cast<std::uint32_t>((high - low) / step);
  return low + step * below(steps + 1);
}

Color RandomRepaint::color() {
  static constexpr std::array<Color, 6> kColors{Color{1, 0, 0, 1},   Color{0, 0.6, 0, 1},
                                                Color{0, 0, 1, 1},   Color{0.1, 0.1, 0.1, 1},
                                                Color{1, 0.8, 0, 1}, Color{0.5, 0, 0.7, 1}};
  Color picked = kColors[below(kColors.size())];
  // Sometimes made translucent, with an alpha from 0.3 to 0.8 in tenths.
  if (chance(30)) {
    picked.alpha = between(0.3, 0.8, 0.1);
  }
  return picked;
}

Rect RandomRepaint::frameFor(const View* view) {
  // Some fractional, some reaching past the window's edges.
  const Rect placed(between(-10, 110, 0.5), between(-10, 80, 0.5), between(2, 70, 0.5),
                    between(2, 60, 0.5));
  if (!dynamic_cast<const platform::ui::ImageView*>(view)) {
    return placed;
  }
  // A picture stretched by a factor binary fractions cannot hold is resampled a level or two
  // apart when drawn in part and whole (the drawing library places the samples relative to the
  // area drawn); stretched by powers of two, at whole scales, it is drawn exactly.
  const auto size = checker()->size();
  // below(4) gives a factor of 1, 2, 4 or 8 for each side independently, so the 6 x 4 checker ends
  // up anywhere from 6 x 4 to 48 x 32 at the random origin.
  return Rect(placed.origin, {size.width * (1u << below(4)), size.height * (1u << below(4))});
}

std::shared_ptr<View> RandomRepaint::makeView() {
  std::shared_ptr<View> view;
  // With pictures, below(8) gives 0 for a blur view, 1 for a label, 2 for an image view and 3 to 7
  // for a plain view; without pictures, 3 + below(5) always lands in 3 to 7, so only plain views
  // are made.
  switch (variety_.pictures ? below(8) : 3 + below(5)) {
    case 0: {
      static constexpr std::array<platform::ui::BlurEffectStyle, 3> kStyles{
          platform::ui::BlurEffectStyle::ExtraLight, platform::ui::BlurEffectStyle::Light,
          platform::ui::BlurEffectStyle::Dark};
      view = std::make_shared<platform::ui::VisualEffectView>(kStyles[below(kStyles.size())]);
      break;
    }
    case 1:
      view = std::make_shared<platform::ui::Label>();
      break;
    case 2: {
      auto image = std::make_shared<platform::ui::ImageView>();
      image->setImage(checker());
      view = image;
      break;
    }
    default:
      view = std::make_shared<View>();
      break;
  }
  // The frame is set before restyle because resublayer places sublayers relative to the bounds
  // size this produces.
  view->setFrame(frameFor(view.get()));
  restyle(*view);
  return view;
}

void RandomRepaint::restyle(View& view) {
  view.setBackgroundColor(chance(75) ? std::optional<Color>(color()) : std::nullopt);
  auto& layer = view.layer();
  layer.cornerRadius = chance(50) ? between(0, 40, 0.5) : 0;
  layer.borderWidth = chance(30) ? between(0.5, 6, 0.5) : 0;
  // The border colour is drawn even when the width is zero, so later draws do not shift with
  // whether a border shows.
  layer.borderColor = color();
  view.setClipsToBounds(chance(25));
  layer.masksToBounds = chance(10);
  view.setAlpha(chance(20) ? between(0, 0.9, 0.1) : 1);
  view.setHidden(chance(5));
  // Keeps the size the frame gave and sometimes offsets the bounds origin by whole points from -8
  // to 8.
  view.setBounds(
      Rect(chance(15) ? Point{between(-8, 8, 1), between(-8, 8, 1)} : Point{}, view.bounds().size));
  reshadow(view);
  resublayer(view);
  retext(view);
}

void RandomRepaint::reshadow(View& view) {
  auto& layer = view.layer();
  layer.shadowOpacity = chance(30) ? between(0.2, 1, 0.1) : 0;
  // Radius and offset are drawn every time, even at zero opacity, so the sequence of draws does
  // not depend on whether a shadow shows.
  layer.shadowRadius = between(0, 12, 1);
  layer.shadowOffset = {between(-4, 4, 1), between(-2, 6, 1)};
  layer.shadowColor = Color::black();
}

void RandomRepaint::resublayer(View& view) {
  auto& layer = view.layer();
  // Old sublayers are dropped first, so each call replaces the set rather than adding to it.
  layer.sublayers.clear();
  // Either no sublayer or one to three.
  const auto count = chance(70) ? 0 : below(3) + 1;
  for (std::uint32_t i = 0; i < count; ++i) {
    platform::ui::Layer::Sublayer sublayer;
    // Often beyond the view's bounds: an underline below it, a badge past its corner.
    const auto size = view.bounds().size;
    sublayer.frame = Rect(between(-8, size.width + 4, 0.5), between(-8, size.height + 4, 0.5),
                          between(1, 30, 0.5), between(1, 20, 0.5));
    if (chance(60)) {
      sublayer.backgroundColor = color();
    } else {
      sublayer.gradientColors = {color(), color()};
    }
    layer.sublayers.push_back(std::move(sublayer));
  }
}

void RandomRepaint::retext(View& view) {
  if (auto* label = dynamic_cast<platform::ui::Label*>(&view)) {
    label->setText(kTexts[below(kTexts.size())]);
    label->setTextColor(color());
    // Zero, one or two lines.
    label->setNumberOfLines(static_cast<int>(below(3)));
  } else if (auto* image = dynamic_cast<platform::ui::ImageView*>(&view)) {
    // below(5) picks among the first five ContentMode values by their order in the enum.
    image->setContentMode(static_cast<platform::ui::ContentMode>(below(5)));
  } else if (auto* blur = dynamic_cast<platform::ui::VisualEffectView*>(&view)) {
    static constexpr std::array<platform::ui::BlurEffectStyle, 3> kStyles{
        platform::ui::BlurEffectStyle::ExtraLight, platform::ui::BlurEffectStyle::Light,
        platform::ui::BlurEffectStyle::Dark};
    blur->setEffect(kStyles[below(kStyles.size())]);
  }
}

void RandomRepaint::grow(int count) {
  for (int i = 0; i < count; ++i) {
    // nullptr excludes no view, so the window or any view in it can take the new one.
    const auto home = anyHomeFor(nullptr);
    home->addSubview(makeView());
  }
}

// Collects every view under the window, but not the window itself, using a stack: each popped
// view's subviews are pushed, so the walk is depth-first starting from the last subview.
std::vector<std::shared_ptr<View>> RandomRepaint::views() const {
  std::vector<std::shared_ptr<View>> found;
  std::vector<std::shared_ptr<View>> pending(window_->subviews().begin(),
                                             window_->subviews().end());
  while (!pending.empty()) {
    auto view = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), view->subviews().begin(), view->subviews().end());
    found.push_back(std::move(view));
  }
  return found;
}

std::shared_ptr<View> RandomRepaint::anyView() {
  const auto all = views();
  return all.empty() ? nullptr : all[below(all.size())];
}

std::shared_ptr<View> RandomRepaint::anyHomeFor(const View* view) {
  std::vector<std::shared_ptr<View>> homes{window_};
  for (const auto& candidate : views()) {
    // A view may not move into itself or one of its descendants, which would make a cycle; the
    // window is always a home, so the list is never empty.
    if (!view || (candidate.get() != view && !candidate->isDescendantOf(*view))) {
      homes.push_back(candidate);
    }
  }
  return homes[below(homes.size())];
}

std::string RandomRepaint::edit() {
  const auto view = anyView();
  // An empty tree, or sometimes any tree, grows by one view instead of being edited.
  if (!view || chance(8)) {
    grow(1);
    return "a view added";
  }
  std::ostringstream told;
  // The position is recorded before the edit, so the report names the view as it was.
  told << view->className() << " at " << view->frame().minX() << "," << view->frame().minY()
       << ": ";
  // With reorders, 13 and 14 become possible; values that have no case, 12 among them, fall to
  // default and change the content.
  switch (below(variety_.reorders ? 15 : 13)) {
    case 0:
      view->setFrame(frameFor(view.get()));
      told << "moved to " << view->frame().minX() << "," << view->frame().minY() << " "
           << view->frame().width() << "x" << view->frame().height();
      break;
    case 1: {
      // A small step, as a drag moves a view.
      const Rect was = view->frame();
      view->setFrame(Rect(was.minX() + between(-3, 3, 0.5), was.minY() + between(-3, 3, 0.5),
                          was.width(), was.height()));
      told << "nudged";
      break;
    }
    case 2:
      view->setBackgroundColor(chance(85) ? std::optional<Color>(color()) : std::nullopt);
      told << "recoloured";
      break;
    case 3:
      view->layer().cornerRadius = between(0, 40, 0.5);
      view->layer().borderWidth = chance(50) ? between(0.5, 6, 0.5) : 0;
      told << "corners " << view->layer().cornerRadius << ", border " << view->layer().borderWidth;
      break;
    case 4:
      view->setAlpha(between(0, 1, 0.1));
      told << "alpha " << view->alpha();
      break;
    case 5:
      view->setHidden(!view->isHidden());
      told << (view->isHidden() ? "hidden" : "shown");
      break;
    case 6:
      reshadow(*view);
      told << "shadow " << view->layer().shadowOpacity;
      break;
    case 7:
      resublayer(*view);
      told << view->layer().sublayers.size() << " sublayers";
      break;
    case 8:
      view->setClipsToBounds(!view->clipsToBounds());
      told << (view->clipsToBounds() ? "clips" : "clips no more");
      break;
    case 9:
      // Nothing else holds it: it is released as the edit ends.
      view->removeFromSuperview();
      told << "removed";
      break;
    case 10:
      anyHomeFor(view.get())->addSubview(view);
      told << "moved to another superview";
      break;
    case 11:
      view->setBounds(Rect(Point{between(-8, 8, 1), between(-8, 8, 1)}, view->bounds().size));
      told << "scrolled";
      break;
    case 13:
      // The view came from views(), so it has a superview at this point.
      view->superview()->bringSubviewToFront(view);
      told << "brought to the front";
      break;
    case 14: {
      // Into its own superview or another, anywhere among the subviews there.
      const auto home = chance(50) ? view->superview() : anyHomeFor(view.get());
      // The index runs from 0 to the subview count inclusive, so the end is one of the possible
      // places.
      const auto index = below(static_cast<std::uint32_t>(home->subviews().size()) + 1);
      home->insertSubview(view, index);
      told << "put at " << index << " in a superview with " << home->subviews().size()
           << " subviews";
      break;
    }
    default:
      retext(*view);
      told << "content changed";
      break;
  }
  return told.str();
}

std::string RandomRepaint::fade() {
  // The same view keeps fading across calls while it is alive and in a window; sometimes another
  // view is picked anyway.
  auto view = fading_.lock();
  if (!view || !view->window() || chance(10)) {
    view = anyView();
    fading_ = view;
  }
  if (!view) {
    return "nothing to fade";
  }
  // Steps down by 0.1 and wraps around: 0.2 becomes about 0.1, and at 0.15 or below the next call
  // restores 1.0.
  const double alpha = view->alpha() > 0.15 ? view->alpha() - 0.1 : 1.0;
  view->setAlpha(alpha);
  std::ostringstream told;
  told << view->className() << " at " << view->frame().minX() << "," << view->frame().minY()
       << ": faded to " << alpha;
  return told.str();
}

RandomRepaint::Difference RandomRepaint::compare(const platform::ui::Bitmap& kept,
                                                 const platform::ui::Bitmap& whole, int tolerance) {
  Difference found;
  // Pictures of different sizes count as wholly different: the larger pixel area is reported, and
  // no first pixel is set.
  if (kept.width() != whole.width() || kept.height() != whole.height()) {
    found.pixels = std::max(kept.width() * kept.height(), whole.width() * whole.height());
    return found;
  }
  for (int y = 0; y < whole.height(); ++y) {
    for (int x = 0; x < whole.width(); ++x) {
      const auto a = kept.pixelAt(x, y);
      const auto b = whole.pixelAt(x, y);
      // A pixel's difference is its largest channel difference; only pixels beyond tolerance
      // count, and the first one in row order supplies x and y.
      const int levels = std::max({std::abs(a.red - b.red), std::abs(a.green - b.green),
                                   std::abs(a.blue - b.blue), std::abs(a.alpha - b.alpha)});
      if (levels > tolerance) {
        if (found.pixels++ == 0) {
          found.x = x;
          found.y = y;
        }
        found.levels = std::max(found.levels, levels);
      }
    }
  }
  return found;
}

std::optional<std::string> RandomRepaint::check(std::uint32_t seed, double scale, int frames,
                                                int tolerance, RandomVariety variety) {
  RandomRepaint tree(seed, variety);
  tree.grow(kFirstViews);
  FrameRenderer renderer(tree.window(), scale);
  // Drawn once before any edit, so each later comparison covers the changes of a single frame.
  renderer.draw();
  for (int frame = 1; frame <= frames; ++frame) {
    std::vector<std::string> edits;
    for (int i = 0; i < kEditsPerFrame; ++i) {
      edits.push_back(tree.edit());
    }
    if (variety.fading) {
      edits.push_back(tree.fade());
    }
    const auto& kept = renderer.draw().bitmap;
    // The reference is rendered afresh from the same tree at the same scale, after the kept draw.
    const Difference difference = compare(kept, Renderer::render(*tree.window(), scale), tolerance);
    if (difference.pixels > 0) {
      std::ostringstream told;
      told << "seed " << seed << " at scale " << scale << ", frame " << frame << ": "
           << difference.pixels << " pixels differ, the first at " << difference.x << ","
           << difference.y << ", by up to " << difference.levels << " levels, after:";
      for (const auto& edit : edits) {
        told << "\n  " << edit;
      }
      // Stops at the first differing frame; the message names the seed, scale and frame so the run
      // can be replayed.
      return told.str();
    }
  }
  return std::nullopt;
}

}  // namespace platform::render
