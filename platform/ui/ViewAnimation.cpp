#include "platform/ui/ViewAnimation.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace platform::ui {
namespace {

struct Running {
  struct Target {
    std::weak_ptr<View> view;
    const View* address = nullptr;
    std::string property;
  };

  std::uint64_t id = 0;
  ViewAnimation::Info info;
  ViewAnimation::Completion completion;
  std::vector<Target> targets;
  RunLoop::TimerId timer = 0;
};

struct State {
  std::vector<std::shared_ptr<Running>> running;
  // The innermost block being run; nullptr while performWithoutAnimation runs.
  std::vector<std::shared_ptr<Running>> capturing;
  std::uint64_t nextId = 1;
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

std::shared_ptr<Running> detach(std::uint64_t id) {
  auto& running = state().running;
  auto found = std::find_if(running.begin(), running.end(),
                            [id](const auto& animation) { return animation->id == id; });
  if (found == running.end()) {
    return nullptr;
  }
  auto animation = *found;
  running.erase(found);
  return animation;
}

// Ends an animation before its time: the completion still runs, on the main queue, as on the phone.
void interrupt(const std::shared_ptr<Running>& animation) {
  RunLoop::main().cancel(animation->timer);
  if (animation->completion) {
    RunLoop::main().post([completion = std::move(animation->completion)] { completion(false); });
  }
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
  animation.targets.push_back({view.weak_from_this(), &view, std::string(property)});
}

}  // namespace platform::ui
