#include "View/KitClassRegistry.h"

#include <mutex>

#include "View/CellButtonHistoryTrade.h"
#include "View/CellButtonTransactionCollectionViewCell.h"
#include "View/CellRegisterHorizotal.h"
#include "View/Screen/AlertVC.h"
#include "View/Screen/FacebookLoginViewController.h"
#include "View/Screen/RuleViewController.h"
#include "View/Screen/VCBase.h"
#include "View/Screen/VCLogin.h"
#include "View/Screen/VCRegisterNew.h"
#include "View/TopHeaderTableViewCell.h"
#include "platform/ui/ClassRegistry.h"

namespace orvek {

void KitClassRegistry::registerClasses(platform::ui::ClassRegistry& registry) {
  registry.registerController<VCBase>("VCBase");
  registry.registerController<AlertVC>("AlertVC");
  registry.registerController<VCLogin>("VCLogin");
  registry.registerController<FacebookLoginViewController>("FacebookLoginViewController");
  registry.registerController<VCRegisterNew>("VCRegisterNew");
  registry.registerController<RuleViewController>("RuleViewController");
  registry.registerView<CellRegisterHorizotal>("CellRegisterHorizotal");
  registry.registerView<CellButtonHistoryTrade>("CellButtonHistoryTrade");
  registry.registerView<CellButtonTransactionCollectionViewCell>(
      "CellButtonTransactionCollectionViewCell");
  registry.registerView<TopHeaderTableViewCell>("TopHeaderTableViewCell");
  // Screens that derive from VCBase.
  for (const char* name : {"VCUpdateInfo", "VCAssistance"}) {
    if (!registry.hasController(name)) {
      registry.registerController<VCBase>(name);
    }
  }
  // Screens that are plain controllers.
  for (const char* name : {"MainViewController", "VCHistoryTrade"}) {
    if (!registry.hasController(name)) {
      registry.registerController<platform::ui::ViewController>(name);
    }
  }
}

void KitClassRegistry::registerClasses() {
  static std::once_flag once;
  std::call_once(once, [] { registerClasses(platform::ui::ClassRegistry::shared()); });
}

}  // namespace orvek
