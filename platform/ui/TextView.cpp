/*
 * Implements the editing half of a multi-line text view. Focus changes and edits each ask the
 * delegate first, then change state, then run the subclass hook, then tell the delegate. Typing
 * and backspace both go through replaceText, so one delegate veto covers every edit. Drawing uses
 * fixed insets and leaves the text unellipsized. Property setting tries the text keys first, then
 * "editable", then the plain view's keys.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Painter.h"
#include "platform/ui/TextContent.h"

namespace platform::ui {

// The checks run in a fixed order. A view that is already first responder returns true without
// asking the delegate. A non-editable view is refused before the delegate is asked.
// View::becomeFirstResponder can still fail when the current responder refuses to resign, so
// editing_ is set only after that succeeds.
bool TextView::becomeFirstResponder() {
  setNeedsDisplay();
  if (isFirstResponder()) {
    return true;
  }
  auto self = selfAs<TextView>();
  if (!self || !canBecomeFirstResponder()) {
    return false;
  }
  if (auto d = delegate(); d && !d->textViewShouldBeginEditing(self)) {
    return false;
  }
  if (!View::becomeFirstResponder()) {
    return false;
  }
  editing_ = true;
  editingDidBegin();
  if (auto d = delegate()) {
    d->textViewDidBeginEditing(self);
  }
  return true;
}

bool TextView::resignFirstResponder() {
  setNeedsDisplay();
  if (!isFirstResponder()) {
    return true;
  }
  auto self = selfAs<TextView>();
  // isForcingResign is set by View::endEditing(true), as removeFromSuperview uses it. In that case
  // the delegate cannot veto, but it still hears textViewDidEndEditing.
  if (auto d = delegate(); d && !isForcingResign() && !d->textViewShouldEndEditing(self)) {
    return false;
  }
  View::resignFirstResponder();
  editing_ = false;
  editingDidEnd();
  if (auto d = delegate()) {
    d->textViewDidEndEditing(self);
  }
  return true;
}

bool TextView::typeText(const std::string& text) {
  // Inserts at the end: the range starts at the text's length with zero length. For text "ab" the
  // range is {2, 0}.
  return replaceText({AttributedString(text_).length(), 0}, text);
}

bool TextView::replaceText(TextRange range, const std::string& replacement) {
  setNeedsDisplay();
  auto self = selfAs<TextView>();
  if (auto d = delegate(); d && !d->textViewShouldChangeTextInRange(self, range, replacement)) {
    return false;
  }
  // The text is replaced only once the delegate has agreed.
  text_ = TextContent::replacing(text_, range, replacement);
  textDidChange();
  if (auto d = delegate()) {
    d->textViewDidChange(self);
  }
  return true;
}

bool TextView::deleteBackward() {
  const auto last = TextContent::lastCharacterRange(text_);
  // With empty text there is no last character, so this returns false without asking the delegate.
  return last && replaceText(*last, {});
}

std::string TextView::describe() const {
  std::string line = View::describe() + " text=\"" + text_ + "\"";
  if (!editable_) {
    line += " readOnly";
  }
  if (editing_) {
    line += " editing";
  }
  return line;
}

bool TextView::setProperty(std::string_view key, const platform::Value& value) {
  setNeedsDisplay();
  // An engaged result means TextContent owned the key, and its bool is the answer.
  if (const auto applied = TextContent::setProperty(*this, key, value)) {
    return *applied;
  }
  if (key == "editable" && value.isNumber()) {
    setEditable(value.boolValue());
    return true;
  }
  return View::setProperty(key, value);
}

void TextView::drawText(Painter& painter, const Rect& bounds, const std::string& text,
                        const Color& color) const {
  // Wrapped from the top, inside the platform's text container insets, and scrolled rather than
  // ellipsized: what does not fit is cut by the view's edge.
  constexpr double kInsetX = 5;
  constexpr double kInsetY = 8;
  // The rect is inset 5 on the left and right and 8 at the top, with nothing at the bottom. Bounds
  // of 100x50 give Rect(5, 8, 90, 42).
  Painter::Text block{
      text,
      nullptr,
      font_,
      color,
      alignment_,
      0,
      Rect(kInsetX, kInsetY, bounds.width() - 2 * kInsetX, bounds.height() - kInsetY)};
  block.centredVertically = false;
  block.clipsToRect = true;
  painter.text(block);
}

bool TextView::draw(Painter& painter, const Rect& bounds) const {
  // Returning true marks the content as drawn, unlike View::draw for a kind of its own.
  drawText(painter, bounds, text_, textColor_);
  return true;
}

}  // namespace platform::ui
