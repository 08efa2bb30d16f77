#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {
class LayoutConstraint;
}

namespace orvek {

// The column titles of the main panel's trade-history tab (reuse identifier
// "CellMenuCollectionViewCell"), whose texts are fixed in its layout.
class CellMenuCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CellMenuCollectionViewCell";

  CellMenuCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "CellMenuCollectionViewCell"; }

  // Kept for the layout's use; no logic moves them.
  std::shared_ptr<platform::ui::LayoutConstraint> contraintCenter() const {
    return contraintCenter_.lock();
  }
  std::shared_ptr<platform::ui::LayoutConstraint> widthTime() const { return widthTime_.lock(); }

  bool connectConstraint(
      std::string_view name,
      const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) override;

 private:
  std::weak_ptr<platform::ui::LayoutConstraint> contraintCenter_;
  std::weak_ptr<platform::ui::LayoutConstraint> widthTime_;
};

}  // namespace orvek
