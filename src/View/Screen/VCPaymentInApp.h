#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "View/Screen/TopHeaderCollectionViewCellDelegate.h"
#include "View/Screen/VCBase.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/InterfaceOrientation.h"

namespace platform::ui {
class CollectionView;
class ImageView;
class Label;
class View;
}  // namespace platform::ui

namespace orvek {

// The stand-alone store package screen: a title bar over one row per store package, with its
// price and exchange value; a tap on a row starts the package's store purchase. Portrait shows
// one column, landscape two. Nothing in the kit opens it: a game that wants it takes the scene
// kStoryboardIdentifier from the storyboard "Screen" and presents it, best as the root of a
// navigation controller, where back closes it.
class VCPaymentInApp : public VCBase,
                       public platform::ui::CollectionViewDataSource,
                       public platform::ui::CollectionViewDelegateFlowLayout,
                       public TopHeaderCollectionViewCellDelegate {
 public:
  static constexpr const char* kStoryboardIdentifier = "VCPaymentInApp";
  static constexpr const char* kTitle = "THANH TOÁN IAP";
  static constexpr const char* kCellHeader = "TopHeaderCollectionViewCell";
  static constexpr const char* kCellId = "CellPaymentCardExchange";
  static constexpr double kTitleBarHeight = 150;
  static constexpr double kPortraitRowHeight = 65;
  static constexpr double kLandscapeRowHeight = 90;
  static constexpr double kPortraitSideInset = 20;

  std::string className() const override { return "VCPaymentInApp"; }

  void viewWillAppear(bool animated) override;
  void willAnimateRotationToInterfaceOrientation(platform::ui::InterfaceOrientation orientation,
                                                 double duration) override;

  // The footer's hotline and copyright show only where the server hides the trade entries.
  void hiddenFooter();
  // The background picture by orientation; the screen's own flow leaves the scene's picture.
  void setBackgroundImage();

  platform::ui::InterfaceOrientation currentRotation() const { return currentRotation_; }

  // --- Scene actions -------------------------------------------------------------------------
  void onBtnClose(const std::shared_ptr<platform::ui::View>& sender);
  void onBtnBack(const std::shared_ptr<platform::ui::View>& sender);

  // --- Title bar -----------------------------------------------------------------------------
  // Closes the screen at the root of its navigation stack, else goes back one screen.
  void delegateBackButton() override;
  void delegateCloseButton() override;

  // --- Collection ----------------------------------------------------------------------------
  // Section 0 is the title bar; section 1 the packages.
  int numberOfSections(platform::ui::CollectionView& collectionView) override;
  int numberOfItems(platform::ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(
      platform::ui::CollectionView& collectionView,
      const platform::ui::IndexPath& indexPath) override;
  std::optional<platform::ui::Size> sizeForItem(platform::ui::CollectionView& collectionView,
                                                platform::ui::CollectionViewFlowLayout& layout,
                                                const platform::ui::IndexPath& indexPath) override;
  std::optional<platform::ui::EdgeInsets> insetForSection(
      platform::ui::CollectionView& collectionView, platform::ui::CollectionViewFlowLayout& layout,
      int section) override;
  void didSelectItem(platform::ui::CollectionView& collectionView,
                     const platform::ui::IndexPath& indexPath) override;

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::ImageView> imageBackground() const {
    return imageBackground_.lock();
  }
  std::shared_ptr<platform::ui::CollectionView> collectionView() const {
    return collectionView_.lock();
  }
  std::shared_ptr<platform::ui::View> viewFooter() const { return viewFooter_.lock(); }
  std::shared_ptr<platform::ui::Label> labelHotline() const { return labelHotline_.lock(); }
  std::shared_ptr<platform::ui::Label> labelCopyright() const { return labelCopyright_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::shared_ptr<VCPaymentInApp> self();
  void close();
  void pop();
  void reload();

  platform::ui::InterfaceOrientation currentRotation_ = platform::ui::InterfaceOrientation::Unknown;

  std::weak_ptr<platform::ui::ImageView> imageBackground_;
  std::weak_ptr<platform::ui::CollectionView> collectionView_;
  std::weak_ptr<platform::ui::View> viewFooter_;
  std::weak_ptr<platform::ui::Label> labelHotline_;
  std::weak_ptr<platform::ui::Label> labelCopyright_;
};

}  // namespace orvek
