/*
 * Implements the table row cell. Storyboard strings become the cell's style, selection style and
 * accessory type, and the two built-in labels are created the first time they are asked for,
 * inside the content view. Each layout then frames whichever labels exist according to the style.
 * Switching to a style without a detail label removes one that was already made. Selection and
 * highlight calls are passed straight to ReusableCell's stored state.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace platform::ui {
namespace {

// The left and right margin of the built-in labels inside the content view.
constexpr double kLabelMargin = 15;

// Looks up a string value in a name table by exact, case-sensitive match: "value1" in kStyles
// gives Style::Value1, while "Value1" or a non-string value gives nothing, which the caller
// reports as the key not applied.
template <class Enum, std::size_t N>
std::optional<Enum> enumFrom(const Value& value,
                             const std::array<std::pair<std::string_view, Enum>, N>& names) {
  const auto* text = value.string();
  if (!text) {
    return std::nullopt;
  }
  for (const auto& [name, item] : names) {
    if (name == *text) {
      return item;
    }
  }
  return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, TableViewCell::Style>, 4> kStyles{{
    {"default", TableViewCell::Style::Default},
    {"value1", TableViewCell::Style::Value1},
    {"value2", TableViewCell::Style::Value2},
    {"subtitle", TableViewCell::Style::Subtitle},
}};

constexpr std::array<std::pair<std::string_view, TableViewCell::SelectionStyle>, 4>
    kSelectionStyles{{
        {"none", TableViewCell::SelectionStyle::None},
        {"blue", TableViewCell::SelectionStyle::Blue},
        {"gray", TableViewCell::SelectionStyle::Gray},
        {"default", TableViewCell::SelectionStyle::Default},
    }};

constexpr std::array<std::pair<std::string_view, TableViewCell::AccessoryType>, 5> kAccessories{{
    {"none", TableViewCell::AccessoryType::None},
    {"disclosureIndicator", TableViewCell::AccessoryType::DisclosureIndicator},
    {"detailDisclosureButton", TableViewCell::AccessoryType::DetailDisclosureButton},
    {"checkmark", TableViewCell::AccessoryType::Checkmark},
    {"detailButton", TableViewCell::AccessoryType::DetailButton},
}};

}  // namespace

TableViewCell::TableViewCell(Style style, std::string reuseIdentifier)
    : ReusableCell(Rect(0, 0, kDefaultWidth, kDefaultHeight), std::move(reuseIdentifier)),
      style_(style) {}

bool TableViewCell::setProperty(std::string_view key, const Value& value) {
  if (key == "style") {
    auto style = enumFrom(value, kStyles);
    if (!style) {
      return false;
    }
    style_ = *style;
    // Only the default style lacks a detail label, so switching to it drops an existing one;
    // layout then stops framing it and detailTextLabel stops returning it. Switching among the
    // other styles keeps the label with the font or colour it was created with.
    if (!hasDetailLabel() && detailTextLabel_) {
      detailTextLabel_->removeFromSuperview();
      detailTextLabel_.reset();
    }
    return true;
  }
  if (key == "selectionStyle") {
    auto style = enumFrom(value, kSelectionStyles);
    if (style) {
      setSelectionStyle(*style);
    }
    return style.has_value();
  }
  if (key == "accessoryType") {
    auto type = enumFrom(value, kAccessories);
    if (type) {
      setAccessoryType(*type);
    }
    return type.has_value();
  }
  // Any key not handled here goes to ReusableCell.
  return ReusableCell::setProperty(key, value);
}

std::shared_ptr<Label> TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    textLabel_->setName("textLabel");
    contentView()->addSubview(textLabel_);
    // A new label has no frame until the next layout, so one is requested.
    setNeedsLayout();
  }
  return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  if (!hasDetailLabel()) {
    return nullptr;
  }
  if (!detailTextLabel_) {
    detailTextLabel_ = std::make_shared<Label>();
    detailTextLabel_->setName("detailTextLabel");
    // The look is fixed at creation: subtitle gets a 12-point system font, the value styles get
    // gray text.
    if (style_ == Style::Subtitle) {
      detailTextLabel_->setFont(Font::systemFont(12));
    } else {
      detailTextLabel_->setTextColor(Color::gray());
    }
    contentView()->addSubview(detailTextLabel_);
    setNeedsLayout();
  }
  return detailTextLabel_;
}

void TableViewCell::setSelected(bool selected, bool /*animated*/) {
  storeSelected(selected);
}

void TableViewCell::setHighlighted(bool highlighted, bool /*animated*/) {
  storeHighlighted(highlighted);
}

void TableViewCell::layoutSubviews() {
  ReusableCell::layoutSubviews();
  const Size size = bounds().size;
  // Width between the two margins, never below zero: a 320-wide cell gives 290, and a cell
  // narrower than 30 gives 0.
  const double width = std::max(0.0, size.width - 2 * kLabelMargin);
  if (style_ == Style::Subtitle) {
    // The title over the subtitle, each in half the row.
    if (textLabel_) {
      textLabel_->setFrame(Rect(kLabelMargin, 0, width, size.height / 2));
    }
    if (detailTextLabel_) {
      // For a 44-high row, the title spans y 0 to 22 and the detail spans y 22 to 44.
      detailTextLabel_->setFrame(Rect(kLabelMargin, size.height / 2, width, size.height / 2));
    }
    return;
  }
  // The title fills the row for the default style, and also for a value style whose detail label
  // was never asked for.
  if (style_ == Style::Default || !detailTextLabel_) {
    if (textLabel_) {
      textLabel_->setFrame(Rect(kLabelMargin, 0, width, size.height));
    }
    return;
  }
  // The value styles: the title and the value side by side.
  if (textLabel_) {
    textLabel_->setFrame(Rect(kLabelMargin, 0, width / 2, size.height));
  }
  // The value styles split the width in half: with 290, the title is at x 15 with width 145 and
  // the value at x 160 with width 145.
  detailTextLabel_->setFrame(Rect(kLabelMargin + width / 2, 0, width / 2, size.height));
}

}  // namespace platform::ui
