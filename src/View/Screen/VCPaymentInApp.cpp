/*
 * Runs the store package screen as the data source and flow-layout delegate of its collection
 * view. Section 0 holds one title bar item, section 1 holds one item per StorePackages entry, and
 * a tap on a package item calls StorePackages::buy with its index. currentRotation_ is the shared
 * state: viewWillAppear and the rotation callback set it and then reload, and cell filling, item
 * sizes, section insets and the background picture all read it. Every exit ends in close(), which
 * posts Event_ATCloseVC before dismissing, or in pop(), which goes back one screen.
 */
#include "View/Screen/VCPaymentInApp.h"

#include "Data/SDKConfig.h"
#include "Utility/EventNames.h"
#include "Utility/XUtility.h"
#include "View/Screen/CellPaymentCardExchange.h"
#include "View/Screen/StorePackages.h"
#include "View/Screen/TopHeaderCollectionViewCell.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/Screen.h"

namespace orvek {

namespace {

using platform::ui::CollectionView;
using platform::ui::CollectionViewCell;
using platform::ui::IndexPath;
using platform::ui::View;

// Index of the title bar section; every other section index is treated as the package section.
constexpr int kTitleBarSection = 0;

}  // namespace

// shared_from_this needs the screen to be owned by a shared_ptr already. The static cast holds
// because the object is a VCPaymentInApp.
std::shared_ptr<VCPaymentInApp> VCPaymentInApp::self() {
  return std::static_pointer_cast<VCPaymentInApp>(shared_from_this());
}

// --- Appearing and rotating ----------------------------------------------------------------------

void VCPaymentInApp::viewWillAppear(bool animated) {
  VCBase::viewWillAppear(animated);
  // The header nib is registered before the reload below, so that reload can dequeue kCellHeader.
  if (auto collection = collectionView()) {
    TopHeaderCollectionViewCell::registerNibOn(*collection);
    collection->setBackgroundColor(platform::ui::Color::clear());
  } else {
    platform::Log::write("VCPaymentInApp: the layout has no package collection");
  }
  // The orientation is read on every appearance, not only on rotation, so the first layout matches
  // how the device is held.
  currentRotation_ = platform::ui::Application::shared().statusBarOrientation();
  hiddenFooter();
  // Items built before this point (the collection may lay out as soon as the scene loads) know
  // neither the title bar's nib nor the orientation.
  reload();
}

void VCPaymentInApp::willAnimateRotationToInterfaceOrientation(
    platform::ui::InterfaceOrientation orientation, double /*duration*/) {
  currentRotation_ = orientation;
  reload();
}

void VCPaymentInApp::reload() {
  if (auto collection = collectionView()) {
    collection->reloadData();
  }
}

void VCPaymentInApp::hiddenFooter() {
  const bool hidden = !SDKConfig::getInstance()->isHiddenTradeButton();
  // The labels are wrapped as shared_ptr<View> so all three fit one initializer list. An outlet
  // that never bound, or whose view is gone, gives null and is skipped.
  for (const auto& view : {viewFooter(), std::shared_ptr<View>(labelHotline()),
                           std::shared_ptr<View>(labelCopyright())}) {
    if (view) {
      view->setHidden(hidden);
    }
  }
}

void VCPaymentInApp::setBackgroundImage() {
  if (auto background = imageBackground()) {
    // Landscape picks the image named backgroundLoginVertical; any other orientation picks
    // backgroundLogin.
    const bool landscape = platform::ui::isLandscape(currentRotation_);
    background->setImage(XUtility::getInstance()->getImage(landscape ? "backgroundLoginVertical"
                                                                     : "backgroundLogin"));
  }
}

// --- Closing -------------------------------------------------------------------------------------

void VCPaymentInApp::close() {
  // The launcher may release whatever presents this screen while it hears the post.
  const auto keepAlive = self();
  // The post goes out before the dismissal, so listeners hear it while the screen is still
  // presented.
  platform::NotificationCenter::defaultCenter().post(Event_ATCloseVC);
  dismissViewController(true);
}

// Prefers the stack the screen is in and falls back to the handed-on controller. With neither,
// nothing happens.
void VCPaymentInApp::pop() {
  auto stack = navigationController();
  if (!stack) {
    stack = refNavController();
  }
  if (stack) {
    stack->popViewController(true);
  }
}

void VCPaymentInApp::delegateBackButton() {
  const auto stack = navigationController();
  // Without a stack to go back in, back can only close the screen.
  if (!stack || stack->viewControllers().empty() ||
      stack->viewControllers().front().get() == this) {
    // The front of the stack is its root, so at the root back closes instead of popping.
    close();
  } else {
    pop();
  }
}

void VCPaymentInApp::delegateCloseButton() {
  close();
}

void VCPaymentInApp::onBtnClose(const std::shared_ptr<View>& /*sender*/) {
  close();
}

// The scene's back button always pops, unlike the title bar's back, which closes at the root.
void VCPaymentInApp::onBtnBack(const std::shared_ptr<View>& /*sender*/) {
  pop();
}

// --- Collection ----------------------------------------------------------------------------------

int VCPaymentInApp::numberOfSections(CollectionView& /*collectionView*/) {
  // Always two sections; the package section is empty when StorePackages::count() is 0.
  return 2;
}

int VCPaymentInApp::numberOfItems(CollectionView& /*collectionView*/, int section) {
  // With 5 store packages the collection shows 1 + 5 items.
  return section == kTitleBarSection ? 1 : static_cast<int>(StorePackages::count());
}

std::shared_ptr<CollectionViewCell> VCPaymentInApp::cellForItem(CollectionView& collectionView,
                                                                const IndexPath& indexPath) {
  if (indexPath.section == kTitleBarSection) {
    // If the cast fails, the dequeued cell is still returned, just not configured.
    auto cell = collectionView.dequeueReusableCell(kCellHeader, indexPath);
    if (auto bar = std::dynamic_pointer_cast<TopHeaderCollectionViewCell>(cell)) {
      bar->setBackgroundColor(platform::ui::Color::clear());
      // The screen itself answers the bar's back and close buttons, through delegateBackButton and
      // delegateCloseButton.
      bar->setDelegate(std::static_pointer_cast<TopHeaderCollectionViewCellDelegate>(self()));
      bar->setTitleData(kTitle, true, true);
    }
    return cell;
  }
  auto cell = collectionView.dequeueReusableCell(kCellId, indexPath);
  auto row = std::dynamic_pointer_cast<CellPaymentCardExchange>(cell);
  // The row is left unfilled when at gives no package, or when the cell is not a
  // CellPaymentCardExchange.
  const auto package = StorePackages::at(indexPath.item());
  if (row && package) {
    // The row gets the orientation stored at the last appearance or rotation, along with the two
    // money values.
    row->setDataForCellWithMoney(package->price(), package->exchangePrice(), currentRotation_,
                                 indexPath);
  }
  return cell;
}

std::optional<platform::ui::Size> VCPaymentInApp::sizeForItem(
    CollectionView& /*collectionView*/, platform::ui::CollectionViewFlowLayout& /*layout*/,
    const IndexPath& indexPath) {
  // Widths come from the main screen's bounds, not the collection's. On an 896-point-wide
  // landscape screen the title bar is 896 by 150 and each package row is 448 by 90, so two rows
  // fit on a line.
  const double width = platform::ui::Screen::main().bounds().width();
  if (indexPath.section == kTitleBarSection) {
    return platform::ui::Size{width, kTitleBarHeight};
  }
  if (platform::ui::isLandscape(currentRotation_)) {
    return platform::ui::Size{width / 2, kLandscapeRowHeight};
  }
  return platform::ui::Size{width, kPortraitRowHeight};
}

std::optional<platform::ui::EdgeInsets> VCPaymentInApp::insetForSection(
    CollectionView& /*collectionView*/, platform::ui::CollectionViewFlowLayout& /*layout*/,
    int section) {
  // The title bar and landscape rows get zero insets, so the half-width rows fill the line.
  // Portrait package rows get 20 points on the left and right.
  if (section == kTitleBarSection || platform::ui::isLandscape(currentRotation_)) {
    return platform::ui::EdgeInsets{};
  }
  return platform::ui::EdgeInsets{0, kPortraitSideInset, 0, kPortraitSideInset};
}

void VCPaymentInApp::didSelectItem(CollectionView& /*collectionView*/, const IndexPath& indexPath) {
  if (indexPath.section != kTitleBarSection) {
    // The title bar is never a purchase; a package item buys by its index within the package
    // section.
    StorePackages::buy(indexPath.item());
  }
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool VCPaymentInApp::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  // Maps storyboard outlet names to weak members. The table is static, so it is built once.
  static constexpr platform::ui::OutletEntry<VCPaymentInApp> kOutlets[] = {
      {"imageBackground", &platform::ui::bindOutlet<&VCPaymentInApp::imageBackground_>},
      {"collectionView", &platform::ui::bindOutlet<&VCPaymentInApp::collectionView_>},
      {"viewFooter", &platform::ui::bindOutlet<&VCPaymentInApp::viewFooter_>},
      {"labelHotline", &platform::ui::bindOutlet<&VCPaymentInApp::labelHotline_>},
      {"labelCopyright", &platform::ui::bindOutlet<&VCPaymentInApp::labelCopyright_>},
  };
  // A result, true or false, ends the lookup here; only an empty result passes the name on to
  // VCBase.
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return VCBase::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action VCPaymentInApp::actionNamed(std::string_view selector) {
  static constexpr platform::ui::ActionEntry<VCPaymentInApp> kActions[] = {
      {"onBtnClose:", &VCPaymentInApp::onBtnClose},
      {"onBtnBack:", &VCPaymentInApp::onBtnBack},
  };
  // Selectors keep the trailing colon of an action that takes a sender. Unknown selectors fall to
  // VCBase.
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return VCBase::actionNamed(selector);
}

}  // namespace orvek
