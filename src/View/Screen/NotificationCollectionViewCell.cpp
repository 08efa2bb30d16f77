#include "View/Screen/NotificationCollectionViewCell.h"

#include <utility>

#include "View/Screen/LabelOnlyCollectionViewCell.h"
#include "View/Screen/WebviewCollectionViewCell.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletBinding.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WebView.h"

namespace orvek {

namespace {

using platform::ui::CollectionView;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::View;

}  // namespace

NotificationCollectionViewCell::~NotificationCollectionViewCell() {
  // The lists may outlive the cell for a moment (a layout pass holding them): they must not call
  // back into it.
  if (auto titles = collectionView()) {
    titles->setDataSource({});
    titles->setDelegate({});
  }
  if (auto accordion = tblView()) {
    accordion->setDataSource({});
    accordion->setDelegate({});
  }
  collectionView_.reset();
  tblView_.reset();
}

std::shared_ptr<NotificationCollectionViewCell> NotificationCollectionViewCell::self() {
  return std::static_pointer_cast<NotificationCollectionViewCell>(shared_from_this());
}

void NotificationCollectionViewCell::setDataForCell(double width,
                                                    std::shared_ptr<NotificationList> list) {
  layoutIfNeeded();
  width_ = width;
  const auto me = self();
  if (auto titles = collectionView()) {
    titles->setBackgroundColor(platform::ui::Color::clear());
    titles->setDelegate(std::static_pointer_cast<platform::ui::CollectionViewDelegate>(me));
    titles->setDataSource(std::static_pointer_cast<platform::ui::CollectionViewDataSource>(me));
  }
  auto accordion = tblView();
  if (accordion) {
    accordion->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
    accordion->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  }
  arrData_ = list ? std::move(list) : std::make_shared<NotificationList>();
  initialization();
  if (auto titles = collectionView()) {
    titles->reloadData();
  }
  // A reused cell's accordion would otherwise keep the sections and open rows of its last fill.
  if (accordion) {
    accordion->reloadData();
  }
}

void NotificationCollectionViewCell::initialization() {
  arrayForBool_.assign(messageCount(), false);
}

std::size_t NotificationCollectionViewCell::messageCount() const {
  return arrData_ ? arrData_->size() : 0;
}

const NotificationModel* NotificationCollectionViewCell::messageAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= messageCount()) {
    return nullptr;
  }
  return &(*arrData_)[static_cast<std::size_t>(index)];
}

bool NotificationCollectionViewCell::isExpanded(int section) const {
  return section >= 0 && static_cast<std::size_t>(section) < arrayForBool_.size() &&
         arrayForBool_[static_cast<std::size_t>(section)];
}

void NotificationCollectionViewCell::setExpanded(int section, bool expanded) {
  if (!messageAt(section)) {
    return;
  }
  // Messages appended since the set-up have no flag yet: they join closed.
  if (arrayForBool_.size() < messageCount()) {
    arrayForBool_.resize(messageCount(), false);
  }
  arrayForBool_[static_cast<std::size_t>(section)] = expanded;
}

void NotificationCollectionViewCell::reloadSection(int section) {
  auto accordion = tblView();
  if (!accordion) {
    return;
  }
  // The list changed since the accordion loaded it (a reply came while the tab showed): the
  // sections on screen no longer match it, so all of them load again.
  if (accordion->numberOfSections() != static_cast<int>(messageCount()) || !messageAt(section)) {
    accordion->reloadData();
    return;
  }
  accordion->reloadSections({section}, TableView::RowAnimation::Automatic);
}

double NotificationCollectionViewCell::titleListHeight() const {
  const auto titles = collectionView();
  return titles ? titles->frame().height() : 0;
}

// --- Title list ----------------------------------------------------------------------------------

int NotificationCollectionViewCell::numberOfSections(CollectionView& /*collectionView*/) {
  return 1;
}

int NotificationCollectionViewCell::numberOfItems(CollectionView& /*collectionView*/,
                                                  int /*section*/) {
  return static_cast<int>(messageCount());
}

std::shared_ptr<platform::ui::CollectionViewCell> NotificationCollectionViewCell::cellForItem(
    CollectionView& collectionView, const IndexPath& indexPath) {
  auto item = collectionView.dequeueReusableCell(kTitleIdentifier, indexPath);
  if (auto title = std::dynamic_pointer_cast<LabelOnlyCollectionViewCell>(item)) {
    const NotificationModel* message = messageAt(indexPath.item());
    title->setDataForCell(message ? message->modelTitle() : std::string());
  }
  return item;
}

std::optional<platform::ui::Size> NotificationCollectionViewCell::sizeForItem(
    CollectionView& /*collectionView*/, platform::ui::CollectionViewFlowLayout& /*layout*/,
    const IndexPath& /*indexPath*/) {
  return platform::ui::Size{width_, kTitleHeight};
}

std::optional<platform::ui::EdgeInsets> NotificationCollectionViewCell::insetForSection(
    CollectionView& /*collectionView*/, platform::ui::CollectionViewFlowLayout& /*layout*/,
    int /*section*/) {
  return platform::ui::EdgeInsets{};
}

void NotificationCollectionViewCell::didSelectItem(CollectionView& /*collectionView*/,
                                                   const IndexPath& indexPath) {
  const NotificationModel* message = messageAt(indexPath.item());
  auto listener = delegate();
  if (message && listener) {
    // A copy: the panel keeps the body it shows whatever becomes of the list.
    listener->returnHTMLNoti(std::optional<std::string>(message->modelContent()));
  }
}

// --- Accordion -----------------------------------------------------------------------------------

int NotificationCollectionViewCell::numberOfSections(TableView& /*tableView*/) {
  return static_cast<int>(messageCount());
}

int NotificationCollectionViewCell::numberOfRows(TableView& /*tableView*/, int section) {
  return messageAt(section) && isExpanded(section) ? 1 : 0;
}

std::shared_ptr<TableViewCell> NotificationCollectionViewCell::cellForRow(
    TableView& tableView, const IndexPath& indexPath) {
  auto row = tableView.dequeueReusableCell(kBodyIdentifier);
  if (!row) {
    row = std::make_shared<TableViewCell>(TableViewCell::Style::Subtitle, kBodyIdentifier);
    // A new row is as wide as the accordion before its body goes in: the body grows with the
    // row, so a row made at the platform's default width would narrow it when the table sizes
    // the row to itself.
    row->setFrame(platform::ui::Rect(0, 0, tableView.frame().width(), row->frame().height()));
  }
  auto content = row->contentView();
  // Each drawing of an open row gets a new web view; the one a reused row showed goes, so that
  // only the current body can be seen.
  const auto subviews = content->subviews();
  for (const auto& subview : subviews) {
    if (subview->tag() == kBodyViewTag) {
      subview->removeFromSuperview();
    }
  }
  const NotificationModel* message = messageAt(indexPath.section);
  if (!message) {
    return row;
  }
  // As high as the row is now and growing with it: a reused row keeps its height, so a view made
  // 0 high would stay invisible in it.
  auto body = std::make_shared<platform::ui::WebView>(
      platform::ui::Rect(0, 0, width_, content->bounds().height()));
  body->setTag(kBodyViewTag);
  body->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
  body->setUserInteractionEnabled(true);
  body->setBackgroundColor(platform::ui::Color::clear());
  body->setHidden(false);
  body->loadHTMLString(WebviewCollectionViewCell::htmlForBody(message->modelContent()),
                       std::nullopt);
  content->addSubview(body);
  return row;
}

std::optional<double> NotificationCollectionViewCell::heightForRow(TableView& /*tableView*/,
                                                                   const IndexPath& indexPath) {
  return isExpanded(indexPath.section) ? titleListHeight() / 2 : 0;
}

std::optional<double> NotificationCollectionViewCell::heightForHeader(TableView& /*tableView*/,
                                                                      int /*section*/) {
  return kHeaderHeight;
}

std::shared_ptr<View> NotificationCollectionViewCell::viewForHeader(TableView& tableView,
                                                                    int section) {
  const auto titles = collectionView();
  const double titlesWidth = titles ? titles->frame().width() : tableView.frame().width();
  auto header =
      std::make_shared<View>(platform::ui::Rect(0, 0, titlesWidth, titleListHeight() / 6));
  header->setTag(section);
  auto label = std::make_shared<platform::ui::Label>(
      platform::ui::Rect(kHeaderInset, 0, tableView.frame().width() - kHeaderInset, kHeaderHeight));
  label->setName("labelHeaderTitle");
  label->setBackgroundColor(platform::ui::Color::clear());
  label->setFont(platform::ui::Font::systemFont(kHeaderFontSize));
  const NotificationModel* message = messageAt(section);
  label->setText(message ? message->modelTitle() : std::string());
  header->addSubview(label);
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>();
  tap->addTarget(self(), &NotificationCollectionViewCell::sectionHeaderTapped);
  header->addGestureRecognizer(tap);
  return header;
}

void NotificationCollectionViewCell::sectionHeaderTapped(
    const std::shared_ptr<platform::ui::GestureRecognizer>& recognizer) {
  const auto header = recognizer ? recognizer->view() : nullptr;
  if (!header) {
    return;
  }
  const int section = header->tag();
  if (messageAt(section)) {
    setExpanded(section, !isExpanded(section));
  }
  reloadSection(section);
}

void NotificationCollectionViewCell::didSelectRow(TableView& /*tableView*/,
                                                  const IndexPath& indexPath) {
  const int section = indexPath.section;
  setExpanded(section, false);
  reloadSection(section);
}

// --- Layout bindings -----------------------------------------------------------------------------

bool NotificationCollectionViewCell::connectOutlet(
    std::string_view name, const std::shared_ptr<platform::ui::View>& view) {
  using Cell = NotificationCollectionViewCell;
  using platform::ui::bindOutlet;
  static constexpr platform::ui::OutletEntry<Cell> kOutlets[] = {
      {"collectionView", &bindOutlet<&Cell::collectionView_>},
      {"tblView", &bindOutlet<&Cell::tblView_>},
  };
  if (const auto bound = platform::ui::connectFromTable(*this, name, view, kOutlets)) {
    return *bound;
  }
  return CollectionViewCell::connectOutlet(name, view);
}

}  // namespace orvek
