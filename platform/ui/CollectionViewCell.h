#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/OutletOwner.h"
#include "platform/ui/View.h"

namespace platform::ui {

// One item of a collection. What the item shows goes into contentView (a loaded cell's subviews
// are placed there).
//
// A collection reuses cells: prepareForReuse runs when a cell that left the screen is handed out
// again. The base clears only the selection and highlight, so whatever a subclass put in its
// outlets is still there for the next item; screens rely on that.
class CollectionViewCell : public View, public OutletOwner {
 public:
  static constexpr double kDefaultSide = 50;

  explicit CollectionViewCell(Rect frame = Rect(0, 0, kDefaultSide, kDefaultSide));

  std::string className() const override { return "CollectionViewCell"; }
  std::string describe() const override;
  // reuseIdentifier, selected, highlighted; then View's.
  bool setProperty(std::string_view key, const platform::Value& value) override;

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

  // The view the item's content lives in, as large as the cell; always the back-most subview.
  std::shared_ptr<View> contentView();

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);

  // Runs when the collection hands this cell out again. Subclasses that override it call the
  // base.
  virtual void prepareForReuse();

  void layoutSubviews() override;

 private:
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace platform::ui
