/*
 * These tests cover PickerView's row selection against a data source that can change under it, and
 * DatePicker's clamping to its bounds. They also check SegmentedControl's ValueChanged events.
 * Accounts serves as both data source and delegate: it records the row count it last reported and
 * each row picked, and fails the test if a title is asked for beyond its list. Selection from code
 * must stay silent, while a pick by a person (spinToRow, pickDate, selectSegment) notifies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SegmentedControl.h"

namespace platform::ui {
namespace {

// A list of accounts that fails the test if the picker reads past what it reported.
class Accounts : public PickerViewDataSource, public PickerViewDelegate {
 public:
  int numberOfComponentsInPickerView(const std::shared_ptr<PickerView>&) override { return 1; }
  int pickerViewNumberOfRowsInComponent(const std::shared_ptr<PickerView>&, int) override {
    // Recorded so a test can confirm that a reload really asked the model again.
    reported = static_cast<int>(names.size());
    return reported;
  }
  std::optional<std::string> pickerViewTitleForRow(const std::shared_ptr<PickerView>&, int row,
                                                   int) override {
    // The picker must only ask for rows it was told exist; this is the check the second test
    // depends on.
    EXPECT_LT(row, static_cast<int>(names.size())) << "read past the end of the model";
    if (row >= static_cast<int>(names.size())) {
      return std::nullopt;
    }
    return names[static_cast<std::size_t>(row)];
  }
  void pickerViewDidSelectRow(const std::shared_ptr<PickerView>&, int row, int) override {
    selections.push_back(row);
  }

  std::vector<std::string> names{"an", "binh", "chi"};
  std::vector<int> selections;
  // -1 means the picker has not asked for a count yet.
  int reported = -1;
};

TEST(PickerTest, SelectingFromCodeTellsNobodyButAPersonsPickDoes) {
  auto accounts = std::make_shared<Accounts>();
  auto picker = std::make_shared<PickerView>();
  picker->setDataSource(accounts);
  picker->setDelegate(accounts);

  // Selecting from code moves the selection but must not reach pickerViewDidSelectRow.
  picker->selectRow(2, 0, false);  // on appearance: the last account
  EXPECT_EQ(picker->selectedRowInComponent(0), 2);
  EXPECT_TRUE(accounts->selections.empty());

  // spinToRow models a person's pick: it returns true and reports the new row to the delegate.
  EXPECT_TRUE(picker->spinToRow(1));
  EXPECT_EQ(picker->selectedRowInComponent(0), 1);
  EXPECT_EQ(accounts->selections, (std::vector<int>{1}));
  EXPECT_EQ(picker->titleForRow(1, 0), "binh");

  // Row 3 is past the three-row model, so the spin is refused and row 7 below is ignored too.
  EXPECT_FALSE(picker->spinToRow(3));
  picker->selectRow(7, 0, true);
  EXPECT_EQ(picker->selectedRowInComponent(0), 1) << "rows outside the model are ignored";
  EXPECT_EQ(accounts->selections, (std::vector<int>{1}));
  // describe() shows both the selected index and that row's title.
  EXPECT_NE(picker->describe().find("selected=1 \"binh\""), std::string::npos)
      << picker->describe();
}

TEST(PickerTest, AnEmptiedModelIsNeverReadPastItsEnd) {
  auto accounts = std::make_shared<Accounts>();
  auto picker = std::make_shared<PickerView>();
  picker->setDataSource(accounts);
  picker->setDelegate(accounts);
  picker->selectRow(2, 0);

  // The model shrinks before the picker reloads: it still answers from the old counts...
  accounts->names = {"an"};
  // Until a reload, the picker answers from its cached count of 3, not from the one-row model.
  EXPECT_EQ(picker->numberOfRowsInComponent(0), 3);
  // ...and after the reload the selection is pulled back inside the new counts.
  picker->reloadAllComponents();
  EXPECT_EQ(accounts->reported, 1);
  // The model reported 1 row, so selection 2 is pulled back to row 0, the only row left.
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
  // Row 1 no longer exists; the picker answers nullopt itself instead of asking Accounts, whose
  // EXPECT_LT would fail.
  EXPECT_EQ(picker->titleForRow(1, 0), std::nullopt);
  // describe() walks the rows too and must stay inside the new count.
  picker->describe();

  accounts->names.clear();
  picker->reloadComponent(0);
  // With no rows there is nothing to select, so the index becomes -1 and spinning is refused.
  EXPECT_EQ(picker->selectedRowInComponent(0), -1);
  EXPECT_FALSE(picker->spinToRow(0));
  EXPECT_NE(picker->describe().find("[rows=0 selected=-1]"), std::string::npos);
}

// Once accounts leaves scope the picker reports no components, so it does not keep its data source
// alive.
TEST(PickerTest, APickerWhoseDataSourceIsGoneHasNoRows) {
  auto picker = std::make_shared<PickerView>();
  {
    auto accounts = std::make_shared<Accounts>();
    picker->setDataSource(accounts);
    picker->setDelegate(accounts);
  }
  EXPECT_EQ(picker->numberOfComponents(), 0);
  EXPECT_EQ(picker->selectedRowInComponent(0), -1);
  EXPECT_FALSE(picker->spinToRow(0));
}

TEST(PickerTest, ADatePickerKeepsItsDateInsideTheBoundsAndOnlyAPersonsPickSendsValueChanged) {
  // A fixed instant used as the maximum; the cases are offsets from it in seconds, 86400 to a day.
  const Date now(1'700'000'000);
  auto picker = std::make_shared<DatePicker>();
  picker->setDatePickerMode(DatePickerMode::Date);
  picker->setMaximumDate(now);
  int changes = 0;
  picker->addAction([&](const std::shared_ptr<View>&) { ++changes; }, ControlEvent::ValueChanged);

  struct Case {
    Date asked;
    Date settled;
  };
  // A year earlier is inside the bounds and stays; a day later clamps to the maximum; the maximum
  // itself stays.
  const Case cases[] = {
      {now.addingTimeInterval(-86400 * 365), now.addingTimeInterval(-86400 * 365)},
      {now.addingTimeInterval(86400), now},
      {now, now},
  };
  for (const auto& c : cases) {
    const int before = changes;
    EXPECT_EQ(picker->pickDate(c.asked), c.settled);
    EXPECT_EQ(picker->date(), c.settled);
    EXPECT_EQ(changes, before + 1) << "every pick by a person sends ValueChanged";
  }

  // setDate from code clamps too (+10 settles on now) but sends no ValueChanged, so the count
  // stays at the three picks.
  picker->setDate(now.addingTimeInterval(-10));
  picker->setDate(now.addingTimeInterval(10));
  EXPECT_EQ(picker->date(), now);
  EXPECT_EQ(changes, 3);

  picker->setMinimumDate(now.addingTimeInterval(-100));
  // Date(0) lies below the new minimum, so it settles on the minimum.
  EXPECT_EQ(picker->pickDate(Date(0)), now.addingTimeInterval(-100));
  picker->setMaximumDate(now.addingTimeInterval(-200));  // crossing bounds are ignored
  // While the maximum lies below the minimum, neither bound clamps, so Date(0) comes back
  // unchanged.
  EXPECT_EQ(picker->pickDate(Date(0)), Date(0));
}

TEST(PickerTest, ASegmentedControlSendsValueChangedOnlyForAPersonsNewPick) {
  SegmentedControl segments(Rect(0, 0, 200, 30), {"Nạp thẻ", "Lịch sử"});
  int changes = 0;
  segments.addAction([&](const std::shared_ptr<View>&) { ++changes; }, ControlEvent::ValueChanged);
  // Setting from code sends no event; index 5 is past the two segments and is ignored, leaving 1.
  segments.setSelectedSegmentIndex(1);
  segments.setSelectedSegmentIndex(5);
  EXPECT_EQ(segments.selectedSegmentIndex(), 1);
  // Picking the segment already selected returns false and sends nothing; only the pick of 0
  // counts.
  EXPECT_FALSE(segments.selectSegment(1));
  EXPECT_TRUE(segments.selectSegment(0));
  EXPECT_EQ(changes, 1);
  segments.setEnabled(false);
  // A disabled control refuses a pick and keeps its selection.
  EXPECT_FALSE(segments.selectSegment(1));
  EXPECT_EQ(segments.selectedSegmentIndex(), 0);
}

}  // namespace
}  // namespace platform::ui
