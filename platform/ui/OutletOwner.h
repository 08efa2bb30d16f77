#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace platform::ui {

class LayoutConstraint;
class View;

// An object that the storyboard and nib loader wires up: a controller or a cell binds its own
// outlets and actions by name, so a missing or misspelt name in the data is reported, not ignored.
class OutletOwner {
 public:
  using Action = std::function<void(const std::shared_ptr<View>& sender)>;

  virtual ~OutletOwner() = default;

  // Returns false when this class has no outlet of that name.
  virtual bool connectOutlet(std::string_view name, const std::shared_ptr<View>& view);
  virtual bool connectConstraint(std::string_view name,
                                 const std::shared_ptr<LayoutConstraint>& constraint);
  // The handler for a selector name ("onBtnLogin:"), or an empty function when there is none.
  virtual Action actionNamed(std::string_view selector);
  // Called once, after every outlet of the loaded object is connected.
  virtual void awakeFromNib() {}
};

}  // namespace platform::ui
