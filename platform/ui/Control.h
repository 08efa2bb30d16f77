#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

// Control events, with the phone platform's bit values.
enum class ControlEvent : std::uint32_t {
  TouchDown = 1u << 0,
  TouchDownRepeat = 1u << 1,
  TouchDragInside = 1u << 2,
  TouchDragOutside = 1u << 3,
  TouchDragEnter = 1u << 4,
  TouchDragExit = 1u << 5,
  TouchUpInside = 1u << 6,
  TouchUpOutside = 1u << 7,
  TouchCancel = 1u << 8,
  ValueChanged = 1u << 12,
  EditingDidBegin = 1u << 16,
  EditingChanged = 1u << 17,
  EditingDidEnd = 1u << 18,
  EditingDidEndOnExit = 1u << 19,
  AllTouchEvents = 0x00000FFFu,
  AllEditingEvents = 0x000F0000u,
  AllEvents = 0xFFFFFFFFu,
};

constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
  return static_cast<ControlEvent>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool intersects(ControlEvent a, ControlEvent b) {
  return (static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b)) != 0;
}
// The event a storyboard names ("touchUpInside", "valueChanged", "editingChanged"...).
std::optional<ControlEvent> controlEventNamed(std::string_view name);

// Control states, with the phone platform's bit values; per-state properties fall back to Normal.
enum class ControlState : std::uint32_t {
  Normal = 0,
  Highlighted = 1u << 0,
  Disabled = 1u << 1,
  Selected = 1u << 2,
};

// A view that turns touches into actions. A touch that begins inside and ends inside sends
// TouchUpInside; a disabled control does nothing with touches (and still swallows them).
class Control : public View {
 public:
  using Action = std::function<void(const std::shared_ptr<View>& sender)>;

  using View::View;

  std::string className() const override { return "Control"; }
  // A plain control is its layer and its subviews; its kinds draw their own content.
  bool draw(Painter& /*painter*/, const Rect& /*bounds*/) const override { return true; }

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  // The state the per-state properties are read in: disabled, else highlighted, else selected.
  ControlState state() const;
  bool isTracking() const { return tracking_; }

  // The caller captures its target weakly; the template below does that for a method.
  void addAction(Action action, ControlEvent events);
  template <class T>
  void addTarget(const std::shared_ptr<T>& target, void (T::*method)(const std::shared_ptr<View>&),
                 ControlEvent events) {
    std::weak_ptr<T> weak = target;
    addAction(
        [weak, method](const std::shared_ptr<View>& sender) {
          if (auto strong = weak.lock()) {
            ((*strong).*method)(sender);
          }
        },
        events);
  }
  // Removes the actions registered for any of `events`.
  void removeActions(ControlEvent events);
  std::size_t actionCount(ControlEvent events) const;
  // Calls every action registered for any of `events`, in the order they were added.
  void sendActionsForControlEvents(ControlEvent events);

  // Drag tracking: began inside -> highlighted; moved -> follows the finger in and out;
  // ended inside -> TouchUpInside.
  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesMoved(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void touchesCancelled(const std::vector<Touch>& touches) override;

  std::string describe() const override;
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  struct Registration {
    ControlEvent events;
    Action action;
  };

  bool isInside(const std::vector<Touch>& touches) const;

  std::vector<Registration> actions_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
};

}  // namespace platform::ui
