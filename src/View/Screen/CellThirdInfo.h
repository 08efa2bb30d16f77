#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
}

namespace orvek {

// The information row of the account-information screen: a rounded card with a text. The
// screen keeps a place for it, but nothing in the kit asks for it to be shown yet.
class CellThirdInfo : public platform::ui::TableViewCell {
 public:
  std::string className() const override { return "CellThirdInfo"; }

  // Unlike the warning row, the card is rounded without clipping: nothing inside overhangs it.
  void setDataForCell(const std::string& text);

  std::shared_ptr<platform::ui::View> viewBorder() const { return viewBorder_.lock(); }
  std::shared_ptr<platform::ui::Label> labelInfo() const { return labelInfo_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 private:
  std::weak_ptr<platform::ui::View> viewBorder_;
  std::weak_ptr<platform::ui::Label> labelInfo_;
};

}  // namespace orvek
