/*
 * Tests lists built from storyboard prototypes and nibs. The "Lists" scene's table and collection
 * view take ListsScreen as their data source and dequeue cells built from prototypes, each cell
 * bound to itself. The tests check that the table reuses cells on reload and that the collection
 * builds a new cell for each item. They also check that registering a nib on a list requires the
 * right root cell class, and that a nib binds its outlets to the owner it is given.
 */
#include <memory>
#include <string>

#include "StoryboardFixture.h"

namespace platform::ui::testing {
namespace {

TEST_F(StoryboardTest, TablePrototypeMakesCellsBoundToThemselvesAndReusesThem) {
  auto screen = instantiate<ListsScreen>("Lists");
  ASSERT_NE(screen, nullptr);
  // Loading the view binds the outlets; before that the weak table pointer would be empty.
  screen->view();
  const auto table = screen->table.lock();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->dataSource(), std::dynamic_pointer_cast<TableViewDataSource>(screen));
  EXPECT_EQ(table->rowHeight(), 50);
  // Layout asks the data source for the visible rows, so cellForRow has cells to return.
  table->layoutIfNeeded();

  // Index paths here are {section, row}: {0, 0} is the first note and {0, 1} the second.
  auto first = std::dynamic_pointer_cast<NoteTableCell>(table->cellForRow({0, 0}));
  auto second = std::dynamic_pointer_cast<NoteTableCell>(table->cellForRow({0, 1}));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->reuseIdentifier(), "NoteRow");
  EXPECT_EQ(first->labelNote.lock()->text(), "một");
  EXPECT_EQ(second->labelNote.lock()->text(), "hai");
  EXPECT_EQ(first->awakes, 1);
  EXPECT_TRUE(first->labelBoundAtAwake) << "outlets are connected before awakeFromNib";
  // The label's superview is the cell's content view, not the cell itself.
  EXPECT_EQ(first->labelNote.lock()->superview(), first->contentView())
      << "a cell's content lives in its content view";

  // The cell's own action reaches the cell, not the controller.
  first->btnTick.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
  EXPECT_EQ(first->ticks, 1);
  EXPECT_EQ(second->ticks, 0);

  // A reload hands each row its cell back, awakened only once.
  screen->notes = {"ba", "bốn"};
  // After the reload, row 0 gets the same cell object back with its new text, and awakes stays at
  // 1: the prototype is not instantiated again.
  table->reloadData();
  table->layoutIfNeeded();
  EXPECT_EQ(table->cellForRow({0, 0}), first);
  EXPECT_EQ(first->labelNote.lock()->text(), "ba");
  EXPECT_EQ(first->awakes, 1);
}

TEST_F(StoryboardTest, CollectionPrototypeMakesFreshWiredCells) {
  auto screen = instantiate<ListsScreen>("Lists");
  ASSERT_NE(screen, nullptr);
  screen->view();
  const auto grid = screen->grid.lock();
  ASSERT_NE(grid, nullptr);
  // The item size comes from the storyboard's layout settings.
  EXPECT_EQ(grid->collectionViewLayout().itemSize(), (Size{100, 100}));
  grid->layoutIfNeeded();

  auto first = std::dynamic_pointer_cast<NoteCollectionCell>(grid->cellForItem({0, 0}));
  auto second = std::dynamic_pointer_cast<NoteCollectionCell>(grid->cellForItem({0, 1}));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // Separate labels prove each cell was instantiated whole, not sharing subviews with another
  // cell.
  EXPECT_NE(first->labelNote.lock(), second->labelNote.lock());
  EXPECT_EQ(first->labelNote.lock()->text(), "một");
  EXPECT_EQ(second->labelNote.lock()->text(), "hai");
  EXPECT_EQ(first->awakes, 1);
  EXPECT_EQ(second->awakes, 1);

  // Another screen from the same storyboard has its own prototypes and cells.
  auto other = instantiate<ListsScreen>("Lists");
  ASSERT_NE(other, nullptr);
  other->view();
  other->grid.lock()->layoutIfNeeded();
  // A second instantiation of the scene builds its own prototypes, so none of its cells is the
  // first screen's cell.
  EXPECT_NE(other->grid.lock()->cellForItem({0, 0}), first);
}

TEST_F(StoryboardTest, NibRegisteredOnATableMakesAFreshWiredCellEachTime) {
  auto nib = Nib::named("NoteCell", bundle);
  ASSERT_TRUE(nib) << nib.error();
  auto table = std::make_shared<TableView>(Rect{0, 0, 375, 300});
  // Registration succeeds only because this nib's root object is a table cell; the refusal test
  // below shows the opposite case.
  ASSERT_TRUE(table->registerNib(nib.value(), "TopHeader"));

  // Dequeuing without an index path still builds a new cell from the nib on each call, as the next
  // assertions show.
  auto first = std::dynamic_pointer_cast<NoteTableCell>(table->dequeueReusableCell("TopHeader"));
  auto second = std::dynamic_pointer_cast<NoteTableCell>(table->dequeueReusableCell("TopHeader"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->reuseIdentifier(), "TopHeader");
  EXPECT_EQ(first->frame(), (Rect{0, 0, 375, 60}));
  EXPECT_EQ(first->awakes, 1);
  EXPECT_EQ(second->awakes, 1);
  EXPECT_TRUE(second->labelBoundAtAwake);
  second->btnTick.lock()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
  EXPECT_EQ(second->ticks, 1);
  EXPECT_EQ(first->ticks, 0);

  // The factory keeps neither the table nor the nib object alive.
  const std::weak_ptr<TableView> weakTable = table;
  table.reset();
  EXPECT_TRUE(weakTable.expired());
}

TEST_F(StoryboardTest, ANibThatCannotMakeTheCellIsRefusedWithTheReason) {
  auto banner = Nib::named("Banner", bundle);
  auto noteCell = Nib::named("NoteCell", bundle);
  ASSERT_TRUE(banner && noteCell);
  auto table = std::make_shared<TableView>(Rect{0, 0, 375, 300});
  auto grid = std::make_shared<CollectionView>(Rect{0, 0, 375, 300});

  // Each refusal returns false and logs one line. A null nib logs a TableView message rather than
  // a load failure.
  EXPECT_FALSE(table->registerNib(banner.value(), "Banner"));
  // A refused nib leaves the identifier unregistered.
  EXPECT_FALSE(table->isRegistered("Banner"));
  EXPECT_FALSE(grid->registerNib(noteCell.value(), "Note"));
  EXPECT_FALSE(table->registerNib(nullptr, "Nothing"));
  EXPECT_EQ(logLines, (std::vector<std::string>{
                          "Load failed: Banner.nib: the root object View is not a TableViewCell",
                          "Load failed: NoteCell.nib: the root object NoteTableCell is not a "
                          "CollectionViewCell",
                          "TableView: no nib to register for identifier \"Nothing\""}));
}

TEST_F(StoryboardTest, NibBindsToTheOwnerItIsGiven) {
  auto nib = Nib::named("Banner", bundle);
  ASSERT_TRUE(nib) << nib.error();
  auto owner = std::make_shared<BannerOwner>();
  // The owner passed in receives the root's outlet, and the bound label sits directly under the
  // nib's root view.
  auto root = nib->instantiate(owner);
  ASSERT_TRUE(root) << root.error();
  ASSERT_NE(owner->labelBanner.lock(), nullptr);
  EXPECT_EQ(owner->labelBanner.lock()->text(), "Thông báo");
  EXPECT_EQ(owner->labelBanner.lock()->superview(), root.value());

  // Without an owner, a plain view has nothing to bind its outlets to.
  auto orphan = nib->instantiate();
  EXPECT_FALSE(orphan);
  EXPECT_EQ(orphan.error(),
            "Banner.nib: nothing owns the outlet \"labelBanner\": the root object binds no "
            "outlets and no owner was given");
}

}  // namespace
}  // namespace platform::ui::testing
