#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "View/Screen/TradePagerDelegate.h"
#include "platform/ui/OutletOwner.h"

namespace platform::ui {
class Button;
class LayoutConstraint;
class View;
}  // namespace platform::ui

namespace orvek {

// The behaviour of the trade-history pager row, shared by its table-row and collection-item
// forms: up to four page-number buttons around the current page, with "..." for the pages left
// out, the current page highlighted, and first, back, next and last buttons. A tap only tells
// the listener which zero-based page to request; the row changes when its owner sets it up again
// with the reply.
//
// The cell that holds it forwards its outlet, constraint and action bindings here, so both cells
// bind the same names to the same behaviour.
class TradePager {
 public:
  static constexpr int kNumberButtonCount = 4;
  // The button group's horizontal offset for two, three and any other page count; a single page
  // keeps the layout's own.
  static constexpr double kOffsetTwoPages = -15;
  static constexpr double kOffsetThreePages = -35;
  static constexpr double kOffsetManyPages = -50;
  static constexpr const char* kEllipsis = "...";

  // Sets the row up for `totalPage` pages with the zero-based page `currentPage` on show: which
  // buttons show, where the group stands, and the numbers and highlight (setTextForCell). A
  // current page outside the count is taken as the nearest page that exists; a count of 0 or
  // less (a reply without one) is unknown and shows every button.
  void setDataForCell(std::int32_t totalPage, std::int32_t currentPage);
  // Titles and highlight of the four number buttons for the last set-up.
  void setTextForCell();

  std::int32_t totalPage() const { return totalPage_; }
  // One-based.
  std::int32_t currentPage() const { return currentPage_; }
  // Which window the number buttons show: 1 to 3 while the current page is 1 to 3 (its number
  // sits on that button), 4 from page 4 on; 0 until the first set-up.
  std::int32_t currentButton() const { return currentButton_; }

  // Held weakly: the listener owns the list this row belongs to.
  std::shared_ptr<TradePagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TradePagerDelegate> delegate) { delegate_ = std::move(delegate); }

  // --- Actions -------------------------------------------------------------------------------

  void button1Clicked() { numberButtonClicked(0); }
  void button2Clicked() { numberButtonClicked(1); }
  void button3Clicked() { numberButtonClicked(2); }
  void button4Clicked() { numberButtonClicked(3); }
  void backToFirst();
  void back();
  void next();
  void nextToend();

  // --- Outlets -------------------------------------------------------------------------------

  // `index` 0 to 3, left to right.
  std::shared_ptr<platform::ui::Button> numberButton(int index) const;
  std::shared_ptr<platform::ui::Button> button1() const { return numberButton(0); }
  std::shared_ptr<platform::ui::Button> button2() const { return numberButton(1); }
  std::shared_ptr<platform::ui::Button> button3() const { return numberButton(2); }
  std::shared_ptr<platform::ui::Button> button4() const { return numberButton(3); }
  std::shared_ptr<platform::ui::Button> buttonBackToFirst() const {
    return buttonBackToFirst_.lock();
  }
  std::shared_ptr<platform::ui::Button> buttonBack() const { return buttonBack_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonNext() const { return buttonNext_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonNextToEnd() const { return buttonNextToEnd_.lock(); }
  std::shared_ptr<platform::ui::LayoutConstraint> contrantCenter() const {
    return contrantCenter_.lock();
  }

  // The bindings of the row's layout; false for a name the pager does not have.
  bool connectOutlet(std::string_view name, const std::shared_ptr<platform::ui::View>& view);
  bool connectConstraint(std::string_view name,
                         const std::shared_ptr<platform::ui::LayoutConstraint>& constraint);
  // The handler of an action of the row, or an empty one. It captures this pager: the loader
  // reaches it only through a weak reference to the cell that holds it.
  platform::ui::OutletOwner::Action actionNamed(std::string_view selector);

 private:
  bool isSetUp() const { return currentButton_ >= 1 && currentButton_ <= kNumberButtonCount; }
  void numberButtonClicked(int index);
  void showButtons(std::int32_t totalPage);
  double offsetFor(std::int32_t totalPage) const;
  void setOffset(double constant);
  std::weak_ptr<platform::ui::Button>* outletSlot(std::string_view name);

  std::int32_t totalPage_ = 0;
  std::int32_t currentPage_ = 0;
  std::int32_t currentButton_ = 0;
  std::weak_ptr<TradePagerDelegate> delegate_;

  std::array<std::weak_ptr<platform::ui::Button>, kNumberButtonCount> numberButtons_;
  std::weak_ptr<platform::ui::Button> buttonBackToFirst_;
  std::weak_ptr<platform::ui::Button> buttonBack_;
  std::weak_ptr<platform::ui::Button> buttonNext_;
  std::weak_ptr<platform::ui::Button> buttonNextToEnd_;
  std::weak_ptr<platform::ui::LayoutConstraint> contrantCenter_;
  // The group's offset as the layout gives it, which a single page goes back to: a reused row
  // would otherwise keep the offset of whatever page count it showed before.
  double layoutOffset_ = 0;
};

}  // namespace orvek
