// Rows and items share their reuse identifier, content view and selection state; each kind still
// hands a stored "selected" or "highlighted" to its own setter, which screens override.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
namespace {

// Each setter call is written into `heard` before it reaches the base, so a test can tell a stored
// state that went through the override from one that was set directly. A row's setters carry an
// animated flag, which adds " animated" to the entry.
class RecordingRow : public TableViewCell {
 public:
  void setSelected(bool selected, bool animated) override {
    heard += std::string(selected ? "selected" : "deselected") + (animated ? " animated;" : ";");
    TableViewCell::setSelected(selected, animated);
  }
  void setHighlighted(bool highlighted, bool animated) override {
    heard += std::string(highlighted ? "highlighted" : "unhighlighted") +
             (animated ? " animated;" : ";");
    TableViewCell::setHighlighted(highlighted, animated);
  }
  std::string heard;
};

// An item's setters have no animated flag, so unanimated calls leave the same text in `heard` as a
// row does. That lets one typed test compare both kinds against a single expected string.
class RecordingItem : public CollectionViewCell {
 public:
  void setSelected(bool selected) override {
    heard += selected ? "selected;" : "deselected;";
    CollectionViewCell::setSelected(selected);
  }
  void setHighlighted(bool highlighted) override {
    heard += highlighted ? "highlighted;" : "unhighlighted;";
    CollectionViewCell::setHighlighted(highlighted);
  }
  std::string heard;
};

template <class T>
class CellStateTest : public ::testing::Test {};

using CellKinds = ::testing::Types<RecordingRow, RecordingItem>;
// The test body runs once for each kind in `CellKinds`.
TYPED_TEST_SUITE(CellStateTest, CellKinds);

TYPED_TEST(CellStateTest, StoredStateGoesThroughTheKindsSetterAndReuseClearsIt) {
  auto cell = std::make_shared<TypeParam>();
  EXPECT_TRUE(cell->setProperty("reuseIdentifier", "Package"));
  EXPECT_TRUE(cell->setProperty("selected", true));
  // The integer 1 is accepted as true.
  EXPECT_TRUE(cell->setProperty("highlighted", 1));
  // Mistyped values are refused: a string for a bool, a number for the identifier. The refused
  // calls add nothing to `heard`, as the next check shows.
  EXPECT_FALSE(cell->setProperty("selected", "yes"));
  EXPECT_FALSE(cell->setProperty("reuseIdentifier", 4));
  EXPECT_EQ(cell->heard, "selected;highlighted;");
  EXPECT_EQ(cell->reuseIdentifier(), "Package");
  EXPECT_TRUE(cell->isSelected());
  EXPECT_TRUE(cell->isHighlighted());
  const std::string line = cell->describe();
  // The description carries the quoted identifier followed by the state words that are set.
  EXPECT_NE(line.find("\"Package\" selected highlighted"), std::string::npos) << line;

  const auto content = cell->contentView();
  // The content view is made once and then kept, and it sits first among the cell's subviews.
  EXPECT_EQ(cell->contentView(), content);
  EXPECT_EQ(cell->subviews().front(), content);

  // Reuse clears the state without a setter call, and keeps the identifier.
  cell->prepareForReuse();
  EXPECT_FALSE(cell->isSelected());
  EXPECT_FALSE(cell->isHighlighted());
  // `heard` is unchanged, which proves the reset did not go through either setter.
  EXPECT_EQ(cell->heard, "selected;highlighted;");
  EXPECT_EQ(cell->reuseIdentifier(), "Package");
}

}  // namespace
}  // namespace platform::ui
