#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AccountModel.h"
#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/IAPUtility.h"
#include "View/ATControl/ATButton.h"
#include "View/ATView.h"
#include "View/Screen/CellAssistanceHorizotal.h"
#include "View/Screen/CellButtonTransactionCollectionViewCell.h"
#include "View/Screen/CellRegisterHorizotal.h"
#include "View/Screen/GameErrorCollectionViewCell.h"
#include "View/Screen/IAPCollectionViewCell.h"
#include "View/Screen/InfoCollectionViewCell.h"
#include "View/Screen/MainViewController.h"
#include "View/Screen/MoneyErrorCollectionViewCell.h"
#include "View/Screen/NotificationCollectionViewCell.h"
#include "View/Screen/SupportForm.h"
#include "View/Screen/TradeHistoryCollectionViewCell.h"
#include "View/Screen/UpdateInfoCollectionViewCell.h"
#include "View/Screen/VCAssistance.h"
#include "View/Screen/VCUpdateInfo.h"
#include "View/Screen/VCUpdateProfile.h"
#include "View/Screen/WebviewCollectionViewCell.h"
#include "integration/kit_road/KitRoadFixture.h"
#include "platform/packs/PlaceholderTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "platform/ui/testing/Driver.h"
#include "tools/account-server/Messages.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::ui::IndexPath;
using platform::ui::TextField;
using Names = std::vector<std::string>;
namespace messages = server::messages;

constexpr const char* kEmail = "minh@example.vn";
constexpr const char* kPhone = "0912345678";

// The main panel as a player reaches it: from the launcher, against the reference account server,
// each control tapped and each field typed through the UI driver.
class PanelRoadTest : public KitRoadFixture {
 protected:
  // The seeded player has contacts the server has not verified yet.
  void configure(server::AccountServerOptions& options) override {
    options.accounts.front().email = kEmail;
    options.accounts.front().phone = kPhone;
  }

  void TearDown() override {
    driver_.reset();
    KitRoadFixture::TearDown();
  }

  // The driver over the game's current window (a relaunch makes a new one).
  platform::ui::testing::Driver& driver() {
    const auto window = rootController()->view()->window();
    if (!driver_ || driver_->window() != window) {
      driver_ = std::make_unique<platform::ui::testing::Driver>(window);
    }
    return *driver_;
  }

  void tap(const std::shared_ptr<platform::ui::View>& view) {
    ASSERT_TRUE(view) << driver().dump();
    const auto tapped = driver().tap(view);
    ASSERT_TRUE(tapped) << tapped << "\n" << driver().dump();
  }

  void type(const std::shared_ptr<platform::ui::View>& field, const std::string& text) {
    ASSERT_TRUE(field) << driver().dump();
    const auto typed = driver().type(field, text);
    ASSERT_TRUE(typed) << typed << "\n" << driver().dump();
  }

  // Taps the launcher until it opens (the first touch on a new button only settles it at the
  // edge), and returns the panel it opened.
  std::shared_ptr<MainViewController> openPanelFromLauncher() {
    for (int attempt = 0; attempt < 2 && !bus().saw(Event_ATButtonExpand); ++attempt) {
      const auto overlay = Orvek::getInstance()->atView();
      EXPECT_TRUE(overlay);
      if (!overlay) {
        return nullptr;
      }
      EXPECT_TRUE(driver().tap(overlay->atButton()));
      driver().advance(1.0);
    }
    auto panel = std::dynamic_pointer_cast<MainViewController>(driver().topController());
    EXPECT_TRUE(panel) << driver().dump();
    return panel;
  }

  // Picks the first tab of `type` in the strip the server's configuration listed.
  void pickTab(const std::shared_ptr<MainViewController>& panel, const std::string& type) {
    const auto menu = SDKConfig::getInstance()->arrMenu();
    ASSERT_TRUE(menu);
    for (std::size_t index = 0; index < menu->size(); ++index) {
      if ((*menu)[index].modelType() == type) {
        const auto picked = driver().select(panel->tagCollectionView(),
                                            IndexPath::forItem(static_cast<int>(index), 0));
        ASSERT_TRUE(picked) << picked << "\n" << driver().dump();
        return;
      }
    }
    FAIL() << "the server lists no " << type << " tab";
  }

  template <class T>
  std::shared_ptr<T> content(const std::shared_ptr<MainViewController>& panel) {
    return driver().cellAt<T>(panel->contentCollectionView(), IndexPath::forItem(0, 0));
  }

  // Taps `view` and runs the loop until the reply's toast has come; it says `text`.
  void tapForToast(const std::shared_ptr<platform::ui::View>& view, std::string_view text) {
    const std::size_t before = toasts().size();
    ASSERT_NO_FATAL_FAILURE(tap(view));
    ASSERT_TRUE(waitFor([&] { return toasts().size() > before; }))
        << "no toast; expected \"" << text << "\"";
    driver().runUntilIdle();
    EXPECT_EQ(toasts().back(), text);
  }

  std::size_t requestsOf(std::string_view command) {
    std::size_t count = 0;
    for (const auto& request : server().receivedRequests()) {
      count += request.command == command ? 1 : 0;
    }
    return count;
  }

  // The pages the trade tab asked for, in order.
  std::vector<std::string> pagesAsked() {
    std::vector<std::string> pages;
    for (const auto& request : server().receivedRequests()) {
      if (request.command != "trans") {
        continue;
      }
      for (const auto& [key, value] : request.form) {
        if (key == "page") {
          pages.push_back(value);
        }
      }
    }
    return pages;
  }

  static bool remembered(const std::string& userName, const std::string& password) {
    for (const AccountModel& account : APIHandler::getInstance()->loadRememberedAccont()) {
      if (account.username() == userName && account.password() == password) {
        return true;
      }
    }
    return false;
  }

  // The account tab's sign-out button: the busy indicator, then the logout, then the game hears.
  void signOutFromAccountTab(const std::shared_ptr<MainViewController>& panel) {
    auto summary = content<InfoCollectionViewCell>(panel);
    ASSERT_TRUE(summary) << driver().dump();
    bus().clear();
    const std::size_t before = game().order.size();
    tap(summary->buttonSignout());
    ASSERT_TRUE(waitFor([&] { return game().order.size() > before; }));
    EXPECT_EQ(game().order.back(), "logout");
    EXPECT_EQ(bus().namesAmong({Event_ShowLoadingView, Request_Logout, Event_ATCloseVC}),
              (Names{Event_ShowLoadingView, Request_Logout, Event_ATCloseVC}));
    driver().advance(1.0);
    EXPECT_FALSE(std::dynamic_pointer_cast<MainViewController>(driver().topController()))
        << "the panel closed with the logout";
  }

  std::unique_ptr<platform::ui::testing::Driver> driver_;
};

// A support request as the server recorded it, in the order of the "feedback" parameters.
Names recorded(const server::SupportRequest& request) {
  return {request.user,        request.type,         request.characterName,
          request.serverName,  request.errorTime,    request.contact,
          request.description, request.purchaseType, request.transactionId};
}

// The player verifies both contacts on the account tab, changes the password through the edit
// form's current-password popup, signs out with the tab's button and logs in with the new one.
TEST_F(PanelRoadTest, AccountTabVerifiesContactsAndChangesThePasswordThroughThePopup) {
  ASSERT_NO_FATAL_FAILURE(logInSeededPlayer());
  server().clearReceivedRequests();
  bus().clear();
  const auto panel = openPanelFromLauncher();
  ASSERT_TRUE(panel);
  const std::size_t inboxSize = server::AccountServerOptions::defaultMessages().size();
  ASSERT_TRUE(waitFor([&] { return panel->arrDataNotification()->size() == inboxSize; }))
      << "the panel asked for the inbox " << requestsOf("inbox") << " times";
  EXPECT_EQ(requestsOf("inbox"), 1u);
  EXPECT_EQ(panel->tagCollectionView()->numberOfItems(0),
            static_cast<int>(server::AccountServerOptions::defaultMenu().size()));

  ASSERT_NO_FATAL_FAILURE(pickTab(panel, "ACCOUNT"));
  auto summary = content<InfoCollectionViewCell>(panel);
  ASSERT_TRUE(summary) << driver().dump();
  EXPECT_EQ(summary->labelMail()->text(), kEmail);
  EXPECT_EQ(summary->labelPhone()->text(), kPhone);

  // The e-mail: the busy indicator, then the request; the server sends the mail.
  bus().clear();
  ASSERT_NO_FATAL_FAILURE(tapForToast(summary->buttonActivateMail(),
                                      std::string(messages::kEmailVerificationSent) + kEmail));
  EXPECT_EQ(bus().namesAmong({Event_ShowLoadingView, Request_ActiveEmail, Event_HideLoadingView}),
            (Names{Event_ShowLoadingView, Request_ActiveEmail, Event_HideLoadingView}));
  EXPECT_TRUE(server().account(kPlayer)->emailVerified);

  // The phone: a code by text message opens the code field; the right code verifies the phone.
  ASSERT_NO_FATAL_FAILURE(tapForToast(summary->buttonActivatePhone(), messages::kPhoneCodeSent));
  summary = content<InfoCollectionViewCell>(panel);
  ASSERT_TRUE(summary);
  EXPECT_FALSE(summary->tfPhoneConfirm()->isHidden()) << driver().dump();
  EXPECT_FALSE(summary->buttonOK()->isHidden());
  type(summary->tfPhoneConfirm(), lastSecretSentTo(kPhone));
  ASSERT_NO_FATAL_FAILURE(tapForToast(summary->buttonOK(), messages::kPhoneVerified));
  EXPECT_TRUE(server().account(kPlayer)->phoneVerified);
  EXPECT_TRUE(UserData::getInstance()->activePhone());
  summary = content<InfoCollectionViewCell>(panel);
  ASSERT_TRUE(summary);
  EXPECT_TRUE(summary->buttonActivatePhone()->isHidden()) << "a verified phone";
  EXPECT_TRUE(summary->tfPhoneConfirm()->isHidden());

  // The edit form: a new password and address, confirmed in the popup with the current password.
  tap(summary->buttonEdit());
  auto form = content<UpdateInfoCollectionViewCell>(panel);
  ASSERT_TRUE(form) << driver().dump();
  EXPECT_TRUE(form->tfPhoneNumber()->isHidden()) << "a verified phone is a label";
  const std::string newPassword = "mới & khó+2";
  type(form->tfPassword(), newPassword);
  type(form->tfConfirmPass(), newPassword);
  form->tfAddress()->setText("");
  type(form->tfAddress(), "Đà Nẵng");
  driver().endEditing(form);
  tap(form->buttonUpdate());
  auto popup = panel->mainView()->viewWithTag(MainViewController::kPopupTag);
  ASSERT_TRUE(popup) << "an account with a password confirms in the popup\n" << driver().dump();

  // A wrong current password is refused and the form stays; the right one, with no field
  // edited in between, goes through.
  type(driver().find<TextField>("password", popup), "đoán sai");
  ASSERT_NO_FATAL_FAILURE(
      tapForToast(driver().find("buttonConfirm", popup), messages::kWrongCurrentPassword));
  EXPECT_FALSE(panel->mainView()->viewWithTag(MainViewController::kPopupTag));
  EXPECT_TRUE(panel->isEditting());
  form = content<UpdateInfoCollectionViewCell>(panel);
  ASSERT_TRUE(form);
  tap(form->buttonUpdate());
  popup = panel->mainView()->viewWithTag(MainViewController::kPopupTag);
  ASSERT_TRUE(popup) << driver().dump();
  type(driver().find<TextField>("password", popup), kPlayerPassword);
  ASSERT_NO_FATAL_FAILURE(
      tapForToast(driver().find("buttonConfirm", popup), messages::kProfileUpdated));
  EXPECT_FALSE(panel->mainView()->viewWithTag(MainViewController::kPopupTag));
  EXPECT_FALSE(panel->mainView()->viewWithTag(MainViewController::kPopupBlurTag));
  EXPECT_FALSE(panel->isEditting());
  EXPECT_TRUE(content<InfoCollectionViewCell>(panel)) << driver().dump();

  const auto account = server().account(kPlayer);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->address, "Đà Nẵng");
  EXPECT_EQ(account->phone, kPhone) << "the verified phone is sent as it is on record";
  EXPECT_TRUE(account->phoneVerified);
  EXPECT_EQ(UserData::getInstance()->address(), "Đà Nẵng");
  EXPECT_TRUE(remembered(kPlayer, newPassword));

  ASSERT_NO_FATAL_FAILURE(signOutFromAccountTab(panel));
  EXPECT_EQ(storedToken(), "");
  ASSERT_NO_FATAL_FAILURE(logIn(kPlayer, newPassword));
  EXPECT_EQ(UserData::getInstance()->userName(), kPlayer);
}

// A quick-play account has no password: the edit form sends its first one straight away, and the
// player can log in with it after signing out.
TEST_F(PanelRoadTest, QuickPlayAccountSetsItsFirstPasswordWithoutThePopup) {
  post(Event_ShowLoadingView);
  post(Request_QuickLogin, Dictionary{{"loginType", 3}});
  ASSERT_TRUE(waitFor([&] { return !game().logins.empty(); }));
  const std::size_t packages = server::AccountServerOptions::defaultPackages().size();
  ASSERT_TRUE(waitFor([&] { return IAPUtility::getInstance()->listProducts().size() == packages; }))
      << "the configuration never came";
  const std::string guest = game().logins.back()["username"].textOrEmpty();
  ASSERT_FALSE(guest.empty());
  EXPECT_EQ(UserData::getInstance()->password(), "");

  const auto panel = openPanelFromLauncher();
  ASSERT_TRUE(panel);
  ASSERT_NO_FATAL_FAILURE(pickTab(panel, "ACCOUNT"));
  auto summary = content<InfoCollectionViewCell>(panel);
  ASSERT_TRUE(summary) << driver().dump();
  tap(summary->buttonEdit());
  auto form = content<UpdateInfoCollectionViewCell>(panel);
  ASSERT_TRUE(form) << driver().dump();

  // Two different texts never leave the device.
  const std::size_t updates = requestsOf("update_info");
  type(form->tfPassword(), "lần đầu 1");
  type(form->tfConfirmPass(), "lần đầu 2");
  driver().endEditing(form);
  tap(form->buttonUpdate());
  EXPECT_EQ(toasts().back(), MainViewController::kPasswordMismatch);
  EXPECT_EQ(requestsOf("update_info"), updates);

  const std::string password = "lần đầu 1";
  form->tfConfirmPass()->setText("");
  type(form->tfConfirmPass(), password);
  type(form->tfEmail(), "khach@example.vn");
  driver().endEditing(form);
  ASSERT_NO_FATAL_FAILURE(tapForToast(form->buttonUpdate(), messages::kProfileUpdated));
  EXPECT_EQ(requestsOf("update_info"), updates + 1) << "sent straight away, without a popup";
  EXPECT_FALSE(panel->isEditting());
  EXPECT_TRUE(content<InfoCollectionViewCell>(panel)) << driver().dump();
  EXPECT_EQ(server().account(guest)->email, "khach@example.vn");
  EXPECT_EQ(UserData::getInstance()->email(), "khach@example.vn");
  EXPECT_TRUE(remembered(guest, password));

  ASSERT_NO_FATAL_FAILURE(signOutFromAccountTab(panel));
  ASSERT_NO_FATAL_FAILURE(logIn(guest, password));
}

// The profile edit screen the game's account screen opens, on both of its roads: an account with
// a password confirms with the current one in the screen's panel, a quick-play account sends its
// first password straight away. Each new password logs in afterwards.
TEST_F(PanelRoadTest, ProfileScreenChangesThePasswordOnBothRoads) {
  struct Case {
    const char* name;
    bool quickPlay;
    const char* newPassword;
  };
  const Case cases[] = {
      {"with a password, through the panel", false, "đổi & mới+3"},
      {"quick play, straight away", true, "lần đầu+4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string userName = kPlayer;
    if (c.quickPlay) {
      const std::size_t logins = game().logins.size();
      post(Event_ShowLoadingView);
      post(Request_QuickLogin, Dictionary{{"loginType", 3}});
      ASSERT_TRUE(waitFor([&] { return game().logins.size() > logins; }));
      userName = game().logins.back()["username"].textOrEmpty();
      EXPECT_EQ(UserData::getInstance()->password(), "");
    } else {
      ASSERT_NO_FATAL_FAILURE(logInSeededPlayer());
    }
    driver().runUntilIdle();

    Orvek::getInstance()->showUserInfoScreen();
    driver().advance(1.0);
    auto info = std::dynamic_pointer_cast<VCUpdateInfo>(driver().topController());
    ASSERT_TRUE(info) << driver().dump();
    // A quick-play account has no contacts yet, so no edit button: its phone's update opens
    // the same screen.
    info->navigateToUpdateProfile();
    driver().advance(1.0);
    auto screen = std::dynamic_pointer_cast<VCUpdateProfile>(driver().topController());
    ASSERT_TRUE(screen) << driver().dump();
    auto form =
        driver().cellAt<CellRegisterHorizotal>(screen->tableView(), IndexPath::forRow(0, 0));
    ASSERT_TRUE(form) << driver().dump();
    type(form->tfPassword(), c.newPassword);
    type(form->tfConfirmPass(), c.newPassword);
    driver().endEditing(form);

    const std::size_t updates = requestsOf("update_info");
    if (c.quickPlay) {
      ASSERT_NO_FATAL_FAILURE(
          tapForToast(driver().find("buttonUpdate", form), messages::kProfileUpdated));
    } else {
      tap(driver().find("buttonUpdate", form));
      ASSERT_FALSE(screen->viewConfirmPass()->isHidden()) << driver().dump();
      EXPECT_EQ(requestsOf("update_info"), updates) << "nothing goes out before the panel";
      type(screen->tfConfirmPass(), kPlayerPassword);
      ASSERT_NO_FATAL_FAILURE(
          tapForToast(driver().find("buttonConfirmPass", screen->viewConfirmPass()),
                      messages::kProfileUpdated));
      EXPECT_TRUE(screen->viewConfirmPass()->isHidden());
    }
    EXPECT_EQ(requestsOf("update_info"), updates + 1);
    EXPECT_TRUE(remembered(userName, c.newPassword));
    EXPECT_FALSE(UserData::getInstance()->password().empty())
        << "the record holds what the server now has";
    form = driver().cellAt<CellRegisterHorizotal>(screen->tableView(), IndexPath::forRow(0, 0));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->tfPassword()->text(), "") << "the form's passwords are emptied";

    screen->closeButtonClicked();
    driver().advance(1.0);
    screen.reset();
    info.reset();
    form.reset();
    const std::size_t before = game().order.size();
    post(Request_Logout);
    ASSERT_TRUE(waitFor([&] { return game().order.size() > before; }));
    ASSERT_NO_FATAL_FAILURE(logIn(userName, c.newPassword));
    post(Request_Logout);
    ASSERT_TRUE(waitFor([&] { return game().order.back() == "logout"; }));
  }
}

// The trade tab shows the newest trades first, ten to a page, and its pager asks for the others.
TEST_F(PanelRoadTest, TradeTabPagesTheHistory) {
  constexpr int kTrades = 23;
  for (int i = 1; i <= kTrades; ++i) {
    server::TradeRecord record;
    record.transactionId = "T" + std::to_string(i);
    record.time = "2026-12-01 10:00:00";
    record.type = "IAP";
    record.amount = i * 1000;
    ASSERT_TRUE(server().addTrade(kPlayer, std::move(record)));
  }
  ASSERT_NO_FATAL_FAILURE(logInSeededPlayer());
  server().clearReceivedRequests();
  const auto panel = openPanelFromLauncher();
  ASSERT_TRUE(panel);
  ASSERT_NO_FATAL_FAILURE(pickTab(panel, "TRANS"));
  const auto tab = content<TradeHistoryCollectionViewCell>(panel);
  ASSERT_TRUE(tab) << driver().dump();

  // The page on show as transaction ids, once a reply with `first` on top has come.
  const auto pageShowing = [&](const std::string& first) -> std::vector<std::string> {
    EXPECT_TRUE(waitFor([&] {
      return !tab->currentPageData().empty() &&
             tab->currentPageData().front().transitionId() == first;
    })) << "no page starting with "
        << first;
    driver().runUntilIdle();
    std::vector<std::string> ids;
    for (const auto& record : tab->currentPageData()) {
      ids.push_back(record.transitionId());
    }
    return ids;
  };
  const auto pager = [&]() -> std::shared_ptr<CellButtonTransactionCollectionViewCell> {
    auto list = tab->collectionView();
    list->layoutIfNeeded();
    auto cell = driver().cellAt<CellButtonTransactionCollectionViewCell>(
        list, IndexPath::forItem(list->numberOfItems(0) - 1, 0));
    EXPECT_TRUE(cell) << driver().dump();
    return cell;
  };

  EXPECT_EQ(pageShowing("T23"),
            (Names{"T23", "T22", "T21", "T20", "T19", "T18", "T17", "T16", "T15", "T14"}));
  auto buttons = pager();
  ASSERT_TRUE(buttons);
  EXPECT_EQ(buttons->pager().totalPage(), 3);
  tap(buttons->pager().buttonNext());
  EXPECT_EQ(pageShowing("T13").back(), "T4");
  buttons = pager();
  ASSERT_TRUE(buttons);
  tap(buttons->pager().button3());
  EXPECT_EQ(pageShowing("T3"), (Names{"T3", "T2", "T1"}));
  buttons = pager();
  ASSERT_TRUE(buttons);
  tap(buttons->pager().buttonBack());
  EXPECT_EQ(pageShowing("T13").size(), 10u);
  buttons = pager();
  ASSERT_TRUE(buttons);
  tap(buttons->pager().button1());
  EXPECT_EQ(pageShowing("T23").size(), 10u);
  // The outer controls lie inside the content item too: rows as wide as the whole panel put
  // them under the tab strip and past the window's edge.
  buttons = pager();
  ASSERT_TRUE(buttons);
  tap(buttons->pager().buttonNextToEnd());
  EXPECT_EQ(pageShowing("T3").size(), 3u);
  buttons = pager();
  ASSERT_TRUE(buttons);
  tap(buttons->pager().buttonBackToFirst());
  EXPECT_EQ(pageShowing("T23").size(), 10u);
  EXPECT_EQ(pagesAsked(), (Names{"0", "1", "2", "1", "0", "2", "0"}));
}

// A package tapped on the store tab is bought through the store: the receipt goes to the server
// as "payment_4", the transaction is finished, the game's payment callback runs, and the panel
// opened again shows the credited coins.
TEST_F(PanelRoadTest, StoreTabBuysATappedPackage) {
  ASSERT_NO_FATAL_FAILURE(logInSeededPlayer());
  server().clearReceivedRequests();
  clearGameCallbacks();
  auto panel = openPanelFromLauncher();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->coinUser()->text(), std::to_string(kPlayerCoins) + " VND");
  ASSERT_NO_FATAL_FAILURE(pickTab(panel, "PAY"));
  const auto tab = content<IAPCollectionViewCell>(panel);
  ASSERT_TRUE(tab) << driver().dump();
  const auto grid = tab->collectionView();
  grid->layoutIfNeeded();
  const auto packages = server::AccountServerOptions::defaultPackages();
  ASSERT_EQ(grid->numberOfItems(0), static_cast<int>(packages.size()));

  // The second package, as the server's configuration lists them.
  const server::StorePackage& bought = packages[1];
  const auto picked = driver().select(grid, IndexPath::forItem(1, 0));
  ASSERT_TRUE(picked) << picked << "\n" << driver().dump();
  ASSERT_TRUE(waitFor([&] { return !game().payments.empty(); })) << "no payment callback";
  driver().runUntilIdle();

  const std::int64_t credited = kPlayerCoins + bought.coins;
  EXPECT_EQ(requestsOf("payment_4"), 1u);
  const platform::Value& reply = game().payments.front()["data"];
  EXPECT_EQ(reply["status"].integerValue(), 1);
  EXPECT_EQ(reply["data"], platform::Value(platform::List{bought.productId}));
  EXPECT_EQ(reply["coin"].integerValue(), credited);
  // The kit closes its screens before it pays the game.
  EXPECT_EQ(game().order, (Names{"shown", "closed", "payment"}));
  EXPECT_TRUE(store().transactions().empty()) << "the transaction was finished";
  EXPECT_EQ(serverCoins(kPlayer), credited);
  EXPECT_EQ(UserData::getInstance()->extraCoin(), credited);

  // The header is filled as the panel loads: the purchase shows on the next opening, once the
  // launcher has faded back in.
  EXPECT_FALSE(std::dynamic_pointer_cast<MainViewController>(driver().topController()))
      << driver().dump();
  driver().advance(1.0);
  bus().clear();
  panel = openPanelFromLauncher();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->coinUser()->text(), std::to_string(credited) + " VND");
}

// The messages tab: a title picked in the list opens that message's body on its own page, with
// the server's line breaks kept; the accordion opens a body in place.
TEST_F(PanelRoadTest, MessagesTabOpensAMessageBody) {
  ASSERT_NO_FATAL_FAILURE(logInSeededPlayer());
  const auto panel = openPanelFromLauncher();
  ASSERT_TRUE(panel);
  const auto inbox = server::AccountServerOptions::defaultMessages();
  ASSERT_TRUE(waitFor([&] { return panel->arrDataNotification()->size() == inbox.size(); }));
  ASSERT_NO_FATAL_FAILURE(pickTab(panel, "MSG"));
  const auto tab = content<NotificationCollectionViewCell>(panel);
  ASSERT_TRUE(tab) << driver().dump();
  tab->collectionView()->layoutIfNeeded();
  tab->tblView()->layoutIfNeeded();
  ASSERT_EQ(tab->collectionView()->numberOfItems(0), static_cast<int>(inbox.size()));
  ASSERT_EQ(tab->tblView()->numberOfSections(), static_cast<int>(inbox.size()));

  // The accordion's header opens its section alone.
  const auto header = tab->tblView()->headerView(2);
  ASSERT_TRUE(header) << driver().dump();
  const auto opened = driver().tapGesture(header);
  ASSERT_TRUE(opened) << opened << "\n" << driver().dump();
  EXPECT_EQ(tab->arrayForBool(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(tab->tblView()->numberOfRows(2), 1);

  // The message with line breaks, picked in the title list.
  const auto picked = driver().select(tab->collectionView(), IndexPath::forItem(2, 0));
  ASSERT_TRUE(picked) << picked << "\n" << driver().dump();
  EXPECT_TRUE(panel->isWebView());
  const auto page = content<WebviewCollectionViewCell>(panel);
  ASSERT_TRUE(page) << driver().dump();
  const auto& html = page->webView()->lastHTML();
  ASSERT_TRUE(html);
  EXPECT_EQ(*html, WebviewCollectionViewCell::htmlForBody(inbox[2].content));
  EXPECT_NE(html->find("</p><br/><p>"), std::string::npos) << *html;
}

// Both support forms of the panel send what the player typed into each, under each form's own
// "type"; the date field that showed today sends that date.
TEST_F(PanelRoadTest, SupportTabSendsEachFormWithItsOwnValues) {
  ASSERT_NO_FATAL_FAILURE(logInSeededPlayer());
  const auto panel = openPanelFromLauncher();
  ASSERT_TRUE(panel);
  ASSERT_NO_FATAL_FAILURE(pickTab(panel, "HELP"));

  const auto game = content<GameErrorCollectionViewCell>(panel);
  ASSERT_TRUE(game) << driver().dump();
  const std::string gameDate = game->tfTimeError()->text();
  EXPECT_FALSE(gameDate.empty()) << "an empty date field shows today";
  type(game->tfServer(), "S2");
  type(game->tfUsername(), "Rồng Lửa");
  type(game->tfEmailOrPhone(), kPhone);
  type(game->tvGameError(), "Mất đồ sau khi nâng cấp");
  ASSERT_NO_FATAL_FAILURE(tapForToast(game->buttonOk(), messages::kFeedbackReceived));

  const auto switched = driver().selectSegment(game->segment(), 1);
  ASSERT_TRUE(switched) << switched << "\n" << driver().dump();
  const auto purchase = content<MoneyErrorCollectionViewCell>(panel);
  ASSERT_TRUE(purchase) << driver().dump();
  const std::string purchaseDate = purchase->tfTimeCharge()->text();
  EXPECT_FALSE(purchaseDate.empty());
  type(purchase->tfServer(), "S1");
  type(purchase->tfUserName(), "Bạch Hổ");
  type(purchase->tfTypeCharge(), "IAP");
  type(purchase->tfCodeTrade(), "GD-0042");
  type(purchase->tfPhoneNumber(), "0900000001");
  ASSERT_NO_FATAL_FAILURE(tapForToast(purchase->buttonOk(), messages::kFeedbackReceived));

  const auto requests = server().supportRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(recorded(requests[0]), (Names{kPlayer, SupportForm::kTypeGame, "Rồng Lửa", "S2",
                                          gameDate, kPhone, "Mất đồ sau khi nâng cấp", "", ""}));
  EXPECT_EQ(recorded(requests[1]), (Names{kPlayer, SupportForm::kTypePurchase, "Bạch Hổ", "S1",
                                          purchaseDate, "0900000001", "", "IAP", "GD-0042"}))
      << "nothing of the game form goes with the payment form";
  EXPECT_EQ(requests[0].appId, kRoadAppId);

  // Back on the game form, what was typed there is still there.
  const auto back = driver().selectSegment(purchase->segment(), 0);
  ASSERT_TRUE(back) << back << "\n" << driver().dump();
  const auto again = content<GameErrorCollectionViewCell>(panel);
  ASSERT_TRUE(again) << driver().dump();
  EXPECT_EQ(again->tfUsername()->text(), "Rồng Lửa");
}

// The game opens the support screen through the facade; its game form sends as the player filled
// it.
TEST_F(PanelRoadTest, SupportScreenOpenedByTheGameSendsItsForm) {
  ASSERT_NO_FATAL_FAILURE(logInSeededPlayer());
  Orvek::getInstance()->showAssisstantScreen();
  driver().advance(1.0);
  const auto screen = std::dynamic_pointer_cast<VCAssistance>(driver().topController());
  ASSERT_TRUE(screen) << driver().dump();
  const auto form =
      driver().cellAt<CellAssistanceHorizotal>(screen->tableView(), IndexPath::forRow(0, 0));
  ASSERT_TRUE(form) << driver().dump();
  const std::string date = form->tfTimeError()->text();
  EXPECT_FALSE(date.empty());
  type(form->tfServer(), "S3");
  type(form->tfUsername(), "Kỳ Lân");
  type(form->tfEmailOrPhone(), kEmail);
  type(form->tvGameError(), "Không vào được bản đồ mới");
  ASSERT_NO_FATAL_FAILURE(
      tapForToast(driver().find("sendBtnClicked", form), messages::kFeedbackReceived));

  const auto requests = server().supportRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(recorded(requests[0]), (Names{kPlayer, SupportForm::kTypeGame, "Kỳ Lân", "S3", date,
                                          kEmail, "Không vào được bản đồ mới", "", ""}));
}

}  // namespace
}  // namespace orvek::testing
