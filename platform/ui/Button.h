#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace platform::ui {

// A tappable control with a title, a title colour, an image and a background image per state.
// A state without its own value shows the Normal state's.
class Button : public Control {
 public:
  enum class Type { Custom = 0, System = 1 };

  explicit Button(Rect frame = {}, Type type = Type::Custom) : Control(frame), type_(type) {}
  static std::shared_ptr<Button> buttonWithType(Type type) {
    return std::make_shared<Button>(Rect{}, type);
  }

  std::string className() const override { return "Button"; }
  Type buttonType() const { return type_; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  void setTitle(std::optional<std::string> title, ControlState state = ControlState::Normal);
  std::optional<std::string> titleForState(ControlState state) const;
  void setTitleColor(std::optional<Color> color, ControlState state = ControlState::Normal);
  std::optional<Color> titleColorForState(ControlState state) const;
  void setImage(std::shared_ptr<Image> image, ControlState state = ControlState::Normal);
  std::shared_ptr<Image> imageForState(ControlState state) const;
  void setBackgroundImage(std::shared_ptr<Image> image, ControlState state = ControlState::Normal);
  std::shared_ptr<Image> backgroundImageForState(ControlState state) const;

  // What shows now, in the control's current state.
  std::optional<std::string> currentTitle() const { return titleForState(state()); }
  std::optional<Color> currentTitleColor() const { return titleColorForState(state()); }
  std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
  std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

  Font titleFont() const { return titleFont_; }
  void setTitleFont(const Font& font) {
    titleFont_ = font;
    setNeedsDisplay();
  }
  std::optional<Color> tintColor() const { return tintColor_; }
  void setTintColor(std::optional<Color> color) {
    tintColor_ = color;
    setNeedsDisplay();
  }

  std::string describe() const override;
  // "buttonType": "custom" or "system". Per-state keys: "title", "titleColor", "image",
  // "backgroundImage" set the Normal state; suffixes "Highlighted", "Selected", "Disabled"
  // ("backgroundImageHighlighted") set the others.
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  template <class T>
  static T lookup(const std::map<ControlState, T>& values, ControlState state) {
    auto found = values.find(state);
    if (found == values.end()) {
      found = values.find(ControlState::Normal);
    }
    return found == values.end() ? T{} : found->second;
  }

  Type type_;
  std::map<ControlState, std::optional<std::string>> titles_;
  std::map<ControlState, std::optional<Color>> titleColors_;
  std::map<ControlState, std::shared_ptr<Image>> images_;
  std::map<ControlState, std::shared_ptr<Image>> backgroundImages_;
  Font titleFont_ = Font::systemFont(15);
  std::optional<Color> tintColor_;
};

}  // namespace platform::ui
