/*
 * Exercises TableView through a fixture holding a 320x200 table with the "Note" cell registered
 * through a counting nib factory. show() installs a TextList as both data source and delegate and
 * lays out, so five 40-point rows are realised. The tests cover: which rows get realised, cell
 * reuse across reloads and scrolling, single-row and section reloads, how a shrunk or stale model
 * is handled, row heights, unknown and code-made identifiers, selection by tap, code and multiple
 * taps, touch dispatch through a root view, a data source that has gone away, and storyboard
 * properties. The Accordion and the two small sources vary the data shape where TextList cannot.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/platform/ui_lists/ListFixtures.h"

namespace platform::ui {
namespace {

using testing::LogCapture;
using testing::NoteTableCell;
using testing::TextList;

// For example, texts(3) gives "row0", "row1" and "row2", so each cell's shown text names the row
// it was filled for.
std::vector<std::string> texts(int count, const std::string& prefix = "row") {
  std::vector<std::string> rows;
  for (int i = 0; i < count; ++i) {
    rows.push_back(prefix + std::to_string(i));
  }
  return rows;
}

// A table 200 points high: five 40-point rows fit exactly.
class TableViewTest : public ::testing::Test {
 protected:
  // `made` counts every cell the factory builds, which lets tests tell reuse from creation.
  void SetUp() override { table->registerCell("Note", testing::nibFactory<NoteTableCell>(made)); }

  // Replaces `list`. The table does not own its source or delegate, so `list` is what keeps the
  // model alive.
  void show(std::vector<std::string> rows) {
    list = std::make_shared<TextList>(std::move(rows));
    table->setDataSource(list);
    table->setDelegate(list);
    table->layoutIfNeeded();
  }

  // Returns null for a row with no realised cell, because a cast of null stays null.
  std::shared_ptr<NoteTableCell> cell(int row) const {
    return std::static_pointer_cast<NoteTableCell>(table->cellForRow({0, row}));
  }

  std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
  std::shared_ptr<TextList> list;
  int made = 0;
};

TEST_F(TableViewTest, LayoutRealisesExactlyTheRowsInsideTheBounds) {
  show(texts(20));
  // 200 / 40 = 5 rows fit exactly, so rows 0 to 4 are realised.
  EXPECT_EQ(table->indexPathsForVisibleRows(),
            (std::vector<IndexPath>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
  EXPECT_EQ(testing::shownTexts(*table),
            (std::vector<std::string>{"row0", "row1", "row2", "row3", "row4"}));
  // Row 3's top is 3 * 40 = 120.
  EXPECT_EQ(cell(3)->frame(), Rect(0, 120, 320, 40));
  EXPECT_EQ(cell(3)->superview(), table);
  EXPECT_EQ(cell(5), nullptr);
  // The content height is 20 * 40 = 800, so rows that are not realised still count toward it.
  EXPECT_EQ(table->contentSize(), (Size{320, 800}));
  // A row only partly inside the bounds is realised too.
  table->setContentOffset({0, 20});
  table->layoutIfNeeded();
  EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 0}));
  EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 5}));
}

TEST_F(TableViewTest, ReloadReusesEachRowsCellWithItsOldStateAndWakesItOnce) {
  show(texts(3));
  const auto first = cell(0);
  const auto second = cell(1);
  // One cell per visible row on the first layout.
  ASSERT_EQ(made, 3);

  // The model changes; row 1 is not filled this time, as a screen that fills a cell only on
  // some condition: its cell must still show what it showed before.
  list->rows = {"new0", "", "new2"};
  table->reloadData();
  table->layoutIfNeeded();

  // Each row gets back the cell it had before the reload.
  EXPECT_EQ(made, 3) << "a reload makes no new cell";
  EXPECT_EQ(cell(0), first);
  EXPECT_EQ(cell(1), second);
  EXPECT_EQ(second->shown, "row1");
  EXPECT_EQ(cell(0)->shown, "new0");
  // Each cell ran awakeFromNib only at creation, and prepareForReuse once for the reload.
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(cell(row)->awakes, 1) << row;
    EXPECT_EQ(cell(row)->reuses, 1) << row;
  }
}

TEST_F(TableViewTest, ScrollingHandsTheCellsThatLeftToTheRowsThatCome) {
  show(texts(20));
  const auto top = cell(0);
  // An offset of 200 shows rows 5 to 9, and the five cells that left are handed to them.
  table->setContentOffset({0, 200});
  table->layoutIfNeeded();
  EXPECT_EQ(made, 5);
  EXPECT_EQ(testing::shownTexts(*table),
            (std::vector<std::string>{"row5", "row6", "row7", "row8", "row9"}));
  EXPECT_EQ(cell(5), top) << "the first row to come takes the first cell that left";
  EXPECT_EQ(cell(0), nullptr);
  table->setContentOffset({0, 0});
  table->layoutIfNeeded();
  // The return trip also reuses cells, so `made` stays at five.
  EXPECT_EQ(made, 5);
  EXPECT_EQ(cell(0)->shown, "row0");
}

TEST_F(TableViewTest, ReloadingOneRowGivesItBackItsOwnCell) {
  show(texts(20));
  // After a small scroll and back, row 5's cell waits in the pool, ahead of any other.
  table->setContentOffset({0, 20});
  table->layoutIfNeeded();
  table->setContentOffset({0, 0});
  table->layoutIfNeeded();
  ASSERT_EQ(table->queuedCellCount("Note"), 1u);
  // Despite its name, `second` is row 2's cell. Its text is overwritten here and the model's row
  // is emptied, so TextList leaves the text alone on refill.
  const auto second = cell(2);
  second->shown = "typed by the player";
  list->rows[2] = "";
  list->asked.clear();
  table->reloadRows({{0, 2}});
  table->layoutIfNeeded();
  // Only the reloaded row is asked for.
  EXPECT_EQ(list->asked, (std::vector<IndexPath>{{0, 2}}));
  // The reload hands row 2 its own cell rather than the queued row 5 cell, so the player's text
  // survives.
  EXPECT_EQ(cell(2), second);
  EXPECT_EQ(cell(2)->shown, "typed by the player");
}

TEST_F(TableViewTest, ReloadAfterTheModelShrankNeverReadsPastItsEnd) {
  show(texts(5));
  // Five visible rows shrink to two.
  list->rows = {"a", "b"};
  list->asked.clear();
  table->reloadData();
  table->layoutIfNeeded();

  // The new counts are read before any cell is asked for, so only rows 0 and 1 are requested.
  EXPECT_EQ(list->asked, (std::vector<IndexPath>{{0, 0}, {0, 1}}));
  EXPECT_EQ(list->readsPastEnd, 0);
  EXPECT_EQ(table->numberOfRows(0), 2);
  EXPECT_EQ(table->visibleCells().size(), 2u);
  EXPECT_EQ(table->cellForRow({0, 2}), nullptr);
  EXPECT_EQ(table->cellForRow({0, 4}), nullptr);
  EXPECT_EQ(table->cellForRow({1, 0}), nullptr);
  // The cells of the rows that went wait in the pool.
  EXPECT_EQ(table->queuedCellCount("Note"), 3u);
  // Nothing the table can be asked to do reaches past the new counts.
  table->scrollToRow({0, 4}, TableView::ScrollPosition::Top, false);
  // Each of these names a row that no longer exists, so none of them may select a row, call the
  // delegate or ask for a cell.
  table->selectRow({0, 3}, false);
  table->tapRow({0, 2});
  table->setContentOffset({0, 1000});
  table->layoutIfNeeded();
  EXPECT_EQ(list->readsPastEnd, 0);
  EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
  EXPECT_TRUE(list->events.empty());
}

TEST_F(TableViewTest, WithoutAReloadOnlyTheLastReportedCountsAreAsked) {
  show(texts(8));
  // TextList counts any request at or past the end of `rows`. Without a reload the table still
  // believes there are 8 rows.
  list->rows.clear();  // emptied, and the screen forgot to reload
  list->asked.clear();
  // Each offset brings different rows into view. The asked rows are then checked against the stale
  // count of 8.
  for (double offset : {40.0, 120.0, 500.0, 5000.0}) {
    table->setContentOffset({0, offset});
    table->layoutIfNeeded();
  }
  ASSERT_FALSE(list->asked.empty()) << "rows brought into view are asked for";
  for (const auto& path : list->asked) {
    EXPECT_LT(path.row, 8) << path.describe();
  }
  // The cached row count is not refreshed by layout alone.
  EXPECT_EQ(table->numberOfRows(0), 8) << "the counts change only with a reload";
}

TEST_F(TableViewTest, HeightsAreAskedAtLayoutTime) {
  show(texts(3));
  list->height = 70;
  // A height change from the delegate is picked up by the next layout, without a reload.
  table->setNeedsLayout();
  table->layoutIfNeeded();
  // With 70-point rows, row 1 starts at 70 and three rows give 210.
  EXPECT_EQ(cell(1)->frame(), Rect(0, 70, 320, 70));
  EXPECT_EQ(table->contentSize().height, 210);
  // Without a delegate answer the table's row height applies; a negative height counts as 0.
  table->setDelegate(std::weak_ptr<TableViewDelegate>());
  table->setRowHeight(50);
  table->layoutIfNeeded();
  EXPECT_EQ(cell(2)->frame(), Rect(0, 100, 320, 50));
  // A negative height is treated as 0, so three rows give a content height of 0.
  table->setRowHeight(-5);
  table->layoutIfNeeded();
  EXPECT_EQ(table->contentSize().height, 0);
}

// A source naming a prototype the scene does not have.
class MisspeltPrototype : public TableViewDataSource {
 public:
  int numberOfRows(TableView&, int) override { return 2; }
  std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override {
    // The fixture registers only "Note", so this identifier has no registration.
    return table.dequeueReusableCell("CellFristInfo", path);
  }
};

TEST_F(TableViewTest, AnUnknownIdentifierGivesNothingAndIsReportedByName) {
  LogCapture log;
  // Dequeue without an index path returns null and logs nothing.
  EXPECT_EQ(table->dequeueReusableCell("mycell"), nullptr);
  EXPECT_TRUE(log.lines.empty()) << "without an index path, nothing is the ordinary answer";

  auto source = std::make_shared<MisspeltPrototype>();
  table->setDataSource(source);
  // Both rows fail to dequeue. The log names the identifier and the row, and the table also
  // reports each row that got no cell.
  table->layoutIfNeeded();
  EXPECT_TRUE(table->visibleCells().empty());
  EXPECT_TRUE(
      log.contains("TableView: unable to dequeue a cell with identifier "
                   "\"CellFristInfo\" for row [0, 1]: no prototype, nib or class is "
                   "registered for it"))
      << ::testing::PrintToString(log.lines);
  EXPECT_TRUE(log.contains("TableView: the data source gave no cell for row [0, 0]"));
}

// A source whose rows are code-made cells: dequeue may give nothing, and the source then makes
// its own cell with that identifier, which the table keeps for reuse.
class CodeMadeCells : public TableViewDataSource {
 public:
  int numberOfRows(TableView&, int) override { return 2; }
  std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath&) override {
    // This is the form without an index path, so an empty pool yields null quietly and the source
    // builds its own cell.
    auto cell = table.dequeueReusableCell("mycell");
    if (!cell) {
      ++made;
      // The Subtitle style gives the cell a detail label, which the default style lacks.
      cell = std::make_shared<TableViewCell>(TableViewCell::Style::Subtitle, "mycell");
    }
    return cell;
  }
  int made = 0;
};

TEST_F(TableViewTest, CodeMadeCellsAreReusedByTheirIdentifier) {
  auto source = std::make_shared<CodeMadeCells>();
  table->setDataSource(source);
  table->layoutIfNeeded();
  // Two rows and an empty pool mean two cells built by the source.
  ASSERT_EQ(source->made, 2);
  auto row0 = table->cellForRow({0, 0});
  row0->textLabel()->setText("body");
  ASSERT_NE(row0->detailTextLabel(), nullptr) << "the subtitle style has a detail label";
  // The reload hands the code-made cells back by their identifier, so no new cell is built and the
  // label text set earlier stays.
  table->reloadData();
  table->layoutIfNeeded();
  EXPECT_EQ(source->made, 2);
  EXPECT_EQ(table->cellForRow({0, 0}), row0);
  EXPECT_EQ(row0->textLabel()->text(), "body");
  EXPECT_EQ(row0->textLabel()->superview(), row0->contentView());
}

TEST_F(TableViewTest, TappingRowsSelectsAndTellsTheDelegate) {
  show(texts(5));
  table->tapRow({0, 1});
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
  EXPECT_TRUE(cell(1)->isSelected());
  // With single selection, tapping row 3 first deselects row 1 and tells the delegate before
  // selecting row 3.
  table->tapRow({0, 3});
  EXPECT_EQ(list->events,
            (std::vector<std::string>{"select [0, 1]", "deselect [0, 1]", "select [0, 3]"}));
  EXPECT_FALSE(cell(1)->isSelected());
  EXPECT_TRUE(cell(3)->isSelected());

  // In code: no delegate call.
  list->events.clear();
  // Selecting and deselecting in code change the state without any delegate call.
  table->selectRow({0, 0}, false);
  table->deselectRow({0, 0}, true);
  EXPECT_TRUE(list->events.empty());
  EXPECT_FALSE(table->indexPathForSelectedRow().has_value());

  // The usual "select then deselect at once" of the screens leaves nothing selected.
  list->deselectOnSelect = true;
  table->tapRow({0, 2});
  EXPECT_EQ(list->events, (std::vector<std::string>{"select [0, 2]"}));
  EXPECT_FALSE(cell(2)->isSelected());
  EXPECT_FALSE(table->indexPathForSelectedRow().has_value());

  list->events.clear();
  // With selection off, a tap neither selects nor calls the delegate.
  table->setAllowsSelection(false);
  table->tapRow({0, 2});
  EXPECT_TRUE(list->events.empty());
}

TEST_F(TableViewTest, MultipleSelectionTogglesRows) {
  show(texts(5));
  table->setAllowsMultipleSelection(true);
  table->tapRow({0, 1});
  table->tapRow({0, 2});
  // A second tap on an already selected row toggles it off with a deselect event, and row 2 stays
  // selected.
  table->tapRow({0, 1});
  EXPECT_EQ(list->events,
            (std::vector<std::string>{"select [0, 1]", "select [0, 2]", "deselect [0, 1]"}));
  EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 2}}));
}

TEST_F(TableViewTest, SelectionFollowsARowOntoItsNextCell) {
  show(texts(20));
  // Selection is kept by index path, not by cell.
  table->selectRow({0, 1}, false);
  // An offset of 400 shows rows 10 to 14 on reused cells, including row 1's old cell, and none of
  // them may show as selected.
  table->setContentOffset({0, 400});
  table->layoutIfNeeded();
  for (const auto& shown : table->visibleCells()) {
    EXPECT_FALSE(shown->isSelected()) << "a reused cell does not carry another row's selection";
  }
  table->setContentOffset({0, 0});
  table->layoutIfNeeded();
  // Back at the top, row 1's new cell is marked selected again from the stored path.
  EXPECT_TRUE(cell(1)->isSelected());
  EXPECT_FALSE(cell(0)->isSelected());
}

TEST_F(TableViewTest, AFingerTapOnACellSelectsItsRowAndADragScrolls) {
  auto root = std::make_shared<View>(Rect(0, 0, 320, 480));
  // The table sits 100 points down in the root, so touch points are in the root's coordinates.
  table->setFrame(Rect(0, 100, 320, 200));
  root->addSubview(table);
  show(texts(20));
  // The finger lands inside the row's content view: the touch reaches the table.
  root->layoutIfNeeded();
  TouchDispatcher finger(root);
  // y = 100 + 2 * 40 + 20 = 200 is the middle of row 2. The deepest hit view is inside that cell,
  // yet the tap still selects the row.
  auto hit = finger.tap({50, 100 + 2 * 40 + 20});
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->isDescendantOf(*cell(2)));
  EXPECT_EQ(list->events, (std::vector<std::string>{"select [0, 2]"}));

  list->events.clear();
  // The finger moves from 250 to 130, 120 points up, so the offset becomes 120 and no tap is
  // reported.
  finger.send(TouchPhase::Began, {50, 250});
  finger.send(TouchPhase::Moved, {50, 200});
  finger.send(TouchPhase::Moved, {50, 130});
  finger.send(TouchPhase::Ended, {50, 130});
  EXPECT_EQ(table->contentOffset(), (Point{0, 120}));
  EXPECT_TRUE(list->events.empty()) << "a drag is not a tap";
  table->layoutIfNeeded();
  // Row 3's top is at 3 * 40 = 120, so it becomes the first visible row.
  EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 3}));

  // With scrolling disabled, the same kind of drag leaves the offset at 120.
  table->setScrollEnabled(false);
  finger.send(TouchPhase::Began, {50, 250});
  finger.send(TouchPhase::Moved, {50, 150});
  finger.send(TouchPhase::Ended, {50, 150});
  EXPECT_EQ(table->contentOffset(), (Point{0, 120}));
}

TEST_F(TableViewTest, ADataSourceThatIsGoneIsAskedNothing) {
  show(texts(5));
  std::weak_ptr<TextList> gone = list;
  list.reset();
  ASSERT_TRUE(gone.expired()) << "the table does not own its data source or delegate";
  // With the source gone, reload and layout find no source, so the table reports no sections, no
  // cells and no content height.
  table->reloadData();
  table->layoutIfNeeded();
  table->tapRow({0, 0});
  EXPECT_EQ(table->numberOfSections(), 0);
  EXPECT_TRUE(table->visibleCells().empty());
  EXPECT_EQ(table->contentSize().height, 0);
}

// Sections with a header each, the way an accordion of messages works: a section has one row
// when open and none when closed.
class Accordion : public TableViewDataSource, public TableViewDelegate {
 public:
  int numberOfSections(TableView&) override { return static_cast<int>(open.size()); }
  int numberOfRows(TableView&, int section) override {
    // Counts each request per section, which lets the test check that a section reload asks for
    // its own section only.
    ++rowCountAsks[section];
    return open[static_cast<std::size_t>(section)] ? 1 : 0;
  }
  std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override {
    asked.push_back(path);
    return table.dequeueReusableCell("Note", path);
  }
  std::optional<double> heightForHeader(TableView&, int) override { return 40; }
  std::optional<double> heightForRow(TableView&, const IndexPath&) override { return 100; }
  std::shared_ptr<View> viewForHeader(TableView&, int section) override {
    // A new header view on each call, tagged with its section so the test can tell a fresh header
    // from the old one. Its 10x10 frame is replaced by the table's layout.
    auto header = std::make_shared<View>(Rect(0, 0, 10, 10));
    header->setTag(section);
    return header;
  }
  std::vector<bool> open;
  std::map<int, int> rowCountAsks;
  std::vector<IndexPath> asked;
};

TEST_F(TableViewTest, ReloadSectionsAsksAgainForThoseSectionsOnly) {
  // 400 high is enough for every header and row to be realised. Initially header 0 spans 0 to 40,
  // row 0 spans 40 to 140, header 1 spans 140 to 180 and header 2 spans 180 to 220.
  table->setFrame(Rect(0, 0, 320, 400));
  auto accordion = std::make_shared<Accordion>();
  accordion->open = {true, false, false};
  table->setDataSource(accordion);
  table->setDelegate(accordion);
  table->layoutIfNeeded();
  const auto firstRow = table->cellForRow({0, 0});
  ASSERT_NE(firstRow, nullptr);
  ASSERT_NE(table->headerView(2), nullptr);
  EXPECT_EQ(table->headerView(2)->frame(), Rect(0, 180, 320, 40));
  EXPECT_EQ(table->headerView(2)->tag(), 2);
  const auto oldHeader = table->headerView(1);

  accordion->open[1] = true;
  accordion->asked.clear();
  accordion->rowCountAsks.clear();
  // Opening section 1 inserts a 100-point row from 180 to 280, pushing header 2 down from 180 to
  // 280.
  table->reloadSections({1});
  table->layoutIfNeeded();
  EXPECT_EQ(accordion->rowCountAsks, (std::map<int, int>{{1, 1}}));
  EXPECT_EQ(accordion->asked, (std::vector<IndexPath>{{1, 0}}));
  EXPECT_EQ(table->cellForRow({0, 0}), firstRow) << "other sections keep their cells";
  // The reloaded section's header is built again, so the pointer changes.
  EXPECT_NE(table->headerView(1), oldHeader) << "the reloaded section's header is asked again";
  EXPECT_EQ(table->cellForRow({1, 0})->frame(), Rect(0, 180, 320, 100));
  EXPECT_EQ(table->headerView(2)->frame(), Rect(0, 280, 320, 40));
}

TEST_F(TableViewTest, ReloadSectionsAfterTheSectionCountChangedReloadsEverything) {
  table->setFrame(Rect(0, 0, 320, 600));
  auto accordion = std::make_shared<Accordion>();
  accordion->open = {false, false};
  table->setDataSource(accordion);
  table->setDelegate(accordion);
  table->layoutIfNeeded();
  // Captures logs from here on, after the first layout.
  LogCapture log;
  accordion->open = {false, true, true};  // a message arrived after the list was set up
  // The source now reports three sections against the two the table knows, so a section reload
  // falls back to a full reload and logs it.
  table->reloadSections({1});
  table->layoutIfNeeded();
  EXPECT_TRUE(log.contains("reloading all data")) << ::testing::PrintToString(log.lines);
  EXPECT_EQ(table->numberOfSections(), 3);
  // Section 0 is closed, so the only rows are 1:0 at 80 to 180 and 2:0 at 220 to 320, and both are
  // inside the 600-point frame.
  EXPECT_EQ(table->indexPathsForVisibleRows(), (std::vector<IndexPath>{{1, 0}, {2, 0}}));
}

TEST_F(TableViewTest, PropertiesFromTheStoryboard) {
  // setProperty returns true for a known key with a value it accepts.
  EXPECT_TRUE(table->setProperty("rowHeight", Value(60)));
  EXPECT_TRUE(table->setProperty("separatorStyle", Value("none")));
  EXPECT_TRUE(table->setProperty("scrollEnabled", Value(false)));
  // A list of four numbers maps to EdgeInsets in order, giving {1, 2, 3, 4}.
  EXPECT_TRUE(
      table->setProperty("contentInset", Value(List{Value(1), Value(2), Value(3), Value(4)})));
  EXPECT_TRUE(table->setProperty("backgroundColor", Value("clear")));
  // An unknown enum value, a wrongly typed value or an unknown key returns false. The earlier
  // accepted values stay, as the reads below show.
  EXPECT_FALSE(table->setProperty("separatorStyle", Value("dotted")));
  EXPECT_FALSE(table->setProperty("rowHeight", Value("tall")));
  EXPECT_FALSE(table->setProperty("noSuchKey", Value(1)));
  EXPECT_EQ(table->rowHeight(), 60);
  EXPECT_EQ(table->separatorStyle(), TableView::SeparatorStyle::None);
  EXPECT_FALSE(table->isScrollEnabled());
  EXPECT_EQ(table->contentInset(), (EdgeInsets{1, 2, 3, 4}));
  EXPECT_EQ(table->backgroundColor(), Color::clear());
  EXPECT_EQ(table->className(), "TableView");

  auto cell = std::make_shared<TableViewCell>();
  EXPECT_TRUE(cell->setProperty("reuseIdentifier", Value("CellFirstInfo")));
  EXPECT_TRUE(cell->setProperty("accessoryType", Value("checkmark")));
  EXPECT_TRUE(cell->setProperty("selected", Value(true)));
  EXPECT_EQ(cell->reuseIdentifier(), "CellFirstInfo");
  EXPECT_EQ(cell->accessoryType(), TableViewCell::AccessoryType::Checkmark);
  EXPECT_EQ(cell->detailTextLabel(), nullptr) << "the default style has no detail label";
  cell->textLabel()->setText("Tài khoản");
  // describe() includes the reuse identifier in quotes and the selected state.
  EXPECT_NE(cell->describe().find("\"CellFirstInfo\" selected"), std::string::npos)
      << cell->describe();
  // describeTree() reaches the label inside the cell and quotes its text, including non-ASCII
  // characters.
  EXPECT_NE(cell->describeTree().find("text=\"Tài khoản\""), std::string::npos)
      << cell->describeTree();
}

}  // namespace
}  // namespace platform::ui
