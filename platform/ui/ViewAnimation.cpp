#include "platform/ui/ViewAnimation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace platform::ui {
namespace {

// What a view shows of the animated properties.
struct Shown {
  double alpha = 1;
  Point position;
  Size size;
};

struct Running {
  struct Target {
    std::weak_ptr<View> view;
    const View* address = nullptr;
    std::string property;
    // What the view showed when the block first changed the property.
    Shown from;
    // How far that lies from the model value the block left, which the presentation runs down
    // to nothing: a later change of the model carries the presentation with it.
    Shown offset{0, {}, {}};
  };

  std::uint64_t id = 0;
  ViewAnimation::Info info;
  ViewAnimation::Completion completion;
  std::vector<Target> targets;
  RunLoop::TimerId timer = 0;
};

// A presentation-only move of a view: in place (rising into it) or away from a superview it
// has left.
struct Slide {
  std::weak_ptr<View> view;
  const View* address = nullptr;
  Size from;
  Size to;
  double start = 0;
  double duration = 0;
  // Only for a view sliding away: held while it shows, the superview it shows over, and where it
  // showed when it left.
  std::shared_ptr<View> departing;
  std::weak_ptr<View> over;
  const View* overAddress = nullptr;
  Rect frame;
};

struct Ticker {
  std::weak_ptr<View> view;
  const View* address = nullptr;
  double step = 0;
  double lastStep = 0;
};

void endOfTurn();

struct State {
  State() { RunLoop::main().addTurnObserver(&endOfTurn); }

  std::vector<std::shared_ptr<Running>> running;
  // The innermost block being run; nullptr while performWithoutAnimation runs.
  std::vector<std::shared_ptr<Running>> capturing;
  std::uint64_t nextId = 1;
  std::vector<Slide> slides;
  std::vector<Ticker> tickers;
  double frameTime = 0;
};

State& state() {
  static State instance;
  return instance;
}

bool targets(const Running& animation, const View& view, std::string_view property) {
  return std::any_of(animation.targets.begin(), animation.targets.end(), [&](const auto& target) {
    return target.address == &view && !target.view.expired() &&
           (property.empty() || target.property == property);
  });
}

// A fade changes how strongly the view shows, not what it draws.
void mark(View& view, const Running::Target& target) {
  if (target.property == "alpha") {
    view.setNeedsDisplayForAlpha();
  } else {
    view.setNeedsDisplay();
  }
}

void markTargets(const Running& animation) {
  for (const auto& target : animation.targets) {
    if (const auto view = target.view.lock()) {
      mark(*view, target);
    }
  }
}

// Taken out of the running ones, its views marked: they show their model values from now on.
std::shared_ptr<Running> detach(std::uint64_t id) {
  auto& running = state().running;
  auto found = std::find_if(running.begin(), running.end(),
                            [id](const auto& animation) { return animation->id == id; });
  if (found == running.end()) {
    return nullptr;
  }
  auto animation = *found;
  running.erase(found);
  markTargets(*animation);
  return animation;
}

// Ends an animation before its time: the completion still runs, on the main queue, as on the phone.
void interrupt(const std::shared_ptr<Running>& animation) {
  RunLoop::main().cancel(animation->timer);
  if (animation->completion) {
    RunLoop::main().post([completion = std::move(animation->completion)] { completion(false); });
  }
}

// The share of the change still to run at `time`: 1 before the animation starts, 0 from its end.
double remaining(const ViewAnimation::Info& info, double time) {
  const double elapsed = time - info.startTime - info.delay;
  if (!(info.duration > 0)) {
    return elapsed >= 0 ? 0 : 1;
  }
  return 1 - ViewAnimation::curveProgress(info.curve, elapsed / info.duration);
}

// The model frame moved by the block animations running on the view (slides left out).
Rect animatedFrame(const View& view, double time) {
  Rect frame = view.frame();
  for (const auto& animation : state().running) {
    const double share = remaining(animation->info, time);
    for (const auto& target : animation->targets) {
      if (target.address != &view || share == 0 || target.view.expired()) {
        continue;
      }
      if (target.property == "position") {
        frame.origin.x += target.offset.position.x * share;
        frame.origin.y += target.offset.position.y * share;
      } else if (target.property == "bounds") {
        frame.size.width = std::max(0.0, frame.size.width + target.offset.size.width * share);
        frame.size.height = std::max(0.0, frame.size.height + target.offset.size.height * share);
      }
    }
  }
  return frame;
}

Shown shownNow(const View& view) {
  const double time = ViewAnimation::presentationTime();
  const Rect frame = animatedFrame(view, time);
  return {ViewAnimation::presentationAlpha(view, time), frame.origin, frame.size};
}

// The distance of what a block's targets showed before it from the model values it left.
void measureOffsets(Running& animation) {
  for (auto& target : animation.targets) {
    const auto view = target.view.lock();
    if (!view) {
      continue;
    }
    const Rect frame = view->frame();
    target.offset = {
        target.from.alpha - view->alpha(),
        {target.from.position.x - frame.minX(), target.from.position.y - frame.minY()},
        {target.from.size.width - frame.width(), target.from.size.height - frame.height()}};
  }
}

bool moves(const Running::Target& target) {
  const Shown& o = target.offset;
  return o.alpha != 0 || o.position != Point{} || o.size != Size{};
}

// The slide's offset at `time`.
Size slideOffset(const Slide& slide, double time) {
  const double fraction = slide.duration > 0 ? (time - slide.start) / slide.duration : 1;
  const double done = ViewAnimation::curveProgress(ViewAnimation::Curve::EaseInOut, fraction);
  return {slide.from.width + (slide.to.width - slide.from.width) * done,
          slide.from.height + (slide.to.height - slide.from.height) * done};
}

bool hasEnded(const Slide& slide, double time) {
  return time >= slide.start + slide.duration || slide.view.expired() ||
         (slide.departing && slide.over.expired());
}

void removeSlidesOf(const View& view) {
  auto& slides = state().slides;
  slides.erase(std::remove_if(slides.begin(), slides.end(),
                              [&](const Slide& slide) { return slide.address == &view; }),
               slides.end());
}

// The views that move at this turn's time are marked, the ones whose move ended once more.
void markSlides(double time) {
  auto& slides = state().slides;
  for (const auto& slide : slides) {
    // A view sliding away is no longer in the tree: the renderer follows it on its own.
    if (const auto view = slide.view.lock(); view && !slide.departing) {
      view->setNeedsDisplay();
    }
  }
  slides.erase(std::remove_if(slides.begin(), slides.end(),
                              [time](const Slide& slide) { return hasEnded(slide, time); }),
               slides.end());
}

void markTickers(double time) {
  auto& tickers = state().tickers;
  tickers.erase(std::remove_if(tickers.begin(), tickers.end(),
                               [](const Ticker& ticker) { return ticker.view.expired(); }),
                tickers.end());
  for (auto& ticker : tickers) {
    const double step = std::floor(time / ticker.step);
    if (step != ticker.lastStep) {
      ticker.lastStep = step;
      ticker.view.lock()->setNeedsDisplay();
    }
  }
}

void endOfTurn() {
  auto& s = state();
  s.frameTime = RunLoop::main().now();
  for (const auto& animation : s.running) {
    for (const auto& target : animation->targets) {
      if (const auto view = target.view.lock(); view && moves(target)) {
        mark(*view, target);
      }
    }
  }
  markSlides(s.frameTime);
  markTickers(s.frameTime);
}

// One coordinate of a cubic Bézier curve from 0 to 1 with control values a and b, at s.
double bezier(double a, double b, double s) {
  const double r = 1 - s;
  return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
}

// The curve's progress at time `x` (0 to 1), for control points (x1, y1) and (x2, y2): the
// parameter that gives x is found by bisection, which always holds as x grows with it.
double timingCurve(double x1, double y1, double x2, double y2, double x) {
  double low = 0;
  double high = 1;
  double s = x;
  for (int i = 0; i < 48; ++i) {
    s = (low + high) / 2;
    if (bezier(x1, x2, s) < x) {
      low = s;
    } else {
      high = s;
    }
  }
  return bezier(y1, y2, s);
}

}  // namespace

void ViewAnimation::animate(double duration, const std::function<void()>& animations,
                            Completion completion) {
  animate(duration, Options{}, animations, std::move(completion));
}

void ViewAnimation::animate(double duration, const Options& options,
                            const std::function<void()>& animations, Completion completion) {
  auto& s = state();
  auto animation = std::make_shared<Running>();
  animation->id = s.nextId++;
  animation->info = Info{duration < 0 ? 0 : duration, options.delay < 0 ? 0 : options.delay,
                         options.curve, RunLoop::main().now()};
  animation->completion = std::move(completion);

  s.capturing.push_back(animation);
  if (animations) {
    animations();
  }
  s.capturing.pop_back();
  measureOffsets(*animation);

  // Whatever this block animates is no longer animated by an earlier block.
  std::vector<std::shared_ptr<Running>> superseded;
  for (const auto& earlier : s.running) {
    for (const auto& target : animation->targets) {
      if (auto view = target.view.lock(); view && targets(*earlier, *view, target.property)) {
        superseded.push_back(earlier);
        break;
      }
    }
  }
  for (const auto& earlier : superseded) {
    detach(earlier->id);
  }

  const auto id = animation->id;
  animation->timer =
      RunLoop::main().schedule(animation->info.delay + animation->info.duration, [id] {
        if (auto done = detach(id); done && done->completion) {
          auto finish = std::move(done->completion);
          finish(true);
        }
      });
  s.running.push_back(animation);

  for (const auto& earlier : superseded) {
    interrupt(earlier);
  }
}

void ViewAnimation::performWithoutAnimation(const std::function<void()>& changes) {
  auto& s = state();
  s.capturing.push_back(nullptr);
  if (changes) {
    changes();
  }
  s.capturing.pop_back();
}

bool ViewAnimation::isAnimating(const View& view, std::string_view property) {
  return runningAnimation(view, property).has_value();
}

std::optional<ViewAnimation::Info> ViewAnimation::runningAnimation(const View& view,
                                                                   std::string_view property) {
  for (const auto& animation : state().running) {
    if (targets(*animation, view, property)) {
      return animation->info;
    }
  }
  return std::nullopt;
}

void ViewAnimation::cancelAnimations(const View& view) {
  std::vector<std::shared_ptr<Running>> cancelled;
  for (const auto& animation : state().running) {
    if (targets(*animation, view, {})) {
      cancelled.push_back(animation);
    }
  }
  for (const auto& animation : cancelled) {
    detach(animation->id);
    interrupt(animation);
  }
}

std::size_t ViewAnimation::runningCount() {
  return state().running.size();
}

void ViewAnimation::reset() {
  auto& s = state();
  for (const auto& animation : s.running) {
    RunLoop::main().cancel(animation->timer);
  }
  s.running.clear();
  s.capturing.clear();
  s.slides.clear();
  s.tickers.clear();
  s.frameTime = RunLoop::main().now();
}

void ViewAnimation::propertyWillChange(View& view, std::string_view property) {
  auto& s = state();
  if (s.capturing.empty() || !s.capturing.back()) {
    return;
  }
  auto& animation = *s.capturing.back();
  if (targets(animation, view, property)) {
    return;
  }
  animation.targets.push_back(
      {view.weak_from_this(), &view, std::string(property), shownNow(view), Shown{0, {}, {}}});
}

// --- what a renderer that shows animations draws ---

double ViewAnimation::presentationTime() {
  // A clock set back (a test's new manual clock) must not leave the presentation in the future.
  return std::min(state().frameTime, RunLoop::main().now());
}

double ViewAnimation::presentationAlpha(const View& view, double time) {
  double alpha = view.alpha();
  for (const auto& animation : state().running) {
    for (const auto& target : animation->targets) {
      if (target.address == &view && target.property == "alpha" && target.offset.alpha != 0 &&
          !target.view.expired()) {
        alpha += target.offset.alpha * remaining(animation->info, time);
      }
    }
  }
  return std::clamp(alpha, 0.0, 1.0);
}

Rect ViewAnimation::presentationFrame(const View& view, double time) {
  Rect frame = animatedFrame(view, time);
  for (const auto& slide : state().slides) {
    if (slide.address == &view && !slide.departing && !slide.view.expired()) {
      const Size offset = slideOffset(slide, time);
      frame.origin.x += offset.width;
      frame.origin.y += offset.height;
    }
  }
  return frame;
}

double ViewAnimation::curveProgress(Curve curve, double fraction) {
  if (!(fraction > 0)) {
    return 0;
  }
  if (fraction >= 1) {
    return 1;
  }
  // The phone's timing curves.
  switch (curve) {
    case Curve::EaseInOut:
      return timingCurve(0.42, 0, 0.58, 1, fraction);
    case Curve::EaseIn:
      return timingCurve(0.42, 0, 1, 1, fraction);
    case Curve::EaseOut:
      return timingCurve(0, 0, 0.58, 1, fraction);
    case Curve::Linear:
      break;
  }
  return fraction;
}

void ViewAnimation::slideIn(const std::shared_ptr<View>& view, Size from, double duration) {
  if (!view) {
    return;
  }
  removeSlidesOf(*view);
  Slide rising;
  rising.view = view;
  rising.address = view.get();
  rising.from = from;
  rising.start = RunLoop::main().now();
  rising.duration = std::max(0.0, duration);
  state().slides.push_back(std::move(rising));
  view->setNeedsDisplay();
}

void ViewAnimation::slideAway(const std::shared_ptr<View>& view, Size to, double duration) {
  const auto over = view ? view->superview() : nullptr;
  if (!over) {
    return;
  }
  const Rect frame = presentationFrame(*view, presentationTime());
  removeSlidesOf(*view);
  state().slides.push_back({view, view.get(), Size{}, to, RunLoop::main().now(),
                            std::max(0.0, duration), view, over, over.get(), frame});
}

std::vector<ViewAnimation::Departure> ViewAnimation::departures(const View& superview,
                                                                double time) {
  std::vector<Departure> shown;
  for (const auto& slide : state().slides) {
    if (!slide.departing || slide.overAddress != &superview || slide.over.expired() ||
        slide.departing->superview() || hasEnded(slide, time)) {
      continue;
    }
    const Size offset = slideOffset(slide, time);
    shown.push_back({slide.departing,
                     Rect(slide.frame.minX() + offset.width, slide.frame.minY() + offset.height,
                          slide.frame.width(), slide.frame.height())});
  }
  return shown;
}

void ViewAnimation::endSlide(const View& view) {
  for (const auto& slide : state().slides) {
    // One that slid away is followed by the renderer, which sees it gone.
    if (const auto rising = slide.view.lock();
        rising && slide.address == &view && !slide.departing) {
      rising->setNeedsDisplay();
    }
  }
  removeSlidesOf(view);
}

bool ViewAnimation::isSlidingIn(const View& view) {
  const auto& slides = state().slides;
  return std::any_of(slides.begin(), slides.end(), [&view](const Slide& slide) {
    return slide.address == &view && !slide.departing && !hasEnded(slide, presentationTime());
  });
}

std::vector<Rect> ViewAnimation::slidingFrames(const View& superview, double time) {
  std::vector<Rect> frames;
  for (const auto& slide : state().slides) {
    const auto view = slide.view.lock();
    if (view && !slide.departing && view->superview().get() == &superview &&
        !hasEnded(slide, time)) {
      frames.push_back(presentationFrame(*view, time));
    }
  }
  for (const auto& departure : departures(superview, time)) {
    frames.push_back(departure.frame);
  }
  return frames;
}

void ViewAnimation::startTicking(const std::shared_ptr<View>& view, double step) {
  if (!view || !(step > 0)) {
    return;
  }
  stopTicking(*view);
  state().tickers.push_back({view, view.get(), step, std::floor(presentationTime() / step)});
}

void ViewAnimation::stopTicking(const View& view) {
  auto& tickers = state().tickers;
  tickers.erase(std::remove_if(tickers.begin(), tickers.end(),
                               [&](const Ticker& ticker) { return ticker.address == &view; }),
                tickers.end());
}

}  // namespace platform::ui
