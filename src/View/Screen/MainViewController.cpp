/*
 * Runs the main panel: a tab strip of menu entries beside one content item whose kind follows the
 * panel's state. viewDidLoad fills the header, the edit-form dictionary and the support forms,
 * starts the message fetch, then reloads both collections before the card's first layout. Both
 * collections share these data-source methods. isTabStrip tells them apart, chooseContent picks
 * the content kind from isEditting_, isWebView_, the chosen tab and the support forms, and
 * contentCell dequeues and fills the matching cell. The panel is also the listener of every
 * content cell. It turns their reports into flag changes and reloads, profile updates,
 * support-form switches and events posted to the launcher.
 */
#include "View/Screen/MainViewController.h"

#include <utility>

#include "Controller/APIHandler.h"
#include "Controller/ProfileUpdate.h"
#include "Controller/SupportForms.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "Utility/EventNames.h"
#include "Utility/StringHelper.h"
#include "Utility/XUtility.h"
#include "View/KitClassRegistry.h"
#include "View/PopUpPasswordViewController.h"
#include "View/Screen/CellRegisterHorizotal.h"
#include "View/Screen/GameErrorCollectionViewCell.h"
#include "View/Screen/IAPCollectionViewCell.h"
#include "View/Screen/InfoCollectionViewCell.h"
#include "View/Screen/MoneyErrorCollectionViewCell.h"
#include "View/Screen/NotificationCollectionViewCell.h"
#include "View/Screen/SupportForm.h"
#include "View/Screen/TagsCollectionViewCell.h"
#include "View/Screen/TradeHistoryCollectionViewCell.h"
#include "View/Screen/UpdateInfoCollectionViewCell.h"
#include "View/Screen/WebviewCollectionViewCell.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UnicodeText.h"
#include "platform/packs/ImageLoader.h"
#include "platform/packs/PlaceholderTextView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/VisualEffectView.h"

namespace orvek {

namespace {

using platform::ui::CollectionView;
using platform::ui::CollectionViewCell;
using platform::ui::IndexPath;
using platform::ui::View;
using Form = CellRegisterHorizotal;

// Reuse identifier of the tab cells, used by tabCell when dequeuing.
constexpr const char* kTabIdentifier = "TagsCollectionViewCell";
// The tab strip shows eight tabs at a time; more scroll.
constexpr double kTabsPerStrip = 8;
// The content item spans this share of the panel's width.
constexpr double kContentWidthShare = 2.65 / 4;
// Size in points of the current-password popup, which showPasswordPopup centres on the card.
constexpr double kPopupWidth = 300;
constexpr double kPopupHeight = 200;
// Top and bottom colors of the header's vertical gradient.
constexpr const char* kGradientTop = "B5F83D";
constexpr const char* kGradientBottom = "10993E";

// Posts a named event with no payload on the default notification center.
void post(const char* name) {
  platform::NotificationCenter::defaultCenter().post(name);
}

// The dictionary's text under `key`; "" for a missing or empty one.
std::string textOf(const platform::Dictionary& dict, const char* key) {
  // A missing key returns an empty string directly. A present one goes through setDefaultIfNull.
  const auto found = dict.find(key);
  return found == dict.end() ? std::string() : XUtility::setDefaultIfNull(found->second);
}

// The send button of the support forms: rounded, with a yellow border.
void styleSupportButton(const std::shared_ptr<platform::ui::Button>& button) {
  if (!button) {
    return;
  }
  // Fixed radius and border on every device, unlike the account summary's device-dependent sizes.
  button->layer().cornerRadius = 10;
  button->layer().borderWidth = 1;
  button->layer().borderColor = XUtility::getInstance()->colorWithHexString("FFFF00");
}

// The menu list may be null, and every caller here checks it.
std::shared_ptr<SDKConfig::MenuList> menu() {
  return SDKConfig::getInstance()->arrMenu();
}

std::size_t tabCount() {
  const auto tabs = menu();
  // A null menu counts as zero tabs, so the strip shows no items.
  return tabs ? tabs->size() : 0;
}

}  // namespace

std::shared_ptr<MainViewController> MainViewController::self() {
  // shared_from_this needs the panel to be owned by a shared_ptr already. The static cast relies
  // on this object being a MainViewController.
  return std::static_pointer_cast<MainViewController>(shared_from_this());
}

// --- Set-up --------------------------------------------------------------------------------------

void MainViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  registerAllCell();
  // For example, 15000 extra coins show as "15000 VND".
  if (auto coins = coinUser()) {
    coins->setText(std::to_string(UserData::getInstance()->extraCoin()) + " VND");
  }
  // The support forms start on one shared dictionary; a form that needs its own replaces it.
  supportForms_ =
      SupportForms(SupportForms::Keeping::Copies, std::make_shared<platform::Dictionary>());
  // Built before any reload, because the support-form content dereferences it while filling.
  initUserData();
  fillHeader();
  for (const auto& collection : {tagCollectionView(), contentCollectionView()}) {
    if (collection) {
      collection->setBackgroundColor(platform::ui::Color::clear());
    }
  }
  // Created before the message request, which keeps only a weak pointer to this list.
  arrDataNotification_ = std::make_shared<NotificationList>();
  XUtility::setUIForView(mainView());
  const auto tabs = menu();
  // With no menu, menuIndex_ stays empty and chooseContent falls back to the account summary.
  if (tabs && !tabs->empty()) {
    menuIndex_ = tabs->front();
  }
  // Started before the first reload. Its reply only appends to the list, so the messages tab shows
  // new entries on a later fill.
  loadAPINotification();
  // Reloaded before the card's first layout, so that the layout fills each item once: a second
  // fill would consume the pending activate tap (the code field) before anyone saw it.
  reloadData();
  if (auto card = mainView()) {
    card->layoutIfNeeded();
  }
  // Added after the layout so the gradient takes the header's laid-out bounds;
  // viewDidLayoutSubviews keeps it matched after that.
  addHeaderGradient();
}

void MainViewController::registerAllCell() {
  KitClassRegistry::registerClasses();
}

void MainViewController::initUserData() {
  const auto user = UserData::getInstance();
  // Seeds the edit form from the player's record, each field passed through setDefaultIfNull. The
  // form's later edits replace the whole dictionary through sendBackDataFromTF.
  data_ = platform::Dictionary{
      {Form::kLoginName, XUtility::setDefaultIfNull(user->userName())},
      {Form::kEmail, XUtility::setDefaultIfNull(user->email())},
      {Form::kPhone, XUtility::setDefaultIfNull(user->phone())},
      {Form::kAddress, XUtility::setDefaultIfNull(user->address())},
      {Form::kBirthday, XUtility::setDefaultIfNull(user->birthday())},
      {Form::kCmnd, XUtility::setDefaultIfNull(user->CMND())},
      {Form::kLocationCmnd, XUtility::setDefaultIfNull(user->CMNDLocation())},
      {Form::kTimeCmnd, XUtility::setDefaultIfNull(user->CMNDDate())},
  };
}

void MainViewController::fillHeader() {
  // Filled once: the header is not refreshed while the panel stays open.
  const auto config = SDKConfig::getInstance();
  if (auto icon = imageGame()) {
    // The placeholder shows until the shared loader sets the icon from the config's URL.
    platform::ui::ImageLoader::shared().setImage(icon, config->urlIcon(),
                                                 platform::ui::Image::named(kPlaceholderImage));
  }
  if (auto name = userName()) {
    name->setText(platform::UnicodeText::uppercase(UserData::getInstance()->userName()));
  }
  if (auto title = gameTitle()) {
    title->setText(config->appName());
  }
}

void MainViewController::addHeaderGradient() {
  auto header = topMenuView();
  if (!header) {
    return;
  }
  const auto xutility = XUtility::getInstance();
  // Inserted at the bottom so the header's subviews draw over it. Start and end points at x 0.5
  // run it straight from top to bottom.
  platform::ui::Layer::Sublayer gradient;
  gradient.frame = header->bounds();
  gradient.gradientColors = {xutility->colorWithHexString(kGradientTop),
                             xutility->colorWithHexString(kGradientBottom)};
  gradient.startPoint = {0.5, 0};
  gradient.endPoint = {0.5, 1};
  header->layer().insertSublayerAtBottom(std::move(gradient));
}

void MainViewController::viewDidLayoutSubviews() {
  auto header = topMenuView();
  // The front sublayer is the gradient that addHeaderGradient inserted at the bottom. Its frame
  // follows each new header bounds.
  if (header && !header->layer().sublayers.empty()) {
    header->layer().sublayers.front().frame = header->bounds();
  }
}

// --- Reloads and messages ------------------------------------------------------------------------

void MainViewController::reloadData() {
  // reloadData refreshes the strip and the content, while reloadContent refreshes the content item
  // only.
  if (auto strip = tagCollectionView()) {
    strip->reloadData();
  }
  reloadContent();
}

void MainViewController::reloadContent() {
  if (auto content = contentCollectionView()) {
    content->reloadData();
  }
}

void MainViewController::navigateToUpdateProfile() {
  // This flag outranks every tab in chooseContent until a tab is picked or an update succeeds.
  isEditting_ = true;
  reloadContent();
}

void MainViewController::loadAPINotification() {
  // The list is shared with the messages cell, so the reply appends to it in place; a tab on
  // show lists the new messages the next time the content is filled.
  std::weak_ptr<NotificationList> weakList = arrDataNotification_;
  // Weak capture: a reply that arrives after the panel has freed the list appends nothing.
  APIHandler::getInstance()->processNotification(
      platform::Value(), [weakList](bool replied, const platform::Value& reply) {
        auto list = weakList.lock();
        // A request without a reply leaves the list unchanged.
        if (!replied || !list) {
          return;
        }
        // Only a list under "mails" is read. Each entry is converted and appended in reply order,
        // after any already there.
        if (const platform::List* mails = reply["mails"].list()) {
          for (const platform::Value& mail : *mails) {
            list->push_back(NotificationModel::convertToModel(mail));
          }
        }
      });
}

void MainViewController::returnHTMLNoti(const std::optional<std::string>& html) {
  // An absent html still switches to the web view, which receives the empty optional.
  html_ = html;
  isWebView_ = true;
  reloadContent();
}

void MainViewController::showToast(const std::optional<std::string>& message) {
  XUtility::getInstance()->showAlertBoxInView(view(), message);
}

// --- Closing and sharing -------------------------------------------------------------------------

void MainViewController::buttonClose(const std::shared_ptr<View>& /*sender*/) {
  close();
}

void MainViewController::close() {
  // The launcher takes the popover down on the event; the panel may be gone after it.
  const auto keepAlive = self();
  // The close event goes out before the dismissal starts.
  post(Event_ATCloseVC);
  dismissViewController(true);
}

void MainViewController::shareButtonClick(const std::shared_ptr<View>& /*sender*/) {
  std::weak_ptr<MainViewController> weak = self();
  // Both blocks capture the panel weakly, since the fade may end after the panel has closed.
  platform::ui::ViewAnimation::animate(
      kShareFadeDuration,
      [weak] {
        auto panel = weak.lock();
        if (auto card = panel ? panel->mainView() : nullptr) {
          card->setAlpha(0);
        }
        // The blur fades out even when the panel is already gone.
        Orvek::getInstance()->setBlurAlpha(0);
      },
      [weak](bool /*finished*/) {
        // Also when the fade was cut short: the player asked for the picture.
        if (auto panel = weak.lock()) {
          panel->finishShare();
        }
      });
}

void MainViewController::finishShare() {
  // Taken while the card and the blur are invisible, so the picture shows the game.
  auto picture = captureImage();
  if (auto card = mainView()) {
    // The card and the blur come back before the share and the close.
    card->setAlpha(1);
  }
  const auto facade = Orvek::getInstance();
  facade->setBlurAlpha(1);
  facade->shareFacebookWithImage(picture);
  // The panel closes after every share, finished fade or not.
  close();
}

std::shared_ptr<platform::ui::Image> MainViewController::captureImage() {
  return XUtility::captureImage();
}

// --- Collections ---------------------------------------------------------------------------------

bool MainViewController::isTabStrip(const CollectionView& collectionView) const {
  // Compared by address: any collection other than the strip is treated as the content collection.
  return &collectionView == tagCollectionView().get();
}

int MainViewController::numberOfSections(CollectionView& /*collectionView*/) {
  return 1;
}

int MainViewController::numberOfItems(CollectionView& collectionView, int /*section*/) {
  // The content collection always has exactly one item; its kind changes, not its count.
  return isTabStrip(collectionView) ? static_cast<int>(tabCount()) : 1;
}

std::shared_ptr<CollectionViewCell> MainViewController::cellForItem(CollectionView& collectionView,
                                                                    const IndexPath& indexPath) {
  return isTabStrip(collectionView) ? tabCell(collectionView, indexPath)
                                    : contentCell(collectionView, indexPath);
}

std::optional<platform::ui::Size> MainViewController::sizeForItem(
    CollectionView& collectionView, platform::ui::CollectionViewFlowLayout& /*layout*/,
    const IndexPath& /*indexPath*/) {
  // Read from the frames at every layout pass, so a resized panel lays out anew.
  if (isTabStrip(collectionView)) {
    // Example: a strip 120 wide and 640 high gives tabs 120 wide and 80 high.
    const platform::ui::Size strip = collectionView.frame().size;
    return platform::ui::Size{strip.width, strip.height / kTabsPerStrip};
  }
  // The content item takes the panel's width share and the panel view's full height.
  return platform::ui::Size{contentWidth(), view()->frame().height()};
}

double MainViewController::contentWidth() {
  // Example: a view 1024 wide gives 1024 × 2.65 / 4 = 678.4 points.
  return view()->frame().width() * kContentWidthShare;
}

std::optional<platform::ui::EdgeInsets> MainViewController::insetForSection(
    CollectionView& /*collectionView*/, platform::ui::CollectionViewFlowLayout& /*layout*/,
    int /*section*/) {
  // Zero insets on every side of the single section.
  return platform::ui::EdgeInsets{};
}

void MainViewController::didSelectItem(CollectionView& collectionView, const IndexPath& indexPath) {
  if (!isTabStrip(collectionView)) {
    // A tap on the content item is deselected at once, without animation, and changes nothing.
    collectionView.deselectItem(indexPath, false);
    return;
  }
  const auto tabs = menu();
  // A null menu or an out-of-range item is ignored, leaving the chosen tab and content as they
  // were.
  if (!tabs || indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= tabs->size()) {
    return;
  }
  // The edit form and a message body give way to the picked tab; the support form chosen and
  // every form's values stay for when their tab comes back.
  isEditting_ = false;
  isWebView_ = false;
  menuIndex_ = (*tabs)[static_cast<std::size_t>(indexPath.item())];
  // Both collections reload, so the strip's highlight moves along with the content.
  reloadData();
}

std::shared_ptr<CollectionViewCell> MainViewController::tabCell(CollectionView& collectionView,
                                                                const IndexPath& indexPath) {
  auto item = collectionView.dequeueReusableCell(kTabIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<TagsCollectionViewCell>(item);
  const auto tabs = menu();
  // A wrong cell class, a null menu or a stale index returns the dequeued item unfilled.
  if (!cell || !tabs || static_cast<std::size_t>(indexPath.item()) >= tabs->size()) {
    return item;
  }
  cell->setBackgroundColor(platform::ui::Color::clear());
  const MenuModel& tab = (*tabs)[static_cast<std::size_t>(indexPath.item())];
  // Every tab of the chosen type is marked, so two tabs of one type light up together.
  const bool chosen = menuIndex_ && tab.modelType() == menuIndex_->modelType();
  // Hidden first, because a reused cell may still show the badge from the messages tab.
  auto badge = cell->ImageNotify();
  if (badge) {
    badge->setHidden(true);
  }
  // The second argument is true for every tab that is not chosen.
  cell->setDataForCellWithLabel(tab.modelName(), !chosen);
  // The badge marks the messages tab by its title alone, never by unread messages.
  if (badge && tab.modelName() == kNotificationTitle) {
    badge->setHidden(false);
  }
  return cell;
}

// Precedence is the edit form, then a message body, then the chosen tab's type. No tab, or an
// unknown type, falls back to the account summary. Example: with both flags false and a "HELP"
// tab, GameError is chosen if supportForms_ shows the game form, otherwise MoneyError.
MainViewController::Content MainViewController::chooseContent() const {
  if (isEditting_) {
    return Content::EditForm;
  }
  if (isWebView_) {
    return Content::WebView;
  }
  if (!menuIndex_) {
    return Content::Account;
  }
  const std::string& type = menuIndex_->modelType();
  if (type == "PAY") {
    return Content::Store;
  }
  if (type == "ACCOUNT") {
    return Content::Account;
  }
  if (type == "TRANS") {
    return Content::Trade;
  }
  if (type == "HELP") {
    return supportForms_.showsGameForm() ? Content::GameError : Content::MoneyError;
  }
  if (type == "MSG") {
    return Content::Messages;
  }
  return Content::Account;
}

// The switch covers every Content value; the return after it only serves a value outside the enum.
const char* MainViewController::identifierOf(Content content) {
  switch (content) {
    case Content::EditForm:
      return kEditFormIdentifier;
    case Content::WebView:
      return kWebViewIdentifier;
    case Content::Store:
      return kStoreIdentifier;
    case Content::Account:
      return kAccountIdentifier;
    case Content::Trade:
      return kTradeIdentifier;
    case Content::GameError:
      return kGameErrorIdentifier;
    case Content::MoneyError:
      return kMoneyErrorIdentifier;
    case Content::Messages:
      return kMessagesIdentifier;
  }
  return kAccountIdentifier;
}

const char* MainViewController::contentIdentifier() const {
  return identifierOf(chooseContent());
}

std::shared_ptr<CollectionViewCell> MainViewController::contentCell(CollectionView& collectionView,
                                                                    const IndexPath& indexPath) {
  const Content content = chooseContent();
  const char* identifier = identifierOf(content);
  auto cell = collectionView.dequeueReusableCell(identifier, indexPath);
  if (!cell) {
    // The collection has logged the missing prototype; the item stays empty.
    return nullptr;
  }
  // A cell of the wrong class is returned unfilled and noted once for its identifier.
  bool filled = false;
  switch (content) {
    case Content::EditForm:
      filled = fillEditForm(cell);
      break;
    case Content::Account:
      filled = fillAccount(cell);
      break;
    case Content::Trade:
      filled = fillTrade(cell);
      break;
    case Content::WebView:
      filled = fillWebView(cell);
      break;
    case Content::Messages:
      filled = fillMessages(cell);
      break;
    case Content::Store:
      filled = fillStore(cell);
      break;
    case Content::GameError:
      filled = fillGameError(cell);
      break;
    case Content::MoneyError:
      filled = fillMoneyError(cell);
      break;
  }
  if (!filled) {
    noteEmptyContent(identifier);
  }
  return cell;
}

bool MainViewController::fillEditForm(const std::shared_ptr<CollectionViewCell>& cell) {
  auto form = std::dynamic_pointer_cast<UpdateInfoCollectionViewCell>(cell);
  if (!form) {
    return false;
  }
  form->setBackgroundColor(platform::ui::Color::clear());
  // The form gets the panel's dictionary and reports edits back through sendBackDataFromTF.
  form->setDataForCell(data_);
  // Each delegate is set as a weak pointer to the panel, so a content cell never keeps the panel
  // alive.
  form->setDelegate(std::weak_ptr<UpdateInfoCollectionViewCellDelegate>(self()));
  return true;
}

bool MainViewController::fillAccount(const std::shared_ptr<CollectionViewCell>& cell) {
  auto summary = std::dynamic_pointer_cast<InfoCollectionViewCell>(cell);
  if (!summary) {
    return false;
  }
  summary->setBackgroundColor(platform::ui::Color::clear());
  // true hides the code field unless a pending activate tap reopens it.
  summary->setupView(true);
  summary->setDelegate(std::weak_ptr<InfoCollectionViewCellDelegate>(self()));
  return true;
}

bool MainViewController::fillStore(const std::shared_ptr<CollectionViewCell>& cell) {
  auto store = std::dynamic_pointer_cast<IAPCollectionViewCell>(cell);
  if (!store) {
    return false;
  }
  store->setBackgroundColor(platform::ui::Color::clear());
  // The store and the trade history size their contents from the content item's width.
  store->setDataForCell(contentWidth());
  return true;
}

bool MainViewController::fillTrade(const std::shared_ptr<CollectionViewCell>& cell) {
  auto trades = std::dynamic_pointer_cast<TradeHistoryCollectionViewCell>(cell);
  if (!trades) {
    return false;
  }
  trades->setBackgroundColor(platform::ui::Color::clear());
  trades->setDataForCell(contentWidth());
  return true;
}

bool MainViewController::fillWebView(const std::shared_ptr<CollectionViewCell>& cell) {
  auto page = std::dynamic_pointer_cast<WebviewCollectionViewCell>(cell);
  if (!page) {
    return false;
  }
  page->setBackgroundColor(platform::ui::Color::clear());
  page->setDataForCell(html_);
  return true;
}

bool MainViewController::fillMessages(const std::shared_ptr<CollectionViewCell>& cell) {
  auto messages = std::dynamic_pointer_cast<NotificationCollectionViewCell>(cell);
  if (!messages) {
    return false;
  }
  // Keeps the background the layout gives it.
  messages->setDelegate(std::weak_ptr<NotificationCollectionViewCellDelegate>(self()));
  // Passes the shared list itself, the same one the message reply appends to.
  messages->setDataForCell(contentWidth(), arrDataNotification_);
  return true;
}

bool MainViewController::fillGameError(const std::shared_ptr<CollectionViewCell>& cell) {
  auto form = std::dynamic_pointer_cast<GameErrorCollectionViewCell>(cell);
  if (!form) {
    return false;
  }
  // Keeps the background the layout gives it.
  form->setDelegate(std::weak_ptr<GameErrorCollectionViewCellDelegate>(self()));
  // Dereferenced without a check, so supportForms_ must yield a game form here.
  form->setDataForCell(*supportForms_.game());
  if (auto description = form->tvGameError()) {
    SupportForm::styleDescription(*description, SupportForm::kPanelDescriptionColor);
  }
  styleSupportButton(form->buttonOk());
  return true;
}

bool MainViewController::fillMoneyError(const std::shared_ptr<CollectionViewCell>& cell) {
  auto form = std::dynamic_pointer_cast<MoneyErrorCollectionViewCell>(cell);
  if (!form) {
    return false;
  }
  form->setDelegate(std::weak_ptr<MoneyErrorCollectionViewCellDelegate>(self()));
  // Dereferenced without a check, so supportForms_ must yield a purchase form here.
  form->setDataForCell(*supportForms_.purchase());
  styleSupportButton(form->buttonOk());
  form->setBackgroundColor(platform::ui::Color::clear());
  return true;
}

void MainViewController::noteEmptyContent(const char* identifier) {
  // The set records identifiers already logged, so each one is logged once per panel.
  if (emptyContentNoted_.insert(identifier).second) {
    platform::Log::write(std::string("MainViewController: no content class for \"") + identifier +
                         "\"; the item stays empty");
  }
}

// --- Account summary -----------------------------------------------------------------------------

void MainViewController::signOut() {
  // Holds the panel across both posts, whose handlers may close it.
  const auto keepAlive = self();
  // The loading view is requested before the logout request.
  post(Event_ShowLoadingView);
  post(Request_Logout);
}

void MainViewController::buttonSignOutDelegate() {
  signOut();
}

void MainViewController::buttonEditInfoDelegate() {
  navigateToUpdateProfile();
}

void MainViewController::buttonActivePhoneDelegate(const std::optional<std::string>& message) {
  // The reply's message is shown first; an empty optional is passed through to the alert as it is.
  showToast(message);
  // The reload opens the code field when the request came from the activate button.
  reloadContent();
}

void MainViewController::buttonActiveMailDelegate() {
  const auto keepAlive = self();
  post(Event_ShowLoadingView);
  post(Request_ActiveEmail);
}

void MainViewController::buttonConfirmPhoneDelegate(const std::optional<std::string>& message,
                                                    std::int32_t andStatus) {
  showToast(message);
  // Status 1 marks the phone verified in the record and redraws the summary. Any other status only
  // shows the message.
  if (andStatus == 1) {
    UserData::getInstance()->setActivePhone(true);
    reloadContent();
  }
}

// --- Edit form -----------------------------------------------------------------------------------

void MainViewController::buttonSignOut1Delegate() {
  signOut();
}

void MainViewController::sendBackDataFromTF(const platform::Dictionary& dict) {
  data_ = dict;
}

void MainViewController::onConfirmClicked() {
  // Mismatched new passwords stop the update before anything else is checked or sent.
  if (textOf(data_, Form::kPassword) != textOf(data_, Form::kConfirmPass)) {
    showToast(std::string(kPasswordMismatch));
    return;
  }
  const auto user = UserData::getInstance();
  // A player with a stored password must confirm it in the popup, and sendBackConfirmPass then
  // sends the update.
  if (!user->password().empty()) {
    showPasswordPopup();
    return;
  }
  // A verified number is the record's; the form's field for it is hidden and may hold anything.
  if (user->activePhone()) {
    data_.insert_or_assign(Form::kPhone, user->phone());
  }
  // throughPopup is false, so there is no popup to remove when the answer comes.
  sendProfileUpdate(data_, false, textOf(data_, Form::kPassword));
}

void MainViewController::sendBackConfirmPass(const std::string& password) {
  const auto user = UserData::getInstance();
  if (user->activePhone()) {
    data_.insert_or_assign(Form::kPhone, user->phone());
  }
  const std::string newPassword = textOf(data_, Form::kPassword);
  // The current password goes only into this request: kept in `data`, its encoded form would
  // come back as the confirmation field's text when the form is filled again.
  platform::Dictionary request = data_;
  // The typed current password goes Base64-encoded under the confirmation key of the copy only.
  request.insert_or_assign(Form::kConfirmPass, StringHelper::base64Encode(password));
  sendProfileUpdate(std::move(request), true, newPassword);
}

void MainViewController::sendProfileUpdate(platform::Dictionary request, bool throughPopup,
                                           const std::string& newPassword) {
  // The records follow the answer even when the panel has closed meanwhile; only the panel's
  // own part waits for a panel.
  std::weak_ptr<MainViewController> weak = self();
  // The callback receives whether the update was made and reaches the panel only while it still
  // exists.
  ProfileUpdate::send(request, newPassword, [weak, throughPopup](bool made) {
    if (auto panel = weak.lock()) {
      panel->showUpdateOutcome(made, throughPopup);
    }
  });
}

void MainViewController::showPasswordPopup() {
  auto card = mainView();
  auto popup = std::dynamic_pointer_cast<PopUpPasswordViewController>(
      XUtility::getInstance()->getViewController(
          PopUpPasswordViewController::kStoryboardIdentifier));
  // Without the card or a popup of that class, nothing is added and no update is sent.
  if (!card || !popup) {
    platform::Log::write("MainViewController: no current-password popup to show");
    return;
  }
  popup->setDelegate(std::weak_ptr<PopUpPasswordViewControllerDelegate>(self()));
  // Child first, then its view added, then didMoveToParentViewController, the container order that
  // removePasswordPopup undoes.
  addChildViewController(popup);
  auto box = popup->view();
  // The tag lets removePasswordPopup find the box among the card's subviews.
  box->setTag(kPopupTag);
  box->setFrame(platform::ui::Rect(0, 0, kPopupWidth, kPopupHeight));
  box->setCenter(card->bounds().center());
  if (platform::ui::Application::shared().isReduceTransparencyEnabled()) {
    // No blur to dim the panel: the card itself turns dark, and stays so.
    card->setBackgroundColor(platform::ui::Color::black());
  } else {
    box->setBackgroundColor(platform::ui::Color::clear());
    auto blur = std::make_shared<platform::ui::VisualEffectView>(
        platform::ui::BlurEffectStyle::Dark, view()->bounds());
    blur->setTag(kPopupBlurTag);
    blur->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    card->addSubview(blur);
  }
  card->addSubview(box);
  popup->didMoveToParentViewController(self());
}

void MainViewController::removePasswordPopup() {
  if (auto card = mainView()) {
    // A copy: removing changes the card's list of subviews.
    const auto subviews = card->subviews();
    for (const auto& subview : subviews) {
      // Only views carrying the popup or blur tag are removed.
      if (subview->tag() == kPopupTag || subview->tag() == kPopupBlurTag) {
        subview->removeFromSuperview();
      }
    }
  }
  // Each press of update adds a popup; none is needed once its view is gone.
  const auto children = childViewControllers();
  for (const auto& child : children) {
    // Every popup child goes, including ones left by earlier presses.
    if (std::dynamic_pointer_cast<PopUpPasswordViewController>(child)) {
      child->willMoveToParentViewController(nullptr);
      child->removeFromParentViewController();
    }
  }
}

void MainViewController::clearPasswords() {
  // Both password fields are emptied so a refilled form shows no password.
  data_.insert_or_assign(Form::kPassword, std::string());
  data_.insert_or_assign(Form::kConfirmPass, std::string());
}

void MainViewController::showUpdateOutcome(bool made, bool throughPopup) {
  if (throughPopup) {
    // The popup is taken down whether or not the update was made.
    removePasswordPopup();
  }
  // A refused or unanswered update keeps the form, with what the player typed, for another try.
  if (made) {
    clearPasswords();
    isEditting_ = false;
    reloadContent();
  }
}

// --- Support forms -------------------------------------------------------------------------------

void MainViewController::switchSupportForm(std::int32_t index) {
  // supportForms_ switches to form `index`, and the reload shows it through chooseContent.
  supportForms_.show(index);
  reloadContent();
}

void MainViewController::sendBtnClicked(const std::shared_ptr<platform::Dictionary>& dict) {
  // The game form's values go to supportForms_ for sending; the content is not reloaded.
  supportForms_.sendGame(dict);
}

void MainViewController::buttonErrorGameHorizotal(std::int32_t index) {
  switchSupportForm(index);
}

void MainViewController::buttonErrorGoldHorizotal(
    std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) {
  // Hands the switch and the game form's current values to supportForms_, then reloads to show the
  // chosen form.
  supportForms_.leaveGameForm(index, andDictionary);
  reloadContent();
}

void MainViewController::sendButtonClicked(const std::shared_ptr<platform::Dictionary>& dict) {
  // The purchase form's values go to supportForms_ for sending; the content is not reloaded.
  supportForms_.sendPurchase(dict);
}

void MainViewController::buttonErrorGameAssistance(
    std::int32_t index, const std::shared_ptr<platform::Dictionary>& andDictionary) {
  // Hands the switch and the purchase form's current values to supportForms_, then reloads to show
  // the chosen form.
  supportForms_.leavePurchaseForm(index, andDictionary);
  reloadContent();
}

void MainViewController::buttonErrorGoldAssistance(std::int32_t index) {
  switchSupportForm(index);
}

// --- Storyboard bindings -------------------------------------------------------------------------

bool MainViewController::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  using Panel = MainViewController;
  using platform::ui::bindOutlet;
  // Outlet names as the storyboard uses them; each binds one weak member of the panel.
  static constexpr platform::ui::OutletEntry<Panel> kOutlets[] = {
      {"mainView", &bindOutlet<&Panel::mainView_>},
      {"topMenuView", &bindOutlet<&Panel::topMenuView_>},
      {"imageGame", &bindOutlet<&Panel::imageGame_>},
      {"userName", &bindOutlet<&Panel::userName_>},
      {"gameTitle", &bindOutlet<&Panel::gameTitle_>},
      {"coinUser", &bindOutlet<&Panel::coinUser_>},
      {"tagCollectionView", &bindOutlet<&Panel::tagCollectionView_>},
      {"contentCollectionView", &bindOutlet<&Panel::contentCollectionView_>},
  };
  // A name not in the table yields no value and falls through to the base controller.
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return ViewController::connectOutlet(name, view);
}

platform::ui::OutletOwner::Action MainViewController::actionNamed(std::string_view selector) {
  static constexpr platform::ui::ActionEntry<MainViewController> kActions[] = {
      {"buttonClose:", &MainViewController::buttonClose},
      {"shareButtonClick:", &MainViewController::shareButtonClick},
  };
  // An empty action means the selector is not in the table, so the base controller is asked next.
  if (auto action = platform::ui::actionFromTable(*this, selector, kActions)) {
    return action;
  }
  return ViewController::actionNamed(selector);
}

}  // namespace orvek
