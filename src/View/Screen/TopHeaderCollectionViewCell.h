#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/TopHeaderCollectionViewCellDelegate.h"
#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {
class Button;
class CollectionView;
class Label;
}  // namespace platform::ui

namespace orvek {

// The title bar of the kit's collection screens, their first item: the page title with a back and
// a close button, whose taps go to the screen. It comes from its own nib,
// "TopHeaderCollectionViewCell" in the kit's resource bundle.
class TopHeaderCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kNibName = "TopHeaderCollectionViewCell";
  static constexpr const char* kReuseIdentifier = "TopHeaderCollectionViewCell";

  TopHeaderCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "TopHeaderCollectionViewCell"; }

  // Registers the bar's nib from the kit's resource bundle on `collection` under
  // kReuseIdentifier. False (and logged) when the bundle or the nib cannot be found or loaded.
  static bool registerNibOn(platform::ui::CollectionView& collection);

  // The title, and which of the two buttons show.
  void setTitleData(const std::string& title, bool showBackButton, bool showCloseButton);

  // Held weakly: the listener is the screen that owns the collection holding this bar, and a
  // bar that kept it would keep a closed screen alive.
  std::shared_ptr<TopHeaderCollectionViewCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TopHeaderCollectionViewCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // --- Actions -------------------------------------------------------------------------------
  void backButtonClicked(const std::shared_ptr<platform::ui::View>& sender);
  void closeButtonClicked(const std::shared_ptr<platform::ui::View>& sender);

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::Label> labelTopHeader() const { return labelTopHeader_.lock(); }
  std::shared_ptr<platform::ui::Button> backButton() const { return backButton_.lock(); }
  std::shared_ptr<platform::ui::Button> closeButton() const { return closeButton_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::weak_ptr<TopHeaderCollectionViewCellDelegate> delegate_;
  std::weak_ptr<platform::ui::Label> labelTopHeader_;
  std::weak_ptr<platform::ui::Button> backButton_;
  std::weak_ptr<platform::ui::Button> closeButton_;
};

}  // namespace orvek
