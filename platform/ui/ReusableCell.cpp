/*
 * A view with a reuse identifier and selected and highlighted flags. describe() appends these to
 * the base line. setProperty takes them from loaded data and passes other keys to View. The
 * content view is made on first request as a subview and sized to the bounds in each layout.
 * prepareForReuse clears only the two flags.
 */
#include "platform/ui/ReusableCell.h"

namespace platform::ui {

ReusableCell::ReusableCell(Rect frame, std::string reuseIdentifier)
    : View(frame), reuseIdentifier_(std::move(reuseIdentifier)) {}

std::string ReusableCell::describe() const {
  std::string line = View::describe();
  if (!reuseIdentifier_.empty()) {
    line += " \"" + reuseIdentifier_ + "\"";
  }
  if (selected_) {
    line += " selected";
  }
  if (highlighted_) {
    line += " highlighted";
  }
  return line;
}

// A wrong value type returns false: reuseIdentifier needs a string, selected and highlighted need
// a number.
bool ReusableCell::setProperty(std::string_view key, const Value& value) {
  if (key == "reuseIdentifier") {
    const auto* text = value.string();
    if (text) {
      setReuseIdentifier(*text);
    }
    return text != nullptr;
  }
  if (key == "selected" || key == "highlighted") {
    if (!value.isNumber()) {
      return false;
    }
    if (key == "selected") {
      setSelectedFromProperty(value.boolValue());
    } else {
      setHighlightedFromProperty(value.boolValue());
    }
    return true;
  }
  return View::setProperty(key, value);
}

std::shared_ptr<View> ReusableCell::contentView() {
  if (!contentView_) {
    // Made on first use rather than in the constructor: a view can only become a subview once a
    // shared_ptr owns its superview.
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setName("contentView");
    // Inserted at index 0, ahead of any subviews the cell already has.
    insertSubview(contentView_, 0);
  }
  return contentView_;
}

// The identifier and content view stay as they are; only selection and highlight reset.
void ReusableCell::prepareForReuse() {
  selected_ = false;
  highlighted_ = false;
}

void ReusableCell::layoutSubviews() {
  View::layoutSubviews();
  if (contentView_) {
    // Origin zero, so the content view always covers the cell's bounds exactly.
    contentView_->setFrame(Rect(Point{}, bounds().size));
  }
}

}  // namespace platform::ui
