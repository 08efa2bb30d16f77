#pragma once

#include <optional>

#include "platform/ui/Control.h"

namespace platform::ui {

// An on/off switch. Setting it from code sends nothing; a person's tap flips it and sends
// ValueChanged.
class Switch : public Control {
 public:
  explicit Switch(Rect frame = {}) : Control(frame) {}

  std::string className() const override { return "Switch"; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  // A person flipping the switch.
  void toggle();
  std::optional<Color> onTintColor() const { return onTintColor_; }
  void setOnTintColor(std::optional<Color> color) {
    onTintColor_ = color;
    setNeedsDisplay();
  }

  void touchesEnded(const std::vector<Touch>& touches) override;

  std::string describe() const override;
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  bool on_ = false;
  std::optional<Color> onTintColor_;
};

}  // namespace platform::ui
