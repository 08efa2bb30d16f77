#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/OutletOwner.h"
#include "platform/ui/View.h"

namespace platform::ui {

// What a table's row and a collection's item have in common: the reuse identifier their list
// files them under, the content view their subviews live in, and the selected and highlighted
// state the list sets.
//
// A list reuses cells: prepareForReuse runs when a cell that left the screen is handed out
// again. It clears only the selection and highlight, so whatever a subclass put in its outlets
// is still there for the next row or item; that is how the phone behaves and screens rely on it.
class ReusableCell : public View, public OutletOwner {
 public:
  // The reuse identifier and the state follow the view's own line.
  std::string describe() const override;
  // A cell is its layer and its content view.
  bool draw(Painter& /*painter*/, const Rect& /*bounds*/) const override { return true; }
  // reuseIdentifier, selected, highlighted; then View's.
  bool setProperty(std::string_view key, const platform::Value& value) override;

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

  // The view the cell's content lives in, as large as the cell; always the back-most subview.
  std::shared_ptr<View> contentView();

  bool isSelected() const { return selected_; }
  bool isHighlighted() const { return highlighted_; }

  // Runs when the list hands this cell out again. Subclasses that override it call the base.
  virtual void prepareForReuse();

  void layoutSubviews() override;

 protected:
  ReusableCell(Rect frame, std::string reuseIdentifier);

  // A row's setters take an animation flag and an item's do not, so each kind says how a stored
  // "selected" or "highlighted" reaches its own (overridable) setter.
  virtual void setSelectedFromProperty(bool selected) = 0;
  virtual void setHighlightedFromProperty(bool highlighted) = 0;
  // What the kinds' setters store.
  void storeSelected(bool selected) {
    selected_ = selected;
    setNeedsDisplay();
  }
  void storeHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
  }

 private:
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace platform::ui
