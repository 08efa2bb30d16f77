#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/TopHeaderTableViewCellDelegate.h"
#include "platform/ui/Color.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Label;
class TableView;
}  // namespace platform::ui

namespace orvek {

// The title bar of the kit's table screens, their first row: the page title with a back and a
// close button, whose taps go to the screen. It comes from its own nib, "TopHeaderTableViewCell"
// in the kit's resource bundle, not from a prototype of the screen's scene.
class TopHeaderTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "TopHeaderTableViewCell";
  static constexpr const char* kReuseIdentifier = "TopHeaderTableViewCell";

  TopHeaderTableViewCell() : TableViewCell(Style::Default, kReuseIdentifier) {}

  std::string className() const override { return "TopHeaderTableViewCell"; }

  // Registers the bar's nib from the kit's resource bundle on `table` under kReuseIdentifier.
  // False (and logged) when the bundle or the nib cannot be found or loaded.
  static bool registerNibOn(platform::ui::TableView& table);

  // The title, and which of the two buttons show.
  void setTitleData(const std::string& title, bool showBackButton, bool showCloseButton);
  // The colour of the title and of both buttons' titles. The bar is drawn for a dark screen; a
  // screen with a light background sets a dark colour so that the bar stays readable.
  void setTextColor(const platform::ui::Color& color);

  // Held weakly: the listener is the screen that owns the table holding this row.
  std::shared_ptr<TopHeaderTableViewCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TopHeaderTableViewCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // --- Actions -------------------------------------------------------------------------------

  void backButtonClicked(const std::shared_ptr<platform::ui::View>& sender);
  void closeButtonClicked(const std::shared_ptr<platform::ui::View>& sender);

  // --- Outlets -------------------------------------------------------------------------------

  std::shared_ptr<platform::ui::Label> labelPageTitle() const { return labelPageTitle_.lock(); }
  std::shared_ptr<platform::ui::Button> backButton() const { return backButton_.lock(); }
  std::shared_ptr<platform::ui::Button> closeButton() const { return closeButton_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::weak_ptr<TopHeaderTableViewCellDelegate> delegate_;
  std::weak_ptr<platform::ui::Label> labelPageTitle_;
  std::weak_ptr<platform::ui::Button> backButton_;
  std::weak_ptr<platform::ui::Button> closeButton_;
};

}  // namespace orvek
