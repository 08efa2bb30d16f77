#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
}

namespace orvek {

// The warning row of the account-information screen: a rounded card asking the player to
// complete and verify the profile.
class CellFirstInfo : public platform::ui::TableViewCell {
 public:
  std::string className() const override { return "CellFirstInfo"; }

  void setDataForCell(const std::string& text);

  std::shared_ptr<platform::ui::View> viewBorder() const { return viewBorder_.lock(); }
  std::shared_ptr<platform::ui::Label> labelWarning() const { return labelWarning_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 private:
  std::weak_ptr<platform::ui::View> viewBorder_;
  std::weak_ptr<platform::ui::Label> labelWarning_;
};

}  // namespace orvek
