#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
}

namespace orvek {

// A price-and-value table row kept for layouts that name it; the kit fills none.
class VCPaymentCustomCell : public platform::ui::TableViewCell {
 public:
  std::string className() const override { return "VCPaymentCustomCell"; }

  std::shared_ptr<platform::ui::Label> lbPrice() const { return lbPrice_.lock(); }
  std::shared_ptr<platform::ui::Label> lbGold() const { return lbGold_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 private:
  std::weak_ptr<platform::ui::Label> lbPrice_;
  std::weak_ptr<platform::ui::Label> lbGold_;
};

}  // namespace orvek
