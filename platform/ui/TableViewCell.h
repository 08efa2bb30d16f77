#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/ReusableCell.h"

namespace platform::ui {

class Label;

// One row of a table. What the row shows goes into contentView (a loaded cell's subviews are
// placed there); the built-in labels exist only for the styles that have them and are made when
// first asked for; they describe their own texts on the dump lines below the cell's. Reuse, the
// content view and the selection state work as ReusableCell says.
class TableViewCell : public ReusableCell {
 public:
  enum class Style { Default, Value1, Value2, Subtitle };
  enum class SelectionStyle { None, Blue, Gray, Default };
  enum class AccessoryType {
    None,
    DisclosureIndicator,
    DetailDisclosureButton,
    Checkmark,
    DetailButton
  };

  static constexpr double kDefaultWidth = 320;
  static constexpr double kDefaultHeight = 44;

  explicit TableViewCell(Style style = Style::Default, std::string reuseIdentifier = {});

  std::string className() const override { return "TableViewCell"; }
  // style ("default", "value1", "value2", "subtitle"), selectionStyle ("none", "blue", "gray",
  // "default"), accessoryType ("none", "disclosureIndicator", "detailDisclosureButton",
  // "checkmark", "detailButton"); then ReusableCell's.
  bool setProperty(std::string_view key, const platform::Value& value) override;

  Style style() const { return style_; }

  // The main text label, inside contentView.
  std::shared_ptr<Label> textLabel();
  // The second label of the subtitle and value styles; nothing for the default style.
  std::shared_ptr<Label> detailTextLabel();

  virtual void setSelected(bool selected, bool animated);
  virtual void setHighlighted(bool highlighted, bool animated);
  SelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(SelectionStyle style) { selectionStyle_ = style; }
  AccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(AccessoryType type) { accessoryType_ = type; }

  void layoutSubviews() override;

 protected:
  void setSelectedFromProperty(bool selected) override { setSelected(selected, false); }
  void setHighlightedFromProperty(bool highlighted) override { setHighlighted(highlighted, false); }

 private:
  bool hasDetailLabel() const { return style_ != Style::Default; }

  Style style_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  SelectionStyle selectionStyle_ = SelectionStyle::Default;
  AccessoryType accessoryType_ = AccessoryType::None;
};

}  // namespace platform::ui
