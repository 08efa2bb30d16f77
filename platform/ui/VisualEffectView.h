#pragma once

#include <memory>
#include <optional>

#include "platform/ui/View.h"

namespace platform::ui {

enum class BlurEffectStyle { ExtraLight = 0, Light = 1, Dark = 2 };

// A blur over what lies below it. Nothing is blurred; the style and the view's alpha are what
// the screens and the popover set, and what tests read. Content goes into contentView().
class VisualEffectView : public View {
 public:
  explicit VisualEffectView(std::optional<BlurEffectStyle> effect = std::nullopt, Rect frame = {});

  std::string className() const override { return "VisualEffectView"; }

  std::optional<BlurEffectStyle> effect() const { return effect_; }
  void setEffect(std::optional<BlurEffectStyle> effect) { effect_ = effect; }
  // A full-size subview made with the effect view.
  std::shared_ptr<View> contentView();

  void setFrame(const Rect& frame) override;

  std::string describe() const override;
  // "effect": 0 extra light, 1 light, 2 dark.
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  std::optional<BlurEffectStyle> effect_;
  std::shared_ptr<View> contentView_;
};

}  // namespace platform::ui
