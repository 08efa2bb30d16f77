/*
 * Registers the kit's screen controllers and cell or view classes with a platform class registry,
 * each under a string name equal to its class name, so they can later be created from that name
 * alone. Controllers go through registerController and cells or other views through registerView;
 * the overload without arguments routes everything into the shared registry exactly once per
 * process. Any code that builds a screen or cell by name depends on these registrations having run
 * first, and a class left out here cannot be made by name.
 */
#include "View/KitClassRegistry.h"

#include <mutex>

#include "View/PopUpPasswordViewController.h"
#include "View/Screen/AlertVC.h"
#include "View/Screen/CellAssistanceGoldError.h"
#include "View/Screen/CellAssistanceHorizotal.h"
#include "View/Screen/CellButtonHistoryTrade.h"
#include "View/Screen/CellButtonTransactionCollectionViewCell.h"
#include "View/Screen/CellDetailHistoryTrade.h"
#include "View/Screen/CellDetailTransactionCollectionViewCell.h"
#include "View/Screen/CellFirstInfo.h"
#include "View/Screen/CellFourthInfo.h"
#include "View/Screen/CellMenuCollectionViewCell.h"
#include "View/Screen/CellMenuHistoryTrade.h"
#include "View/Screen/CellPaymentCardExchange.h"
#include "View/Screen/CellRegisterHorizotal.h"
#include "View/Screen/CellSecondInfo.h"
#include "View/Screen/CellThirdInfo.h"
#include "View/Screen/FacebookLoginViewController.h"
#include "View/Screen/GameErrorCollectionViewCell.h"
#include "View/Screen/IAPCollectionViewCell.h"
#include "View/Screen/IAPItemCollectionViewCell.h"
#include "View/Screen/InfoCollectionViewCell.h"
#include "View/Screen/LabelOnlyCollectionViewCell.h"
#include "View/Screen/MainViewController.h"
#include "View/Screen/MoneyErrorCollectionViewCell.h"
#include "View/Screen/NotificationCollectionViewCell.h"
#include "View/Screen/RuleViewController.h"
#include "View/Screen/TagsCollectionViewCell.h"
#include "View/Screen/TopHeaderCollectionViewCell.h"
#include "View/Screen/TopHeaderTableViewCell.h"
#include "View/Screen/TradeHistoryCollectionViewCell.h"
#include "View/Screen/UpdateInfoCollectionViewCell.h"
#include "View/Screen/VCAssistance.h"
#include "View/Screen/VCBase.h"
#include "View/Screen/VCConfirmPass.h"
#include "View/Screen/VCForgotPassword.h"
#include "View/Screen/VCHistoryTrade.h"
#include "View/Screen/VCLogin.h"
#include "View/Screen/VCPaymentCustomCell.h"
#include "View/Screen/VCPaymentInApp.h"
#include "View/Screen/VCRegisterNew.h"
#include "View/Screen/VCUpdateInfo.h"
#include "View/Screen/VCUpdateProfile.h"
#include "View/Screen/VCUpdateUserInfo.h"
#include "View/Screen/VCUserInfo.h"
#include "View/Screen/WebviewCollectionViewCell.h"
#include "platform/packs/PlaceholderTextView.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionViewCell.h"

namespace orvek {

// Fills the given registry, not only the shared one, so it can also be used to fill a separate
// registry. Each name string must match the class exactly: a typo would register a name that no
// lookup asks for, and nothing here checks for it.
void KitClassRegistry::registerClasses(platform::ui::ClassRegistry& registry) {
  // The screens' common base is registered as well, so a screen declared by this base name can
  // still be built even without a more specific class.
  registry.registerController<VCBase>("VCBase");
  registry.registerController<AlertVC>("AlertVC");
  registry.registerController<VCLogin>("VCLogin");
  registry.registerController<VCForgotPassword>("VCForgotPassword");
  registry.registerController<FacebookLoginViewController>("FacebookLoginViewController");
  registry.registerController<VCRegisterNew>("VCRegisterNew");
  registry.registerController<RuleViewController>("RuleViewController");
  registry.registerController<VCUserInfo>("VCUserInfo");
  registry.registerController<VCUpdateUserInfo>("VCUpdateUserInfo");
  // From here on, the controllers and the cells of their lists are mixed; which call is used
  // depends only on whether the class is a controller or a view, not on the order.
  registry.registerView<CellRegisterHorizotal>("CellRegisterHorizotal");
  registry.registerView<CellButtonHistoryTrade>("CellButtonHistoryTrade");
  // The argument wraps onto the next line; it is still a single name, identical to the class name.
  registry.registerView<CellButtonTransactionCollectionViewCell>(
      "CellButtonTransactionCollectionViewCell");
  registry.registerView<TopHeaderTableViewCell>("TopHeaderTableViewCell");
  registry.registerController<VCHistoryTrade>("VCHistoryTrade");
  registry.registerView<CellMenuHistoryTrade>("CellMenuHistoryTrade");
  registry.registerView<CellDetailHistoryTrade>("CellDetailHistoryTrade");
  registry.registerView<CellMenuCollectionViewCell>("CellMenuCollectionViewCell");
  registry.registerView<CellDetailTransactionCollectionViewCell>(
      "CellDetailTransactionCollectionViewCell");
  registry.registerView<TradeHistoryCollectionViewCell>("TradeHistoryCollectionViewCell");
  registry.registerController<VCUpdateInfo>("VCUpdateInfo");
  registry.registerController<VCUpdateProfile>("VCUpdateProfile");
  registry.registerController<VCConfirmPass>("VCConfirmPass");
  registry.registerView<CellFirstInfo>("CellFirstInfo");
  registry.registerView<CellSecondInfo>("CellSecondInfo");
  registry.registerView<CellThirdInfo>("CellThirdInfo");
  registry.registerView<CellFourthInfo>("CellFourthInfo");
  // Five names registered here, this one among them, are the same strings ATView passes when it
  // opens screens: "MainViewController", "VCUpdateInfo", "VCHistoryTrade", "VCAssistance" and
  // "FacebookLoginViewController". Renaming any of them means changing both places.
  registry.registerController<MainViewController>("MainViewController");
  registry.registerView<TagsCollectionViewCell>("TagsCollectionViewCell");
  registry.registerView<InfoCollectionViewCell>("InfoCollectionViewCell");
  registry.registerView<UpdateInfoCollectionViewCell>("UpdateInfoCollectionViewCell");
  registry.registerController<PopUpPasswordViewController>("PopUpPasswordViewController");
  registry.registerView<IAPCollectionViewCell>("IAPCollectionViewCell");
  registry.registerView<IAPItemCollectionViewCell>("IAPItemCollectionViewCell");
  registry.registerController<VCPaymentInApp>("VCPaymentInApp");
  registry.registerView<TopHeaderCollectionViewCell>("TopHeaderCollectionViewCell");
  registry.registerView<CellPaymentCardExchange>("CellPaymentCardExchange");
  registry.registerView<VCPaymentCustomCell>("VCPaymentCustomCell");
  registry.registerView<NotificationCollectionViewCell>("NotificationCollectionViewCell");
  registry.registerView<LabelOnlyCollectionViewCell>("LabelOnlyCollectionViewCell");
  registry.registerView<WebviewCollectionViewCell>("WebviewCollectionViewCell");
  // The assistance screen, which ATView opens from the help icon, is followed by the cells of its
  // forms; the description box those forms use is registered at the end.
  registry.registerController<VCAssistance>("VCAssistance");
  registry.registerView<CellAssistanceHorizotal>("CellAssistanceHorizotal");
  registry.registerView<CellAssistanceGoldError>("CellAssistanceGoldError");
  registry.registerView<GameErrorCollectionViewCell>("GameErrorCollectionViewCell");
  registry.registerView<MoneyErrorCollectionViewCell>("MoneyErrorCollectionViewCell");
  // The description boxes of the support forms: a text view with a prompt.
  registry.registerView<platform::ui::PlaceholderTextView>("PlaceholderTextView");
}

// Registers the kit into the shared registry. Callers may call this on every start path without
// checking first.
void KitClassRegistry::registerClasses() {
  // A function-local static flag, so the guard exists for the whole process; a second registry
  // filled through the other overload is not guarded by it.
  static std::once_flag once;
  // std::call_once runs the lambda only once, even when several threads call at the same moment:
  // the others wait until it has finished. If the lambda throws, the flag stays unset and the next
  // call tries again.
  std::call_once(once, [] { registerClasses(platform::ui::ClassRegistry::shared()); });
}

}  // namespace orvek
