#pragma once

#include <string>

#include "platform/ui/ReusableCell.h"

namespace platform::ui {

// One item of a collection. What the item shows goes into contentView (a loaded cell's subviews
// are placed there). Reuse, the content view and the selection state work as ReusableCell says.
class CollectionViewCell : public ReusableCell {
 public:
  static constexpr double kDefaultSide = 50;

  explicit CollectionViewCell(Rect frame = Rect(0, 0, kDefaultSide, kDefaultSide));

  std::string className() const override { return "CollectionViewCell"; }

  virtual void setSelected(bool selected);
  virtual void setHighlighted(bool highlighted);

 protected:
  void setSelectedFromProperty(bool selected) override { setSelected(selected); }
  void setHighlightedFromProperty(bool highlighted) override { setHighlighted(highlighted); }
};

}  // namespace platform::ui
