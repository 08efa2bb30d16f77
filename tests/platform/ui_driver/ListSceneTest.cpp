#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SceneFixture.h"

namespace platform::ui::testing {
namespace {

class ListSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    list = open<ListScreen>("List");
    ASSERT_NE(list, nullptr);
    window->setRootViewController(list);
    table = list->outlet<TableView>("table");
    strip = list->outlet<CollectionView>("strip");
    take();
  }

  std::shared_ptr<ListScreen> list;
  std::shared_ptr<TableView> table;
  std::shared_ptr<CollectionView> strip;
};

TEST_F(ListSceneTest, OneScreenFeedsATableAndAStripAndHearsWhichOneWasPicked) {
  ASSERT_TRUE(driver.select(table, IndexPath::forRow(2, 0)));
  ASSERT_TRUE(driver.select(strip, IndexPath::forItem(3, 0)));
  EXPECT_EQ(take(), (Journal{"list.didSelectRow(table, 2)", "list.didSelectItem(strip, 3)"}));

  // Far rows and items are scrolled into view and filled on demand.
  const auto row = driver.cellAt<RowCell>(table, IndexPath::forRow(30, 0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->labelName->text(), "player 30");
  const auto tab = driver.cellAt(strip, IndexPath::forItem(11, 0));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<Label>(tab->contentView()->subviews().back())->text(),
            "tab 11");

  // The row's own button, on screen after the scroll, takes a finger; the row is not picked.
  ASSERT_TRUE(driver.tap(row->btnAction));
  EXPECT_EQ(row->buys, 1);
  EXPECT_TRUE(take().empty());

  const Outcome outside = driver.select(table, IndexPath::forRow(40, 0));
  EXPECT_FALSE(outside);
  EXPECT_NE(outside.message.find("outside the table's counts"), std::string::npos) << outside;
}

TEST_F(ListSceneTest, AReloadHandsARowItsOldCellAndAnEmptiedModelIsNeverReadPastItsEnd) {
  const auto first = driver.cellAt<RowCell>(table, IndexPath::forRow(1, 0));
  ASSERT_NE(first, nullptr);
  // The screen hid this row's button once; nothing shows it again.
  first->btnAction->setHidden(true);
  list->players[1] = "renamed";

  table->reloadData();
  const auto again = driver.cellAt<RowCell>(table, IndexPath::forRow(1, 0));
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->awakenings, 1);
  EXPECT_TRUE(again->btnAction->isHidden());
  EXPECT_EQ(again->labelName->text(), "renamed");

  // Emptied and reloaded: the lists ask nothing of the model (at() would throw), and a person
  // finds nothing to pick.
  list->players.clear();
  list->tabs.clear();
  table->reloadData();
  strip->reloadData();
  EXPECT_EQ(driver.cellAt(table, IndexPath::forRow(0, 0)), nullptr);
  EXPECT_EQ(driver.cellAt(strip, IndexPath::forItem(0, 0)), nullptr);
  EXPECT_FALSE(driver.select(table, IndexPath::forRow(0, 0)));
  EXPECT_FALSE(driver.select(strip, IndexPath::forItem(0, 0)));
  EXPECT_TRUE(table->visibleCells().empty());
  EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace platform::ui::testing
