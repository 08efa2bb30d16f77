#include "View/KitClassRegistry.h"

#include <mutex>

#include "View/CellButtonHistoryTrade.h"
#include "View/CellButtonTransactionCollectionViewCell.h"
#include "View/CellDetailHistoryTrade.h"
#include "View/CellDetailTransactionCollectionViewCell.h"
#include "View/CellFirstInfo.h"
#include "View/CellFourthInfo.h"
#include "View/CellMenuCollectionViewCell.h"
#include "View/CellMenuHistoryTrade.h"
#include "View/CellRegisterHorizotal.h"
#include "View/CellSecondInfo.h"
#include "View/CellThirdInfo.h"
#include "View/InfoCollectionViewCell.h"
#include "View/Screen/AlertVC.h"
#include "View/Screen/FacebookLoginViewController.h"
#include "View/Screen/MainViewController.h"
#include "View/Screen/PopUpPasswordViewController.h"
#include "View/Screen/RuleViewController.h"
#include "View/Screen/VCBase.h"
#include "View/Screen/VCConfirmPass.h"
#include "View/Screen/VCForgotPassword.h"
#include "View/Screen/VCHistoryTrade.h"
#include "View/Screen/VCLogin.h"
#include "View/Screen/VCRegisterNew.h"
#include "View/Screen/VCUpdateInfo.h"
#include "View/Screen/VCUpdateProfile.h"
#include "View/Screen/VCUpdateUserInfo.h"
#include "View/Screen/VCUserInfo.h"
#include "View/TagsCollectionViewCell.h"
#include "View/TopHeaderTableViewCell.h"
#include "View/TradeHistoryCollectionViewCell.h"
#include "View/UpdateInfoCollectionViewCell.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionViewCell.h"

namespace orvek {

void KitClassRegistry::registerClasses(platform::ui::ClassRegistry& registry) {
  registry.registerController<VCBase>("VCBase");
  registry.registerController<AlertVC>("AlertVC");
  registry.registerController<VCLogin>("VCLogin");
  registry.registerController<VCForgotPassword>("VCForgotPassword");
  registry.registerController<FacebookLoginViewController>("FacebookLoginViewController");
  registry.registerController<VCRegisterNew>("VCRegisterNew");
  registry.registerController<RuleViewController>("RuleViewController");
  registry.registerController<VCUserInfo>("VCUserInfo");
  registry.registerController<VCUpdateUserInfo>("VCUpdateUserInfo");
  registry.registerView<CellRegisterHorizotal>("CellRegisterHorizotal");
  registry.registerView<CellButtonHistoryTrade>("CellButtonHistoryTrade");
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
  registry.registerController<MainViewController>("MainViewController");
  registry.registerView<TagsCollectionViewCell>("TagsCollectionViewCell");
  registry.registerView<InfoCollectionViewCell>("InfoCollectionViewCell");
  registry.registerView<UpdateInfoCollectionViewCell>("UpdateInfoCollectionViewCell");
  registry.registerController<PopUpPasswordViewController>("PopUpPasswordViewController");
  // Screens that derive from VCBase.
  for (const char* name : {"VCAssistance"}) {
    if (!registry.hasController(name)) {
      registry.registerController<VCBase>(name);
    }
  }
  // Main-panel content cells whose classes are not built yet: their prototypes load as plain
  // cells, and the panel shows such an item empty.
  for (const char* name :
       {"IAPCollectionViewCell", "WebviewCollectionViewCell", "GameErrorCollectionViewCell",
        "MoneyErrorCollectionViewCell", "NotificationCollectionViewCell"}) {
    if (!registry.hasView(name)) {
      registry.registerView<platform::ui::CollectionViewCell>(name);
    }
  }
}

void KitClassRegistry::registerClasses() {
  static std::once_flag once;
  std::call_once(once, [] { registerClasses(platform::ui::ClassRegistry::shared()); });
}

}  // namespace orvek
