#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/InterfaceOrientation.h"

namespace platform::ui {
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace orvek {

// One package row of the stand-alone package screen: the server's currency picture, the
// exchange value and the price. In landscape the rows stand in two columns, each row keeping a
// margin on its outer side.
class CellPaymentCardExchange : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CellPaymentCardExchange";
  // The outer margin of a row in the two-column layout.
  static constexpr double kOuterMargin = 20;

  CellPaymentCardExchange() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "CellPaymentCardExchange"; }

  void setDataForCellWithMoney(const std::string& money, const std::string& gold,
                               platform::ui::InterfaceOrientation orientation,
                               const platform::ui::IndexPath& index);

  const platform::ui::IndexPath& index() const { return index_; }

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::Label> labelMoney() const { return labelMoney_.lock(); }
  std::shared_ptr<platform::ui::Label> labelGold() const { return labelGold_.lock(); }
  std::shared_ptr<platform::ui::ImageView> cellImageView() const { return cellImageView_.lock(); }
  std::shared_ptr<platform::ui::LayoutConstraint> leftConstrain() const {
    return leftConstrain_.lock();
  }
  std::shared_ptr<platform::ui::LayoutConstraint> rightConstrain() const {
    return rightConstrain_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  bool connectConstraint(
      std::string_view name,
      const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) override;

 private:
  void setMargins(double left, double right) const;

  platform::ui::IndexPath index_;
  std::weak_ptr<platform::ui::Label> labelMoney_;
  std::weak_ptr<platform::ui::Label> labelGold_;
  std::weak_ptr<platform::ui::ImageView> cellImageView_;
  std::weak_ptr<platform::ui::LayoutConstraint> leftConstrain_;
  std::weak_ptr<platform::ui::LayoutConstraint> rightConstrain_;
};

}  // namespace orvek
