#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/OutletOwner.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Label;

// One row of a table. What the row shows goes into contentView (a loaded cell's subviews are
// placed there); the built-in labels exist only for the styles that have them and are made when
// first asked for.
//
// A table reuses cells: prepareForReuse runs when a cell that left the screen is handed out
// again. The base clears only the selection and highlight, so whatever a subclass put in its
// outlets is still there for the next row; that is how the phone behaves and screens rely on it.
class TableViewCell : public View, public OutletOwner {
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
  std::string describe() const override;
  // reuseIdentifier, style ("default", "value1", "value2", "subtitle"), selectionStyle ("none",
  // "blue", "gray", "default"), accessoryType ("none", "disclosureIndicator",
  // "detailDisclosureButton", "checkmark", "detailButton"), selected, highlighted; then View's.
  bool setProperty(std::string_view key, const platform::Value& value) override;

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
  Style style() const { return style_; }

  // The view the row's content lives in, as large as the cell; always the back-most subview.
  std::shared_ptr<View> contentView();
  // The main text label, inside contentView.
  std::shared_ptr<Label> textLabel();
  // The second label of the subtitle and value styles; nothing for the default style.
  std::shared_ptr<Label> detailTextLabel();

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated);
  SelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(SelectionStyle style) { selectionStyle_ = style; }
  AccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(AccessoryType type) { accessoryType_ = type; }

  // Runs when the table hands this cell out again. Subclasses that override it call the base.
  virtual void prepareForReuse();

  void layoutSubviews() override;

 private:
  bool hasDetailLabel() const { return style_ != Style::Default; }

  std::string reuseIdentifier_;
  Style style_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  bool selected_ = false;
  bool highlighted_ = false;
  SelectionStyle selectionStyle_ = SelectionStyle::Default;
  AccessoryType accessoryType_ = AccessoryType::None;
};

}  // namespace platform::ui
