#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class LayoutConstraint;
}

namespace orvek {

// The column titles of the full-screen trade history (reuse identifier "CellMenuHistoryTrade"),
// a prototype of the storyboard whose texts are fixed there.
class CellMenuHistoryTrade : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CellMenuHistoryTrade";

  CellMenuHistoryTrade() : TableViewCell(Style::Default, kReuseIdentifier) {}

  std::string className() const override { return "CellMenuHistoryTrade"; }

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
