#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "NotificationModel.h"
#include "View/Screen/NotificationCollectionViewCellDelegate.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class CollectionView;
class GestureRecognizer;
class TableView;
class TableViewCell;
class View;
}  // namespace platform::ui

namespace orvek {

// The main panel's content for the "MSG" tab: two lists over the player's messages.
//  - The title list, one item per message: picking one hands its body to the panel, which shows
//    it on a page of its own.
//  - The accordion, one section per message under a header with its title: a tap on the header
//    opens or closes a row showing the body. Several messages can be open at once.
//
// The list is the panel's own array, shared: messages the panel appends later are there when the
// lists next load. Both lists read it only through checked indices, since it may change between
// a list's load and its next question; a message without an expanded flag counts as closed.
class NotificationCollectionViewCell : public platform::ui::CollectionViewCell,
                                       public platform::ui::CollectionViewDataSource,
                                       public platform::ui::CollectionViewDelegateFlowLayout,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate {
 public:
  using NotificationList = std::vector<NotificationModel>;

  static constexpr const char* kReuseIdentifier = "NotificationCollectionViewCell";
  static constexpr const char* kTitleIdentifier = "LabelOnlyCollectionViewCell";
  static constexpr const char* kBodyIdentifier = "mycell";
  static constexpr double kTitleHeight = 40;
  static constexpr double kHeaderHeight = 40;
  static constexpr double kHeaderFontSize = 20;
  static constexpr double kHeaderInset = 10;
  // Marks the web view that shows a body inside a row, so that a reused row drops the old one.
  static constexpr int kBodyViewTag = 777;

  NotificationCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }
  ~NotificationCollectionViewCell() override;

  std::string className() const override { return "NotificationCollectionViewCell"; }

  // The panel's entry point at each fill: `width` spans the title items and the bodies; `list`
  // is kept itself, not copied. Every section starts closed.
  void setDataForCell(double width, std::shared_ptr<NotificationList> list);
  // One closed flag per message of the list.
  void initialization();

  double width() const { return width_; }
  const std::shared_ptr<NotificationList>& arrData() const { return arrData_; }
  const std::vector<bool>& arrayForBool() const { return arrayForBool_; }
  bool isExpanded(int section) const;

  std::shared_ptr<NotificationCollectionViewCellDelegate> delegate() const {
    return delegate_.lock();
  }
  // Never owned: the panel owns its cells, not the other way round.
  void setDelegate(std::weak_ptr<NotificationCollectionViewCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // --- Title list ----------------------------------------------------------------------------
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

  // --- Accordion -----------------------------------------------------------------------------
  int numberOfSections(platform::ui::TableView& tableView) override;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(
      platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  std::optional<double> heightForRow(platform::ui::TableView& tableView,
                                     const platform::ui::IndexPath& indexPath) override;
  std::optional<double> heightForHeader(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& tableView,
                                                    int section) override;
  void didSelectRow(platform::ui::TableView& tableView,
                    const platform::ui::IndexPath& indexPath) override;
  // A tap on a header: flips that section alone.
  void sectionHeaderTapped(const std::shared_ptr<platform::ui::GestureRecognizer>& recognizer);

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::CollectionView> collectionView() const {
    return collectionView_.lock();
  }
  std::shared_ptr<platform::ui::TableView> tblView() const { return tblView_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;

 private:
  std::shared_ptr<NotificationCollectionViewCell> self();
  std::size_t messageCount() const;
  // The message at `index`, or nothing when the list has no such message (any more).
  const NotificationModel* messageAt(int index) const;
  void setExpanded(int section, bool expanded);
  // Shows the section's new state; the whole accordion when the list changed since its load.
  void reloadSection(int section);
  double titleListHeight() const;

  double width_ = 0;
  std::shared_ptr<NotificationList> arrData_ = std::make_shared<NotificationList>();
  std::vector<bool> arrayForBool_;
  std::weak_ptr<NotificationCollectionViewCellDelegate> delegate_;
  std::weak_ptr<platform::ui::CollectionView> collectionView_;
  std::weak_ptr<platform::ui::TableView> tblView_;
};

}  // namespace orvek
