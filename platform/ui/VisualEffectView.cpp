#include "platform/ui/VisualEffectView.h"

#include "platform/ui/Painter.h"
#include "platform/ui/ViewAnimation.h"
namespace platform::ui {

VisualEffectView::VisualEffectView(std::optional<BlurEffectStyle> effect, Rect frame)
    : View(frame), effect_(effect) {}

std::shared_ptr<View> VisualEffectView::contentView() {
  // Made on first use: a subview cannot be added before a shared_ptr owns this view.
  if (!contentView_) {
    contentView_ = std::make_shared<View>(Rect(Point{}, frame().size));
    contentView_->setName("contentView");
    addSubview(contentView_);
  }
  return contentView_;
}

void VisualEffectView::setFrame(const Rect& frame) {
  View::setFrame(frame);
  if (contentView_) {
    contentView_->setFrame(Rect(Point{}, frame.size));
  }
}

std::string VisualEffectView::describe() const {
  static const char* const kStyles[] = {"extraLight", "light", "dark"};
  std::string line = View::describe();
  if (effect_) {
    line += std::string(" blur=") + kStyles[static_cast<int>(*effect_)];
  }
  return line;
}

bool VisualEffectView::setProperty(std::string_view key, const platform::Value& value) {
  setNeedsDisplay();
  if (key == "effect" && value.isNumber()) {
    const int style = value.intValue();
    if (style < 0 || style > 2) {
      return false;
    }
    setEffect(static_cast<BlurEffectStyle>(style));
    return true;
  }
  return View::setProperty(key, value);
}

bool VisualEffectView::draw(Painter& painter, const Rect& bounds) const {
  // The view's alpha is how strong the blur is, not a fade of a drawn picture: a fading blur
  // weakens as the fade runs.
  const auto time = painter.presentationTime();
  painter.blur(bounds, effect_, time ? ViewAnimation::presentationAlpha(*this, *time) : alpha());
  return true;
}

}  // namespace platform::ui
