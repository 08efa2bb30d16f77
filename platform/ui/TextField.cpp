/*
 * Implements the one-line text field. Focus changes drive the editing flag, the delegate calls and
 * the editing control events, and each person's edit goes through replaceText so the delegate can
 * veto it. Storyboard keys go first to TextContent, then are read here as numbers, and anything
 * unmatched goes to Control. draw paints the border, the left view, and then the text, the dots of
 * a secure field or the placeholder.
 */
#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/foundation/UnicodeText.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextContent.h"

namespace platform::ui {

// Always needs only a left view; WhileEditing and UnlessEditing also depend on editing_, which
// changes with focus.
bool TextField::isLeftViewShown() const {
  switch (leftViewMode_) {
    case TextFieldViewMode::Always:
      return leftView_ != nullptr;
    case TextFieldViewMode::WhileEditing:
      return leftView_ && editing_;
    case TextFieldViewMode::UnlessEditing:
      return leftView_ && !editing_;
    case TextFieldViewMode::Never:
      return false;
  }
  return false;
}

bool TextField::becomeFirstResponder() {
  // A redraw is requested even when focus does not change.
  setNeedsDisplay();
  // Already focused: no delegate call and no repeated events.
  if (isFirstResponder()) {
    return true;
  }
  // The delegate is handed a shared pointer to this field; without one the field refuses focus.
  auto self = selfAs<TextField>();
  if (!self || !canBecomeFirstResponder()) {
    return false;
  }
  if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(self)) {
    return false;
  }
  // Takes focus from the field that had it: that field ends its editing first.
  if (!Control::becomeFirstResponder()) {
    return false;
  }
  // editing_ is set only after Control took focus, so a refused change leaves the field not
  // editing and fires nothing.
  editing_ = true;
  if (auto d = delegate()) {
    d->textFieldDidBeginEditing(self);
  }
  sendActionsForControlEvents(ControlEvent::EditingDidBegin);
  return true;
}

bool TextField::resignFirstResponder() {
  setNeedsDisplay();
  if (!isFirstResponder()) {
    return true;
  }
  auto self = selfAs<TextField>();
  // A forced resign skips the delegate's veto; otherwise the delegate may keep focus, and the
  // field stays editing.
  if (auto d = delegate(); d && !isForcingResign() && !d->textFieldShouldEndEditing(self)) {
    return false;
  }
  Control::resignFirstResponder();
  editing_ = false;
  if (auto d = delegate()) {
    d->textFieldDidEndEditing(self);
  }
  sendActionsForControlEvents(ControlEvent::EditingDidEnd);
  return true;
}

bool TextField::typeText(const std::string& text) {
  // Appending replaces an empty range at the end, in UTF-16 units: for "ab" the range is {2, 0}.
  return replaceText({AttributedString(text_).length(), 0}, text);
}

bool TextField::replaceText(TextRange range, const std::string& replacement) {
  setNeedsDisplay();
  if (auto d = delegate();
      d && !d->textFieldShouldChangeCharactersInRange(selfAs<TextField>(), range, replacement)) {
    return false;
  }
  // replacing clamps the range to the text, so an out-of-range edit cannot read past it.
  text_ = TextContent::replacing(text_, range, replacement);
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  return true;
}

bool TextField::deleteBackward() {
  // Empty text gives nothing, so backspace then returns false without asking the delegate.
  const auto last = TextContent::lastCharacterRange(text_);
  return last && replaceText(*last, {});
}

bool TextField::pressReturn() {
  bool shouldReturn = true;
  if (auto d = delegate()) {
    shouldReturn = d->textFieldShouldReturn(selfAs<TextField>());
  }
  if (shouldReturn) {
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
  }
  return shouldReturn;
}

std::string TextField::describe() const {
  std::string line = Control::describe();
  if (secureTextEntry_) {
    // A dump may end up in a log: never show what was typed into a secure field.
    line += " text=\"" + std::string(AttributedString(text_).length() > 0 ? "•••" : "") + "\"";
    line += " secure";
  } else {
    line += " text=\"" + text_ + "\"";
  }
  if (!placeholder_.empty()) {
    line += " placeholder=\"" + placeholder_ + "\"";
  }
  if (editing_) {
    line += " editing";
  }
  return line;
}

bool TextField::setProperty(std::string_view key, const platform::Value& value) {
  setNeedsDisplay();
  if (const auto applied = TextContent::setProperty(*this, key, value)) {
    return *applied;
  }
  // The remaining keys take numbers. A number outside a key's range, such as keyboardType 9, and
  // any unmatched key fall through to Control.
  if (!value.isNumber()) {
    return Control::setProperty(key, value);
  }
  const int number = value.intValue();
  if (key == "secureTextEntry") {
    // Any number is accepted here and read as a bool.
    setSecureTextEntry(value.boolValue());
  } else if (key == "keyboardType" && number >= 0 && number <= 8) {
    setKeyboardType(static_cast<KeyboardType>(number));
  } else if (key == "returnKeyType" && number >= 0 && number <= 11) {
    setReturnKeyType(static_cast<ReturnKeyType>(number));
  } else if (key == "borderStyle" && number >= 0 && number <= 3) {
    setBorderStyle(static_cast<TextBorderStyle>(number));
  } else if ((key == "leftViewMode" || key == "rightViewMode" || key == "clearButtonMode") &&
             number >= 0 && number <= 3) {
    const auto mode = static_cast<TextFieldViewMode>(number);
    if (key == "leftViewMode") {
      setLeftViewMode(mode);
    } else if (key == "rightViewMode") {
      setRightViewMode(mode);
    } else {
      setClearButtonMode(mode);
    }
  } else {
    return Control::setProperty(key, value);
  }
  return true;
}

namespace {

// The platform's defaults for what a screen leaves unset.
const Color kPlaceholderGray = Color::rgba(0, 0, 0.098, 0.22);
// Gap between a border and the text, on both sides.
constexpr double kFieldInset = 7;
constexpr double kRoundedCorner = 5;

// What a secure field shows in place of its text: one dot per character the player sees, so that
// one press of backspace takes one dot away, whatever the character is made of.
std::string dots(const std::string& text) {
  // The boundaries include both ends, so n clusters give n + 1 boundaries. A letter followed by a
  // combining accent is one cluster and gets one dot; draw calls this only for non-empty text.
  const std::size_t characters = UnicodeText::graphemeClusterBoundaries(text).size() - 1;
  std::string out;
  for (std::size_t i = 0; i < characters; ++i) {
    out += "\u2022";
  }
  return out;
}

}  // namespace

bool TextField::draw(Painter& painter, const Rect& bounds) const {
  switch (borderStyle_) {
    case TextBorderStyle::RoundedRect:
      painter.fill(bounds, kRoundedCorner, Color::whiteColor());
      painter.border(bounds, kRoundedCorner, 0.5, Color::white(0.8));
      break;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel:
      painter.border(bounds, 0, 1, Color::black());
      break;
    case TextBorderStyle::None:
      break;
  }
  // The text starts at the inset when there is a border, or at the left view's width if that is
  // wider.
  double left = borderStyle_ == TextBorderStyle::None ? 0 : kFieldInset;
  if (leftView_ && isLeftViewShown()) {
    const Size size = leftView_->frame().size;
    // The left view is drawn at x 0, centred vertically.
    painter.view(*leftView_, {0, (bounds.height() - size.height) / 2});
    left = std::max(left, size.width);
  }
  const bool showsText = !text_.empty();
  // Empty text shows the placeholder; secure text shows dots.
  const std::string shown = !showsText ? placeholder_ : secureTextEntry_ ? dots(text_) : text_;
  const Color color = showsText ? textColor_ : placeholderColor_.value_or(kPlaceholderGray);
  painter.text({shown, nullptr, font_, color, alignment_, 1,
                Rect(left, 0, bounds.width() - left - kFieldInset, bounds.height())});
  return true;
}

}  // namespace platform::ui
