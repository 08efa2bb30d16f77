#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Utility/SingleInstance.h"
#include "View/Screen/TopHeaderTableViewCell.h"
#include "View/Screen/TopHeaderTableViewCellDelegate.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screens/cells/CellFixture.h"

namespace orvek::testing {
namespace {

class RecordingTitleBarListener : public TopHeaderTableViewCellDelegate {
 public:
  void delegateBackButton() override { calls.push_back("back"); }
  void delegateCloseButton() override { calls.push_back("close"); }

  std::vector<std::string> calls;
};

// The title bar as a screen gets it: its nib from the kit's bundle registered on the screen's
// table, the row dequeued from there and shown at the top.
class TopHeaderCellTest : public CellFixture {
 protected:
  void SetUp() override {
    CellFixture::SetUp();
    table_ = std::make_shared<platform::ui::TableView>();
    ASSERT_TRUE(TopHeaderTableViewCell::registerNibOn(*table_));
    cell_ = std::dynamic_pointer_cast<TopHeaderTableViewCell>(
        table_->dequeueReusableCell(TopHeaderTableViewCell::kReuseIdentifier));
    ASSERT_TRUE(cell_);
    ASSERT_TRUE(cell_->labelPageTitle());
    ASSERT_TRUE(cell_->backButton());
    ASSERT_TRUE(cell_->closeButton());
    show(cell_, 0);
    listener_ = std::make_shared<RecordingTitleBarListener>();
    cell_->setDelegate(listener_);
  }

  std::shared_ptr<platform::ui::TableView> table_;
  std::shared_ptr<TopHeaderTableViewCell> cell_;
  std::shared_ptr<RecordingTitleBarListener> listener_;
};

TEST_F(TopHeaderCellTest, TitleAndFlagsSetWhatShows) {
  struct Case {
    const char* title;
    bool back;
    bool close;
  };
  // One row reused in turn, as the two screens leave it: each call sets both buttons.
  const Case cases[] = {
      {"LỊCH SỬ GIAO DỊCH", true, false},
      {"CẬP NHẬT TÀI KHOẢN", false, true},
      {"CẬP NHẬT TÀI KHOẢN", true, true},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << '"' << c.title << "\" back " << c.back << " close " << c.close);
    cell_->setTitleData(c.title, c.back, c.close);
    EXPECT_EQ(cell_->labelPageTitle()->text(), c.title);
    EXPECT_EQ(!cell_->backButton()->isHidden(), c.back);
    EXPECT_EQ(!cell_->closeButton()->isHidden(), c.close);
  }
}

TEST_F(TopHeaderCellTest, EachTapReachesTheListenerOnce) {
  cell_->setTitleData("LỊCH SỬ GIAO DỊCH", true, true);
  ASSERT_TRUE(driver_->tap(cell_->backButton())) << driver_->dump();
  ASSERT_TRUE(driver_->tap(cell_->closeButton())) << driver_->dump();
  EXPECT_EQ(listener_->calls, (std::vector<std::string>{"back", "close"}));

  // A hidden close button cannot be tapped, so it sends nothing.
  cell_->setTitleData("LỊCH SỬ GIAO DỊCH", true, false);
  EXPECT_FALSE(driver_->tap(cell_->closeButton()));
  EXPECT_EQ(listener_->calls, (std::vector<std::string>{"back", "close"}));
}

TEST_F(TopHeaderCellTest, TheListenerIsHeldWeaklyAndAMissingOneIgnoresTaps) {
  cell_->setTitleData("CẬP NHẬT TÀI KHOẢN", true, true);
  std::weak_ptr<RecordingTitleBarListener> watched = listener_;
  listener_.reset();
  EXPECT_TRUE(watched.expired()) << "the title bar keeps its screen alive";
  EXPECT_EQ(cell_->delegate(), nullptr);
  EXPECT_TRUE(driver_->tap(cell_->backButton()));
  EXPECT_TRUE(driver_->tap(cell_->closeButton()));
}

TEST_F(TopHeaderCellTest, WithoutTheKitBundleRegisteringFailsInsteadOfCrashing) {
  // A kit that has read no nib yet: a nib read once is kept for the process.
  SingleInstanceRegistry::resetAll();
  platform::Environment::setBundleSearchDirectories({});
  platform::Bundle::resetCache();
  auto table = std::make_shared<platform::ui::TableView>();
  EXPECT_FALSE(TopHeaderTableViewCell::registerNibOn(*table));
  EXPECT_EQ(table->dequeueReusableCell(TopHeaderTableViewCell::kReuseIdentifier), nullptr);
}

}  // namespace
}  // namespace orvek::testing
