#include "examples/demo-game/MainRoad.h"

#include <utility>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "Utility/EventNames.h"
#include "Utility/IAPUtility.h"
#include "View/ATControl/ATButton.h"
#include "View/ATView.h"
#include "View/Screen/CellButtonTransactionCollectionViewCell.h"
#include "View/Screen/GameErrorCollectionViewCell.h"
#include "View/Screen/IAPCollectionViewCell.h"
#include "View/Screen/InfoCollectionViewCell.h"
#include "View/Screen/MainViewController.h"
#include "View/Screen/MoneyErrorCollectionViewCell.h"
#include "View/Screen/NotificationCollectionViewCell.h"
#include "View/Screen/StorePackages.h"
#include "View/Screen/TradeHistoryCollectionViewCell.h"
#include "View/Screen/UpdateInfoCollectionViewCell.h"
#include "View/Screen/VCAssistance.h"
#include "View/Screen/WebviewCollectionViewCell.h"
#include "examples/demo-game/DemoGame.h"
#include "examples/demo-game/EmbeddedServer.h"
#include "examples/demo-game/Narrator.h"
#include "examples/demo-game/StepFailure.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace orvek::demo {

namespace {

constexpr const char* kLoginScreenClass = "VCLogin";
// What the profile edit writes into the player's address.
constexpr const char* kNewAddress = "12 Lý Thái Tổ, Hà Nội";
// The store purchase's type in the catalogue.
constexpr std::int64_t kStorePurchase = 4;

std::string inQuotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

MainRoad::MainRoad(DemoGame& game, Narrator& narrator, PlayerAccount account, std::string serverURL,
                   PastTrades pastTrades)
    : game_(game),
      narrator_(narrator),
      account_(std::move(account)),
      serverURL_(std::move(serverURL)),
      pastTrades_(std::move(pastTrades)) {}

void MainRoad::walk() {
  if (!silentLogin()) {
    if (!loginScreenShown_) {
      tapLauncherForLoginScreen();
    }
    showLoginScreen();
    playNow();
  }
  auto panel = tapLauncherForMainPanel();
  showAccountTab(panel);
  buyOnStoreTab(panel);
  payWithCoins();
  panel = tapLauncherForMainPanel();
  pageTradeHistory(panel);
  readMessage(panel);
  sendSupportForms(panel);
  editProfile(panel);
  signOut(panel);
  passwordLogin();
  sendFromSupportScreen();
  showRememberedAccount();
  narrator_.step("Done");
  narrator_.say("The main road is complete.");
}

// --- The steps --------------------------------------------------------------------------------

bool MainRoad::silentLogin() {
  narrator_.step("Silent login");
  const std::size_t logins = game_.logins();
  const std::size_t logouts = game_.logouts();
  const bool stored = Orvek::getInstance()->silentLogin();
  if (!stored) {
    narrator_.say("silentLogin() -> NO: no token is stored, so the player logs in on screen");
    game_.settle();
    return false;
  }
  narrator_.say("silentLogin() -> YES: a token is stored; the kit checks it with the server");
  waitFor([&] { return game_.logins() > logins || game_.logouts() > logouts; },
          "the check of the stored token");
  if (game_.logins() > logins) {
    narrator_.say("the server accepted the stored token: the player is in without a screen");
    return true;
  }
  narrator_.say(
      "the server no longer accepts the stored token: the kit ended that session and opened the "
      "login screen");
  expectLoginScreen("after the stored token was refused");
  loginScreenShown_ = true;
  return false;
}

void MainRoad::tapLauncherForLoginScreen() {
  narrator_.step("Tap the launcher button");
  tapLauncher();
  expectLoginScreen("after a tap on the launcher while nobody is logged in");
  narrator_.say("the launcher opened the login screen over the game");
}

void MainRoad::showLoginScreen() {
  narrator_.step("The login screen");
  narrator_.screen(*game_.window());
}

void MainRoad::playNow() {
  narrator_.step("Play now");
  const std::size_t logins = game_.logins();
  tapControl("buttonPlayNow");
  narrator_.say("the kit asks the server for a new quick-play account");
  waitFor([&] { return game_.logins() > logins; }, "the quick-play login");
  narrator_.say("the game is told who plays: " + game_.lastLogin()["username"].textOrEmpty() +
                " (user id " + game_.lastLogin()["userID"].textOrEmpty() + ")");
  if (topScreen() && topScreen()->className() == kLoginScreenClass) {
    throw StepFailure("the login screen is still open after the login");
  }
}

void MainRoad::payWithCoins() {
  narrator_.step("Pay with coins");
  const auto facade = Orvek::getInstance();
  if (!facade->setPaymentInfo(kGameServerID, kCharacterID, EmbeddedServer::kPaymentID)) {
    throw StepFailure("setPaymentInfo refused the purchase target");
  }
  narrator_.say(std::string("setPaymentInfo(server ") + kGameServerID + ", character " +
                kCharacterID + ", payment " + EmbeddedServer::kPaymentID +
                "), then buyItemWithGameOrder()");
  const std::int32_t coins = facade->getExtraCoin();
  const std::size_t toasts = game_.toasts();
  facade->buyItemWithGameOrder();
  if (!waitForReply("payment_coin", "the coin payment")) {
    narrator_.say("the server refused the coin payment (" + narrator_.lastRefusal() +
                  "): the game's item is not bought, and the road goes on");
    narrator_.screen(*game_.window());
    return;
  }
  waitFor([&] { return game_.toasts() > toasts; }, "the coin payment's toast");
  narrator_.say("paid: coins " + std::to_string(coins) + " -> " +
                std::to_string(facade->getExtraCoin()));
  narrator_.screen(*game_.window());
}

std::shared_ptr<MainViewController> MainRoad::tapLauncherForMainPanel() {
  narrator_.step("Tap the launcher: the main panel");
  // The panel lists the tabs of the server's configuration, which comes after the login.
  waitFor(
      [] {
        const auto menu = SDKConfig::getInstance()->arrMenu();
        return menu && !menu->empty();
      },
      "the server's configuration with the panel's tabs");
  // The panel asks for the player's messages as it opens; whatever the inbox holds, the reply
  // is what the road waits for.
  const std::size_t inboxReplies = narrator_.endedRequests("inbox");
  tapLauncher();
  auto panel = std::dynamic_pointer_cast<MainViewController>(topScreen());
  if (!panel) {
    throw StepFailure("a tap on the launcher of a logged-in player should open the main panel:\n" +
                      game_.player().dump());
  }
  waitFor([&] { return narrator_.endedRequests("inbox") > inboxReplies; },
          "the reply with the player's messages");
  const std::size_t messages = panel->arrDataNotification()->size();
  narrator_.say("the launcher opened the main panel; the player has " + std::to_string(messages) +
                (messages == 1 ? " message" : " messages"));
  narrator_.screen(*game_.window());
  return panel;
}

void MainRoad::showAccountTab(const std::shared_ptr<MainViewController>& panel) {
  narrator_.step("The panel's account tab");
  pickTab(*panel, "ACCOUNT");
  contentOf<InfoCollectionViewCell>(*panel);
  narrator_.say("the account tab shows the player's record");
  showPanel(*panel);
}

void MainRoad::buyOnStoreTab(const std::shared_ptr<MainViewController>& panel) {
  narrator_.step("Buy a package on the store tab");
  // The catalogue came with the configuration; the store answers the kit's products request on
  // the next turns. A server may sell nothing this store knows: then there is nothing to buy.
  const auto store = IAPUtility::getInstance();
  game_.settle();
  pickTab(*panel, "PAY");
  const auto tab = contentOf<IAPCollectionViewCell>(*panel);
  const auto grid = tab->collectionView();
  const auto package = StorePackages::at(0);
  const int packages = grid ? grid->numberOfItems(0) : 0;
  narrator_.say("the store tab shows " + std::to_string(packages) +
                " packages of the server's catalogue (type " + std::to_string(kStorePurchase) +
                ")");
  showPanel(*panel);
  if (!package || packages == 0 || store->listProducts().empty()) {
    narrator_.say(
        "skipped the store purchase: the server's catalogue has no package this "
        "device's store sells");
    closePanel();
    return;
  }
  const std::size_t payments = game_.payments();
  const std::int32_t coins = Orvek::getInstance()->getExtraCoin();
  tap(grid->cellForItem(platform::ui::IndexPath::forItem(0, 0)), "the store tab's first package");
  narrator_.say("the package tapped is " + package->packageID() + " (" + package->price() +
                "): the store sells it, and the kit hands the receipt to the server");
  waitFor([&] { return game_.payments() > payments; }, "the store purchase");
  narrator_.say("the server credited the store receipt: coins " + std::to_string(coins) + " -> " +
                std::to_string(Orvek::getInstance()->getExtraCoin()));
  closePanel();
}

void MainRoad::pageTradeHistory(const std::shared_ptr<MainViewController>& panel) {
  narrator_.step("The trade history and its second page");
  if (pastTrades_) {
    const std::string player = game_.lastLogin()["username"].textOrEmpty();
    pastTrades_(player);
    narrator_.say("the demo's server gave " + inQuotes(player) +
                  " earlier trades, so that the history has more than one page");
  }
  pickTab(*panel, "TRANS");
  const auto tab = contentOf<TradeHistoryCollectionViewCell>(*panel);
  narrator_.say("the first page lists " + std::to_string(tab->currentPageData().size()) +
                " trades, newest first, of " + std::to_string(tab->resultTotalPage()) + " pages");
  showPanel(*panel);
  if (tab->resultTotalPage() < 2) {
    narrator_.say("the history has a single page: there is no second one to show");
    return;
  }
  const auto list = tab->collectionView();
  const auto pager = scrollToLastItem<CellButtonTransactionCollectionViewCell>(list);
  if (!pager) {
    throw StepFailure("the trade history shows no pager:\n" + game_.player().dump());
  }
  const std::size_t pages = narrator_.endedRequests("trans");
  tap(pager->pager().button2(), "the pager's page-2 button");
  waitFor([&] { return narrator_.endedRequests("trans") > pages; },
          "the reply with the trade history's second page");
  narrator_.say("the second page lists " + std::to_string(tab->currentPageData().size()) +
                " trades");
  showPanel(*panel);
}

void MainRoad::readMessage(const std::shared_ptr<MainViewController>& panel) {
  narrator_.step("Read a message on the messages tab");
  pickTab(*panel, "MSG");
  const auto tab = contentOf<NotificationCollectionViewCell>(*panel);
  const auto titles = tab->collectionView();
  const int count = titles ? titles->numberOfItems(0) : 0;
  narrator_.say("the messages tab lists " + std::to_string(count) + " titles");
  showPanel(*panel);
  if (count == 0 || panel->arrDataNotification()->empty()) {
    narrator_.say("skipped reading a message: the player's inbox is empty");
    return;
  }
  const std::string title = panel->arrDataNotification()->front().modelTitle();
  tap(titles->cellForItem(platform::ui::IndexPath::forItem(0, 0)), "the first message's title");
  const auto page = contentOf<WebviewCollectionViewCell>(*panel);
  const auto web = page->webView();
  if (!web || !web->lastHTML()) {
    throw StepFailure("the message page loaded no body:\n" + game_.player().dump());
  }
  narrator_.say("picked " + inQuotes(title) +
                "; its body shows on a page of its own: " + *web->lastHTML());
  showPanel(*panel);
}

void MainRoad::sendSupportForms(const std::shared_ptr<MainViewController>& panel) {
  narrator_.step("Send a game problem on the support tab");
  pickTab(*panel, "HELP");
  contentOf<GameErrorCollectionViewCell>(*panel);
  fill({{"tfServer", "S1"},
        {"tfUsername", "Rồng Lửa"},
        {"tfEmailOrPhone", "0900000001"},
        {"tvGameError", "Mất vật phẩm sau khi nâng cấp"}});
  const auto date =
      std::dynamic_pointer_cast<platform::ui::TextField>(game_.player().shownNamed("tfTimeError"));
  narrator_.say("filled the game-problem form; the date field shows " +
                inQuotes(date ? date->text() : std::string()));
  showPanel(*panel);
  sendAndWaitForToast(game_.player().shownNamed("buttonOk"), "the game-problem form");

  narrator_.step("Send a payment problem on the support tab");
  tapSegment(std::dynamic_pointer_cast<platform::ui::SegmentedControl>(
                 game_.player().shownNamed("segment")),
             1, "the payment-problem segment");
  contentOf<MoneyErrorCollectionViewCell>(*panel);
  fill({{"tfServer", "S1"},
        {"tfUserName", "Rồng Lửa"},
        {"tfTypeCharge", "IAP"},
        {"tfCodeTrade", "GD-0001"},
        {"tfPhoneNumber", "0900000001"}});
  narrator_.say("switched the segment to the payment-problem form and filled it");
  showPanel(*panel);
  sendAndWaitForToast(game_.player().shownNamed("buttonOk"), "the payment-problem form");
}

void MainRoad::editProfile(const std::shared_ptr<MainViewController>& panel) {
  narrator_.step("Edit the profile on the account tab");
  pickTab(*panel, "ACCOUNT");
  contentOf<InfoCollectionViewCell>(*panel);
  tap(game_.player().shownNamed("buttonEdit"), "the account tab's edit button");
  contentOf<UpdateInfoCollectionViewCell>(*panel);
  clearAndType(game_.player().shownNamed("tfAddress"), kNewAddress);
  game_.player().dismissKeyboard();
  narrator_.say("typed the address " + inQuotes(kNewAddress));
  showPanel(*panel);
  tap(game_.player().shownNamed("buttonUpdate"), "the form's update button");

  // An account with a password confirms the change with it in a popup; a quick-play account
  // has none, and the form sends at once.
  if (const auto popup = panel->mainView()->viewWithTag(MainViewController::kPopupTag);
      popup && popup->isVisibleOnScreen()) {
    if (game_.lastLogin()["username"].textOrEmpty() != account_.userName) {
      throw StepFailure(
          "the form asks for the current password of an account the demo does not "
          "know the password of");
    }
    narrator_.say("the form asks for the current password in a popup");
    type(game_.player().shownNamed("password", popup), account_.password);
    tap(game_.player().shownNamed("buttonConfirm", popup), "the popup's confirm button");
  } else {
    narrator_.say("the account has no password yet: the form sent the change at once");
  }
  const auto user = UserData::getInstance();
  waitFor([&] { return !panel->isEditting() && user->address() == kNewAddress; },
          "the profile update");
  narrator_.say("the server saved the profile; the account tab shows again");
  showPanel(*panel);
}

void MainRoad::signOut(const std::shared_ptr<MainViewController>& panel) {
  narrator_.step("Sign out with the account tab's button");
  contentOf<InfoCollectionViewCell>(*panel);
  const std::size_t logouts = game_.logouts();
  tap(game_.player().shownNamed("buttonSignout"), "the account tab's sign-out button");
  waitFor([&] { return game_.logouts() > logouts; }, "the logout");
  if (std::dynamic_pointer_cast<MainViewController>(topScreen())) {
    throw StepFailure("the main panel is still open after the logout");
  }
  narrator_.say("logged out; the panel closed");
}

void MainRoad::passwordLogin() {
  narrator_.step("Password login on the login screen");
  tapLauncher();
  expectLoginScreen("after a tap on the launcher once logged out");
  const auto userName = game_.player().shownNamed("tfUserName");
  const auto password = game_.player().shownNamed("tfPassword");
  if (!userName || !password) {
    throw StepFailure("the login screen shows no \"tfUserName\" or \"tfPassword\" field:\n" +
                      game_.player().dump());
  }
  // The screen may offer a remembered account; the player clears both fields first.
  clearAndType(userName, account_.userName);
  clearAndType(password, account_.password);
  game_.player().dismissKeyboard();
  narrator_.say("typed the user name " + inQuotes(account_.userName) + " and its password");
  narrator_.screen(*game_.window());
  const std::size_t logins = game_.logins();
  tapControl("buttonLogin");
  waitFor([&] { return game_.logins() > logins; }, "the password login");
  narrator_.say("logged in as " + game_.lastLogin()["username"].textOrEmpty());
}

void MainRoad::sendFromSupportScreen() {
  narrator_.step("The support screen the game opens");
  Orvek::getInstance()->showAssisstantScreen();
  game_.settle();
  const auto screen = std::dynamic_pointer_cast<VCAssistance>(topScreen());
  if (!screen) {
    throw StepFailure("showAssisstantScreen() opened no support screen:\n" + game_.player().dump());
  }
  narrator_.say("the game opened the support screen (showAssisstantScreen)");
  fill({{"tfServer", "S1"},
        {"tfUsername", "Rồng Lửa"},
        {"tfEmailOrPhone", "0900000001"},
        {"tvGameError", "Không vào được bản đồ mới"}});
  narrator_.say("filled its game-problem form");
  narrator_.screen(*game_.window());
  sendAndWaitForToast(game_.player().shownNamed("sendBtnClicked"), "the support screen's form");
  tap(game_.player().shownNamed("buttonCloseClicked"), "the form's close button");
  if (std::dynamic_pointer_cast<VCAssistance>(topScreen())) {
    throw StepFailure("the support screen is still open after its close button");
  }
  narrator_.say("the support screen closed");
}

void MainRoad::showRememberedAccount() {
  narrator_.step("The login screen remembers the account");
  std::string names;
  for (const auto& remembered : APIHandler::getInstance()->loadRememberedAccont()) {
    names += (names.empty() ? "" : ", ") + inQuotes(remembered.username());
  }
  narrator_.say("remembered accounts: " + (names.empty() ? std::string("none") : names));
  Orvek::getInstance()->showLoginScreen();
  game_.settle();
  expectLoginScreen("after showLoginScreen()");
  const auto userName =
      std::dynamic_pointer_cast<platform::ui::TextField>(game_.player().shownNamed("tfUserName"));
  if (!userName || userName->text() != account_.userName) {
    throw StepFailure("the login screen does not offer the remembered account " +
                      inQuotes(account_.userName) + ":\n" + game_.player().dump());
  }
  narrator_.say("the game opened the login screen (showLoginScreen); it offers " +
                inQuotes(account_.userName) + " with its password already filled in");
  narrator_.screen(*game_.window());
  tapControl("BtnClose");
  game_.settle();
  if (topScreen() && topScreen()->className() == kLoginScreenClass) {
    throw StepFailure("\"BtnClose\" did not close the login screen");
  }
  narrator_.say("closed it with its close button");
}

// --- Helpers ----------------------------------------------------------------------------------

void MainRoad::tapLauncher() {
  const auto overlay = Orvek::getInstance()->atView();
  if (!overlay) {
    throw StepFailure("the kit has no launcher on the window");
  }
  const std::size_t opened = game_.launcherOpenings();
  // The first touch on a new launcher button only settles it at the screen edge (and the kit
  // makes a new button after every login); a second one opens.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!game_.player().tap(Orvek::getInstance()->atView()->atButton())) {
      throw StepFailure("nothing took the touch on the launcher button:\n" + game_.player().dump());
    }
    game_.settle();
    if (game_.launcherOpenings() > opened) {
      narrator_.say(attempt == 0 ? "tapped the launcher button"
                                 : "tapped the launcher button (the first touch on a new "
                                   "button only settles it at the edge)");
      return;
    }
  }
  throw StepFailure("the launcher button does not open:\n" + game_.player().dump());
}

void MainRoad::tap(const std::shared_ptr<platform::ui::View>& view, std::string_view what) {
  if (!view) {
    throw StepFailure("there is no " + std::string(what) + " on screen:\n" + game_.player().dump());
  }
  const auto hit = game_.player().tap(view);
  if (!hit || (hit != view && !hit->isDescendantOf(*view) && !view->isDescendantOf(*hit))) {
    throw StepFailure("a tap on " + std::string(what) + " reached " +
                      (hit ? hit->describe() : std::string("nothing")) + ":\n" +
                      game_.player().dump());
  }
  narrator_.say("tapped " + std::string(what));
  game_.settle();
}

void MainRoad::tapSegment(const std::shared_ptr<platform::ui::SegmentedControl>& control, int index,
                          std::string_view what) {
  if (!control || index >= control->numberOfSegments()) {
    throw StepFailure("there is no " + std::string(what) + " on screen:\n" + game_.player().dump());
  }
  // Segments share the control's width evenly; the finger lands on the middle of this one.
  const auto frame = control->bounds();
  const double width = frame.width() / control->numberOfSegments();
  const auto point =
      control->convertPointTo({frame.minX() + width * (index + 0.5), frame.center().y}, nullptr);
  game_.player().tapAt(point.x, point.y);
  game_.settle();
  if (control->selectedSegmentIndex() != index) {
    throw StepFailure("a tap on " + std::string(what) + " did not pick it:\n" +
                      game_.player().dump());
  }
  narrator_.say("tapped " + std::string(what));
}

template <class T>
std::shared_ptr<T> MainRoad::scrollToLastItem(
    const std::shared_ptr<platform::ui::CollectionView>& list) {
  if (!list || list->numberOfItems(0) == 0) {
    return nullptr;
  }
  const auto last = platform::ui::IndexPath::forItem(list->numberOfItems(0) - 1, 0);
  // A player drags the list up until its end shows, a screen's height at most each time.
  for (int drag = 0; drag < kMostDrags; ++drag) {
    if (auto cell = std::dynamic_pointer_cast<T>(list->cellForItem(last));
        cell &&
        game_.player().shown([&](const platform::ui::View& view) { return &view == cell.get(); })) {
      return cell;
    }
    const auto bounds = list->bounds();
    const auto from =
        list->convertPointTo({bounds.center().x, bounds.minY() + bounds.height() * 0.9}, nullptr);
    const auto to =
        list->convertPointTo({bounds.center().x, bounds.minY() + bounds.height() * 0.1}, nullptr);
    game_.player().drag(from, to);
    game_.settle();
  }
  return nullptr;
}

void MainRoad::showPanel(MainViewController&) {
  narrator_.screen(*game_.window());
}

void MainRoad::closePanel() {
  if (!std::dynamic_pointer_cast<MainViewController>(topScreen())) {
    narrator_.say("the kit closed its screens for the game's payment callback");
    return;
  }
  tapControl("buttonClose");
  game_.settle();
  if (std::dynamic_pointer_cast<MainViewController>(topScreen())) {
    throw StepFailure("the panel's close button did not close it");
  }
}

void MainRoad::sendAndWaitForToast(const std::shared_ptr<platform::ui::View>& send,
                                   std::string_view what) {
  const std::size_t toasts = game_.toasts();
  tap(send, std::string(what) + "'s send button");
  waitFor([&] { return game_.toasts() > toasts; },
          std::string("the reply to ") + std::string(what));
  narrator_.say("the server's reply shows as a toast: " + inQuotes(game_.lastToast().value_or("")));
  // The picture of the step shows the toast over the form.
  narrator_.screen(*game_.window());
}

void MainRoad::type(const std::shared_ptr<platform::ui::View>& field, std::string_view text) {
  if (!field) {
    throw StepFailure("a form field is missing:\n" + game_.player().dump());
  }
  if (!game_.player().type(field, std::string(text))) {
    throw StepFailure("cannot type into " + field->name() +
                      ": a tap on it gave no text field "
                      "the focus, or the field refused the text");
  }
  game_.frame();
}

void MainRoad::fill(const std::vector<std::pair<std::string_view, std::string_view>>& texts) {
  for (const auto& [name, text] : texts) {
    const auto field = game_.player().shownNamed(name);
    if (!field) {
      throw StepFailure("the form shows no " + inQuotes(name) + " field:\n" +
                        game_.player().dump());
    }
    type(field, text);
  }
}

void MainRoad::clearAndType(const std::shared_ptr<platform::ui::View>& field,
                            std::string_view text) {
  // The keyboard's delete key, once for each character already there.
  if (const auto textField = std::dynamic_pointer_cast<platform::ui::TextField>(field)) {
    type(field, "");
    for (std::size_t left = textField->text().size(); left > 0 && !textField->text().empty();
         --left) {
      textField->deleteBackward();
    }
  }
  type(field, text);
}

void MainRoad::pickTab(const MainViewController& panel, int index) {
  const auto strip = panel.tagCollectionView();
  const auto cell =
      strip ? strip->cellForItem(platform::ui::IndexPath::forItem(index, 0)) : nullptr;
  const std::size_t trades = narrator_.endedRequests("trans");
  tap(cell, "the panel's tab " + std::to_string(index));
  // The trade tab asks the server for its first page: the road waits for the reply, whatever it
  // lists.
  if (std::dynamic_pointer_cast<TradeHistoryCollectionViewCell>(
          panel.contentCollectionView()->cellForItem(platform::ui::IndexPath::forItem(0, 0)))) {
    waitFor([&] { return narrator_.endedRequests("trans") > trades; },
            "the reply with the trade history's first page");
  }
}

void MainRoad::pickTab(const MainViewController& panel, std::string_view type) {
  const auto menu = SDKConfig::getInstance()->arrMenu();
  for (std::size_t index = 0; menu && index < menu->size(); ++index) {
    if ((*menu)[index].modelType() == type) {
      pickTab(panel, static_cast<int>(index));
      return;
    }
  }
  throw StepFailure("the server's menu lists no " + inQuotes(type) + " tab");
}

template <class T>
std::shared_ptr<T> MainRoad::contentOf(const MainViewController& panel) {
  const auto content = panel.contentCollectionView();
  auto cell = std::dynamic_pointer_cast<T>(
      content ? content->cellForItem(platform::ui::IndexPath::forItem(0, 0)) : nullptr);
  if (!cell) {
    throw StepFailure(std::string("the panel shows ") + panel.contentIdentifier() +
                      ", not the expected content:\n" + game_.player().dump());
  }
  return cell;
}

void MainRoad::tapControl(std::string_view name) {
  tap(game_.player().shownNamed(name), inQuotes(name));
}

std::shared_ptr<platform::ui::ViewController> MainRoad::topScreen() const {
  return game_.player().frontScreen();
}

void MainRoad::expectLoginScreen(std::string_view when) const {
  const auto screen = topScreen();
  if (!screen || screen->className() != kLoginScreenClass) {
    throw StepFailure("the login screen should be showing " + std::string(when) + ":\n" +
                      game_.player().dump());
  }
}

bool MainRoad::waitForReply(std::string_view command, std::string_view what) {
  const std::size_t ended = narrator_.endedRequests(command);
  const std::size_t refusals = narrator_.refusedReplies();
  const std::size_t unanswered = narrator_.unansweredRequests();
  platform::RunLoop::main().runUntil([&] { return narrator_.endedRequests(command) > ended; },
                                     kReplySeconds);
  game_.settle();
  if (narrator_.endedRequests(command) == ended) {
    throw StepFailure(std::string(what) + ": nothing came within " +
                      std::to_string(static_cast<int>(kReplySeconds)) + " seconds");
  }
  if (narrator_.unansweredRequests() > unanswered) {
    throw StepFailure(std::string(what) + ": the account server at " + serverURL_ +
                      " did not answer");
  }
  return narrator_.refusedReplies() == refusals;
}

void MainRoad::waitFor(const std::function<bool()>& done, std::string_view what) {
  const std::size_t unanswered = narrator_.unansweredRequests();
  const std::size_t refusals = narrator_.refusedReplies();
  const std::size_t toasts = game_.toasts();
  const auto unansweredNow = [&] { return narrator_.unansweredRequests() > unanswered; };
  const auto refusedNow = [&] { return narrator_.refusedReplies() > refusals; };

  platform::RunLoop::main().runUntil([&] { return done() || unansweredNow() || refusedNow(); },
                                     kReplySeconds);
  game_.settle();
  if (done()) {
    return;
  }
  if (unansweredNow()) {
    throw StepFailure(std::string(what) + ": the account server at " + serverURL_ +
                      " did not answer. Is it running, and does the bundle's \"ServerURL\" "
                      "name it?");
  }
  if (refusedNow()) {
    // The kit shows the server's reason as a toast, when the reply gave one.
    std::string reason;
    if (game_.toasts() > toasts) {
      reason = ", saying " + inQuotes(game_.lastToast().value_or(""));
    }
    throw StepFailure(std::string(what) + ": the server refused (" + narrator_.lastRefusal() + ")" +
                      reason);
  }
  throw StepFailure(std::string(what) + ": nothing came within " +
                    std::to_string(static_cast<int>(kReplySeconds)) + " seconds");
}

}  // namespace orvek::demo
