/*
 * Implements Label, keeping plain text_ and the optional attributedText_ in step: setting the
 * attributed text also replaces the plain string, and setting the plain string drops the
 * attributed text. draw hands both to the painter with the font, colour, alignment and line count.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Painter.h"
#include "platform/ui/TextContent.h"

namespace platform::ui {

Label::Label(Rect frame) : View(frame) {
  setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
  setNeedsDisplay();
  text_ = std::move(text);
  // Dropped so that attributedText() reads nothing after setText, as the header promises.
  attributedText_.reset();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
  setNeedsDisplay();
  attributedText_ = std::move(text);
  // The plain text mirrors the attributed string, or becomes empty when cleared, so text() and
  // describe() stay current.
  text_ = attributedText_ ? attributedText_->string() : std::string();
}

std::string Label::describe() const {
  std::string line = View::describe() + " text=\"" + text_ + "\"";
  // Attributed text with no runs adds nothing to the dump.
  if (attributedText_ && !attributedText_->runs().empty()) {
    line += " attributed=\"" + attributedText_->describe() + "\"";
  }
  return line;
}

bool Label::setProperty(std::string_view key, const platform::Value& value) {
  setNeedsDisplay();
  // TextContent answers for the keys it knows; an empty optional means the key is not one of them.
  if (const auto applied = TextContent::setProperty(*this, key, value)) {
    return *applied;
  }
  if (key == "numberOfLines" && value.isNumber()) {
    setNumberOfLines(value.intValue());
    return true;
  }
  return View::setProperty(key, value);
}

bool Label::draw(Painter& painter, const Rect& bounds) const {
  // The attributed text goes as a pointer, nullptr when there is none.
  painter.text({text_, attributedText_ ? &*attributedText_ : nullptr, font_, textColor_, alignment_,
                numberOfLines_, bounds});
  return true;
}

}  // namespace platform::ui
