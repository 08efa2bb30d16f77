#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Controller/SupportForms.h"
#include "MenuModel.h"
#include "NotificationModel.h"
#include "View/PopUpPasswordViewControllerDelegate.h"
#include "View/Screen/GameErrorCollectionViewCellDelegate.h"
#include "View/Screen/InfoCollectionViewCellDelegate.h"
#include "View/Screen/MoneyErrorCollectionViewCellDelegate.h"
#include "View/Screen/NotificationCollectionViewCellDelegate.h"
#include "View/Screen/UpdateInfoCollectionViewCellDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class CollectionView;
class Image;
class ImageView;
class Label;
}  // namespace platform::ui

namespace orvek {

// The main panel: the tabbed hub a logged-in player reaches from the launcher (in the blurred
// popover). A card with a gradient header (game icon, user name, game name, coins), a strip of
// the tabs the server configuration lists, and a content area showing one cell at a time.
//
// What the content area shows follows from four values, first test wins: the edit form while
// editing, a message body while one is open, else the chosen tab's type ("PAY", "ACCOUNT",
// "TRANS", "HELP" with the support form chosen, "MSG"), and the account summary for any other
// type or no tab at all. The panel is the listener of its content cells; it owns no cell.
class MainViewController : public platform::ui::ViewController,
                           public platform::ui::CollectionViewDataSource,
                           public platform::ui::CollectionViewDelegateFlowLayout,
                           public InfoCollectionViewCellDelegate,
                           public UpdateInfoCollectionViewCellDelegate,
                           public PopUpPasswordViewControllerDelegate,
                           public NotificationCollectionViewCellDelegate,
                           public GameErrorCollectionViewCellDelegate,
                           public MoneyErrorCollectionViewCellDelegate {
 public:
  static constexpr const char* kStoryboardIdentifier = "MainViewController";
  // The title whose tab carries the badge, whatever its type.
  static constexpr const char* kNotificationTitle = "THÔNG BÁO";
  static constexpr const char* kPasswordMismatch = "Mật khẩu không trùng nhau";
  static constexpr const char* kPlaceholderImage = "placeholder.png";
  static constexpr int kPopupTag = 114;
  static constexpr int kPopupBlurTag = 113;
  static constexpr double kShareFadeDuration = 1.0;

  // The content cells by reuse identifier.
  static constexpr const char* kEditFormIdentifier = "UpdateInfoCollectionViewCell";
  static constexpr const char* kWebViewIdentifier = "WebviewCollectionViewCell";
  static constexpr const char* kStoreIdentifier = "IAPCollectionViewCell";
  static constexpr const char* kAccountIdentifier = "InfoCollectionViewCell";
  static constexpr const char* kTradeIdentifier = "TradeHistoryCollectionViewCell";
  static constexpr const char* kGameErrorIdentifier = "GameErrorCollectionViewCell";
  static constexpr const char* kMoneyErrorIdentifier = "MoneyErrorCollectionViewCell";
  static constexpr const char* kMessagesIdentifier = "NotificationCollectionViewCell";

  using NotificationList = std::vector<NotificationModel>;

  std::string className() const override { return "MainViewController"; }

  void viewDidLoad() override;
  // Keeps the header's gradient as wide as the header, which grows with the panel.
  void viewDidLayoutSubviews() override;

  // --- State ---------------------------------------------------------------------------------
  // The chosen tab; nothing when the server lists none.
  const std::optional<MenuModel>& menuIndex() const { return menuIndex_; }
  bool isEditting() const { return isEditting_; }
  bool isWebView() const { return isWebView_; }
  // The support tab's form: 0 the game-problem form, anything else the payment-problem form.
  int indexHelp() const { return supportForms_.shown(); }
  void setIndexHelp(int index) { supportForms_.show(index); }
  const std::optional<std::string>& html() const { return html_; }
  // The account form dictionary the edit form fills and the update sends.
  const platform::Dictionary& data() const { return data_; }
  // The support forms' dictionaries: one and the same until a form replaces one.
  const std::shared_ptr<platform::Dictionary>& dataGame() const { return supportForms_.game(); }
  const std::shared_ptr<platform::Dictionary>& dataGold() const { return supportForms_.purchase(); }
  // The player's messages in reply order, shared with the messages cell.
  const std::shared_ptr<NotificationList>& arrDataNotification() const {
    return arrDataNotification_;
  }
  // The reuse identifier the content area shows for the current state.
  const char* contentIdentifier() const;

  // --- Operations ----------------------------------------------------------------------------
  // Makes the content and tab cells known by their class names. They are prototypes of the
  // panel's scene, so this registers no nib or class on the collections themselves: only the
  // kit's classes with the storyboard loader, which the prototypes are made from.
  void registerAllCell();
  // The tab strip, then the content area.
  void reloadData();
  // `data` becomes a new account form dictionary from the player's record (no passwords).
  void initUserData();
  // Shows the edit form in place of the tab's content.
  void navigateToUpdateProfile();
  // Asks for the player's messages; the reply appends them to arrDataNotification.
  void loadAPINotification();
  // Shows a message body in place of the tab's content.
  void returnHTMLNoti(const std::optional<std::string>& html) override;

  // --- Scene actions -------------------------------------------------------------------------
  // Posts "evt_ATCloseVC" (the launcher closes the popover), then dismisses.
  void buttonClose(const std::shared_ptr<platform::ui::View>& sender);
  // Fades the card and the blur out, shares a picture of the game's screen, and closes.
  void shareButtonClick(const std::shared_ptr<platform::ui::View>& sender);

  // --- Collections (the tab strip and the content area) ---------------------------------------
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

  // --- Account summary -----------------------------------------------------------------------
  void buttonSignOutDelegate() override;
  void buttonEditInfoDelegate() override;
  void buttonActivePhoneDelegate(const std::optional<std::string>& message) override;
  void buttonActiveMailDelegate() override;
  void buttonConfirmPhoneDelegate(const std::optional<std::string>& message,
                                  std::int32_t andStatus) override;

  // --- Edit form and current-password popup ---------------------------------------------------
  void buttonSignOut1Delegate() override;
  void sendBackDataFromTF(const platform::Dictionary& dict) override;
  void onConfirmClicked() override;
  void sendBackConfirmPass(const std::string& password) override;

  // --- Support forms -------------------------------------------------------------------------
  // The panel keeps copies of what a form hands over; a send goes out from the kept copy.
  void sendBtnClicked(const std::shared_ptr<platform::Dictionary>& dict) override;
  void buttonErrorGameHorizotal(std::int32_t index) override;
  void buttonErrorGoldHorizotal(
      std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) override;
  void sendButtonClicked(const std::shared_ptr<platform::Dictionary>& dict) override;
  void buttonErrorGameAssistance(
      std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) override;
  void buttonErrorGoldAssistance(std::int32_t index) override;

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::View> mainView() const { return mainView_.lock(); }
  std::shared_ptr<platform::ui::View> topMenuView() const { return topMenuView_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageGame() const { return imageGame_.lock(); }
  std::shared_ptr<platform::ui::Label> userName() const { return userName_.lock(); }
  std::shared_ptr<platform::ui::Label> gameTitle() const { return gameTitle_.lock(); }
  std::shared_ptr<platform::ui::Label> coinUser() const { return coinUser_.lock(); }
  std::shared_ptr<platform::ui::CollectionView> tagCollectionView() const {
    return tagCollectionView_.lock();
  }
  std::shared_ptr<platform::ui::CollectionView> contentCollectionView() const {
    return contentCollectionView_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 protected:
  // The picture of the game's screen that the share sheet gets; taken while the card and the
  // blur are invisible.
  virtual std::shared_ptr<platform::ui::Image> captureImage();

 private:
  // What the content area shows, by the order of its tests.
  enum class Content { EditForm, WebView, Store, Account, Trade, GameError, MoneyError, Messages };

  std::shared_ptr<MainViewController> self();
  Content chooseContent() const;
  static const char* identifierOf(Content content);
  bool isTabStrip(const platform::ui::CollectionView& collectionView) const;
  // The content item's width, which the cells that lay out rows are given: rows as wide as the
  // whole panel would overflow the item and put their outer controls out of reach.
  double contentWidth();
  void fillHeader();
  void addHeaderGradient();
  void reloadContent();
  void showToast(const std::optional<std::string>& message);
  void signOut();
  void close();
  void finishShare();

  std::shared_ptr<platform::ui::CollectionViewCell> tabCell(
      platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath);
  std::shared_ptr<platform::ui::CollectionViewCell> contentCell(
      platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath);
  // Fills the content cells that this kit builds; false for a cell of another class.
  bool fillEditForm(const std::shared_ptr<platform::ui::CollectionViewCell>& cell);
  bool fillAccount(const std::shared_ptr<platform::ui::CollectionViewCell>& cell);
  bool fillStore(const std::shared_ptr<platform::ui::CollectionViewCell>& cell);
  bool fillTrade(const std::shared_ptr<platform::ui::CollectionViewCell>& cell);
  bool fillWebView(const std::shared_ptr<platform::ui::CollectionViewCell>& cell);
  bool fillMessages(const std::shared_ptr<platform::ui::CollectionViewCell>& cell);
  bool fillGameError(const std::shared_ptr<platform::ui::CollectionViewCell>& cell);
  bool fillMoneyError(const std::shared_ptr<platform::ui::CollectionViewCell>& cell);
  void switchSupportForm(std::int32_t index);
  // Logs, once per identifier, a content item left empty because its cell has no class yet.
  void noteEmptyContent(const char* identifier);

  // The profile update and its replies.
  // `newPassword` is the one the request carries: the account is remembered with what the
  // server got, whatever the form holds when the answer comes.
  void sendProfileUpdate(platform::Dictionary request, bool throughPopup,
                         const std::string& newPassword);
  void showPasswordPopup();
  void removePasswordPopup();
  // The panel's part of an answer (the records and the toast are settled without it).
  void showUpdateOutcome(bool made, bool throughPopup);
  void clearPasswords();

  std::optional<MenuModel> menuIndex_;
  bool isEditting_ = false;
  bool isWebView_ = false;
  std::optional<std::string> html_;
  platform::Dictionary data_;
  SupportForms supportForms_{SupportForms::Keeping::Copies};
  std::shared_ptr<NotificationList> arrDataNotification_ = std::make_shared<NotificationList>();
  std::set<std::string, std::less<>> emptyContentNoted_;

  std::weak_ptr<platform::ui::View> mainView_;
  std::weak_ptr<platform::ui::View> topMenuView_;
  std::weak_ptr<platform::ui::ImageView> imageGame_;
  std::weak_ptr<platform::ui::Label> userName_;
  std::weak_ptr<platform::ui::Label> gameTitle_;
  std::weak_ptr<platform::ui::Label> coinUser_;
  std::weak_ptr<platform::ui::CollectionView> tagCollectionView_;
  std::weak_ptr<platform::ui::CollectionView> contentCollectionView_;
};

}  // namespace orvek
