#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/StoryboardLoader.h"

namespace platform {
class Bundle;
}

namespace platform::ui {

class ViewController;

// The screens of one "<name>.storyboard" file in a bundle, by storyboard identifier (the format
// is in docs/storyboard.md). The file is read once, by named(); every instantiation builds a new
// controller from it.
class Storyboard {
 public:
  // Reads "<name>.storyboard" from `bundle` (the main bundle when none is given). A failure (no
  // such file, not a JSON object, no "scenes") is logged and names the file.
  static LoadResult<Storyboard> named(std::string_view name,
                                      const std::shared_ptr<Bundle>& bundle = nullptr);

  // A FRESH controller of the scene's class on every call: its view built and set (viewDidLoad
  // still runs on the first access of view(), as usual), outlets, constraints and actions
  // connected, the prototypes of its tables and collections registered, awakeFromNib called.
  // A missing identifier, class, outlet, constraint, action, property or image fails the whole
  // scene with a logged message naming it; no half-built controller is handed out.
  LoadResult<ViewController> instantiateViewController(std::string_view identifier) const;

  const std::string& name() const { return name_; }
  // The storyboard identifiers of its scenes, in name order.
  std::vector<std::string> identifiers() const;

  // Use named(); the key keeps construction to this class.
  class Key {
    friend class Storyboard;
    Key() = default;
  };
  Storyboard(Key, std::string name, StoryboardLoader loader);

 private:
  // `chain` holds the scenes being built above this one, so a navigation controller whose root
  // is itself (directly or not) is an error rather than an endless loop.
  LoadResult<ViewController> instantiateScene(std::string_view identifier,
                                              std::vector<std::string>& chain) const;
  const platform::Value& scenes() const { return loader_.document()["scenes"]; }

  std::string name_;
  StoryboardLoader loader_;
};

}  // namespace platform::ui
