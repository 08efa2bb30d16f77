/*
 * Shows the placeholder in its own colour while the text is empty and a placeholder is set, and
 * otherwise shows the text in the text colour. setProperty() tries the text-content keys before
 * the text view's keys.
 */
#include "platform/packs/PlaceholderTextView.h"

#include "platform/ui/Painter.h"
#include "platform/ui/TextContent.h"

namespace platform::ui {

const std::string& PlaceholderTextView::displayedText() const {
  return isShowingPlaceholder() ? placeholder_ : text();
}

Color PlaceholderTextView::displayedTextColor() const {
  return isShowingPlaceholder() ? placeholderColor_ : textColor();
}

std::string PlaceholderTextView::describe() const {
  std::string line = TextView::describe();
  if (isShowingPlaceholder()) {
    line += " placeholder=\"" + placeholder_ + "\"";
  }
  return line;
}

bool PlaceholderTextView::setProperty(std::string_view key, const platform::Value& value) {
  // A redraw is requested for every key, even one that ends up not applied.
  setNeedsDisplay();
  // A value means the text content took the key, and that value is the result. Otherwise the key
  // falls through to TextView.
  if (const auto applied = TextContent::setProperty(*this, key, value)) {
    return *applied;
  }
  return TextView::setProperty(key, value);
}

bool PlaceholderTextView::draw(Painter& painter, const Rect& bounds) const {
  drawText(painter, bounds, displayedText(), displayedTextColor());
  return true;
}

}  // namespace platform::ui
