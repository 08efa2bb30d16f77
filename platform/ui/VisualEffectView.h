#pragma once

#include <memory>
#include <optional>

#include "platform/ui/View.h"

namespace platform::ui {

enum class BlurEffectStyle { ExtraLight = 0, Light = 1, Dark = 2 };

// A blur over what lies below it, under a tint of its style (the renderer draws both); the
// view's alpha is how strong the blur is. Content goes into contentView().
class VisualEffectView : public View {
 public:
  explicit VisualEffectView(std::optional<BlurEffectStyle> effect = std::nullopt, Rect frame = {});

  std::string className() const override { return "VisualEffectView"; }
  // The blur under the style's tint; the content is the content view.
  bool draw(Painter& painter, const Rect& bounds) const override;
  bool drawsOverPixelsBelow() const override { return true; }

  std::optional<BlurEffectStyle> effect() const { return effect_; }
  void setEffect(std::optional<BlurEffectStyle> effect) {
    effect_ = effect;
    setNeedsDisplay();
  }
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
