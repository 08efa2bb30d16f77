/*
 * Drives the panel's messages tab through PanelFixture. Each case has the recording server answer
 * the inbox command with a mail list, opens the panel, waits until the reply is handled, picks the
 * messages tab and inspects the NotificationCollectionViewCell that shows. That cell shows the
 * same messages twice: as a title collection view and as an accordion table whose sections open
 * and close on header taps. The helpers read panel_, which openMessages sets, so it runs first.
 * Later cases edit the panel's shared message list directly, to check how the tab handles a list
 * that grows or shrinks while it shows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NotificationModel.h"
#include "View/Screen/InfoCollectionViewCell.h"
#include "View/Screen/LabelOnlyCollectionViewCell.h"
#include "View/Screen/NotificationCollectionViewCell.h"
#include "View/Screen/WebviewCollectionViewCell.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WebView.h"
#include "screens/panel/PanelFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::List;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::WebView;

// Index of the messages tab in the strip the fixture's SetUp configures: the fifth entry, of type
// MSG, counting from zero.
constexpr int kMessagesTab = 4;

// A message as a test writes it; openMessages sends each as a server mail, and modelOf builds the
// same message as the panel's model.
struct Mail {
  std::string title;
  std::string body;
};

// Three messages: a two-line body, a body with markup and no newline, and a three-line body. The
// expected loaded forms below show each newline becoming <br/> while the markup passes through
// unchanged.
const std::vector<Mail> kMails = {
    {"Quà tặng", "Chào bạn\nNhận quà ngay"},
    {"Bảo trì", "<b>Bảo trì</b> lúc 10h"},
    {"Sự kiện", "Dòng 1\nDòng 2\nDòng 3"},
};

// Builds the model the panel holds for a mail, so a case can append a message to the panel's list
// the way a later reply would.
NotificationModel modelOf(const Mail& mail) {
  NotificationModel model;
  model.setModelTitle(mail.title);
  model.setModelContent(mail.body);
  return model;
}

// Panel fixture with helpers that read the messages cell of panel_, the panel opened by
// openMessages or assigned directly by a case.
class MessagesTabTest : public PanelFixture {
 protected:
  // The panel after its inbox reply brought `mails`, showing the messages tab.
  std::shared_ptr<NotificationCollectionViewCell> openMessages(const std::vector<Mail>& mails) {
    // Every mail gets the same id 1; these cases check only titles and bodies.
    List list;
    for (const Mail& mail : mails) {
      list.push_back(Dictionary{{"title", mail.title}, {"content", mail.body}, {"id", 1}});
    }
    // The answer is registered before open(), because opening the panel sends the inbox request.
    server().answer("inbox", Answer::json(Dictionary{{"status", 1}, {"mails", list}}));
    panel_ = open();
    // A failed open has already been reported by the EXPECT inside open(); returning null lets the
    // caller's ASSERT stop the case.
    if (!panel_) {
      return nullptr;
    }
    // Waits until the inbox reply, and what its handler queued on the main queue, has run, so the
    // tab is filled from the complete list.
    waitForReplies("inbox", 1);
    pickTab(panel_, kMessagesTab);
    return messagesCell();
  }

  // Null when the content item is of another class; the EXPECT attaches the view dump without
  // stopping the case, leaving the stop to the caller's ASSERT.
  std::shared_ptr<NotificationCollectionViewCell> messagesCell() {
    auto cell = content<NotificationCollectionViewCell>(panel_);
    EXPECT_TRUE(cell) << driver_->dump();
    return cell;
  }

  // Taps header `section` as a person would; false when no such header is on screen.
  bool tapHeader(const std::shared_ptr<NotificationCollectionViewCell>& cell, int section) {
    // Lays the table out first, so that its headers match the current section count.
    auto table = cell->tblView();
    table->layoutIfNeeded();
    auto header = table->headerView(section);
    if (!header) {
      ADD_FAILURE() << "no header " << section << "\n" << driver_->dump();
      return false;
    }
    // The tap result converts to bool and prints its reason when streamed, so a failed tap reports
    // why.
    const auto tapped = driver_->tapGesture(header);
    EXPECT_TRUE(tapped) << tapped;
    return static_cast<bool>(tapped);
  }

  // The rows of each accordion section as the table counts them now.
  static std::vector<int> rowsPerSection(
      const std::shared_ptr<NotificationCollectionViewCell>& cell) {
    // rows[s] is the row count of section s: 0 when the section is closed and 1 when open, as the
    // cases expect. An empty vector means the table has no sections.
    auto table = cell->tblView();
    table->layoutIfNeeded();
    std::vector<int> rows;
    for (int s = 0; s < table->numberOfSections(); ++s) {
      rows.push_back(table->numberOfRows(s));
    }
    return rows;
  }

  // The HTML of the body visible in the open row of `section` (nothing when none is shown).
  std::optional<std::string> bodyShownIn(
      const std::shared_ptr<NotificationCollectionViewCell>& cell, int section) {
    // An open section has only row 0. A null cell means the section is closed or that row is not
    // on screen.
    auto row = driver_->cellAt(cell->tblView(), IndexPath::forRow(0, section));
    if (!row) {
      return std::nullopt;
    }
    std::vector<std::shared_ptr<WebView>> bodies;
    for (const auto& view : row->contentView()->subviews()) {
      if (auto body = std::dynamic_pointer_cast<WebView>(view)) {
        bodies.push_back(body);
      }
    }
    // Counting every web view, rather than taking the first, catches a row that holds more than
    // one body.
    EXPECT_EQ(bodies.size(), 1u) << "a row shows exactly one body";
    if (bodies.empty()) {
      return std::nullopt;
    }
    // The body is loaded without a base URL and needs a non-zero height to be visible.
    EXPECT_FALSE(bodies.back()->lastBaseURL());
    EXPECT_GT(bodies.back()->frame().height(), 0) << "the body fills its row";
    return bodies.back()->lastHTML();
  }

  // Held by the fixture so that helpers can reach the panel and the lifetime case can release it.
  std::shared_ptr<MainViewController> panel_;
};

TEST_F(MessagesTabTest, BothListsShowTheMessagesInReplyOrderWithAllSectionsClosed) {
  auto cell = openMessages(kMails);
  ASSERT_TRUE(cell);
  // The tab reports its taps to the panel itself, which acts as its delegate.
  EXPECT_EQ(cell->delegate(),
            std::static_pointer_cast<NotificationCollectionViewCellDelegate>(panel_));
  // The panel's own list, so that later messages reach the tab too.
  EXPECT_EQ(cell->arrData(), panel_->arrDataNotification());
  // The cell takes 2.65/4 of the panel view's width; for example, a 400-wide panel gives 265.
  EXPECT_DOUBLE_EQ(cell->width(), panel_->view()->frame().width() * 2.65 / 4);

  auto titles = cell->collectionView();
  ASSERT_TRUE(titles);
  EXPECT_EQ(titles->backgroundColor(), platform::ui::Color::clear());
  // One title item per message, in reply order.
  ASSERT_EQ(titles->numberOfItems(0), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto item = driver_->cellAt<LabelOnlyCollectionViewCell>(titles, IndexPath::forItem(i, 0));
    ASSERT_TRUE(item) << driver_->dump();
    ASSERT_TRUE(item->labelTitle());
    EXPECT_EQ(item->labelTitle()->text(), kMails[static_cast<std::size_t>(i)].title);
    // The title list keeps its labels hidden; the visible titles are the accordion headers laid
    // over this list.
    EXPECT_TRUE(item->labelTitle()->isHidden());
    const auto frame = titles->frameForItem(IndexPath::forItem(i, 0));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size, (platform::ui::Size{cell->width(), 40}));
    // Item i starts at 40*i, so the third item starts at 80, because items are 40 high with no
    // insets or spacing.
    EXPECT_DOUBLE_EQ(frame->origin.y, 40.0 * i) << "no insets, no spacing";
  }

  // Every section starts closed, with no rows.
  EXPECT_EQ(rowsPerSection(cell), (std::vector<int>{0, 0, 0}));
  auto table = cell->tblView();
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    auto header = table->headerView(s);
    ASSERT_TRUE(header) << driver_->dump();
    // Each header's tag equals its section index.
    EXPECT_EQ(header->tag(), s);
    EXPECT_DOUBLE_EQ(header->frame().height(), 40);
    ASSERT_EQ(header->subviews().size(), 1u);
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews()[0]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), kMails[static_cast<std::size_t>(s)].title);
    EXPECT_EQ(label->font(), platform::ui::Font::systemFont(20));
    // The label is inset 10 from the left and is 10 narrower than the table; for example, a
    // 300-wide table gives a 290-wide label at x 10.
    EXPECT_EQ(label->frame(), platform::ui::Rect(10, 0, table->frame().width() - 10, 40));
  }
}

TEST_F(MessagesTabTest, WithoutMessagesBothListsAreEmpty) {
  auto cell = openMessages({});
  ASSERT_TRUE(cell);
  // With no mails the title list has no items, and the table has no sections at all rather than
  // empty ones.
  EXPECT_EQ(cell->collectionView()->numberOfItems(0), 0);
  EXPECT_TRUE(rowsPerSection(cell).empty());
}

TEST_F(MessagesTabTest, HeadersOpenAndCloseTheirOwnSectionEachWithItsOwnBody) {
  auto cell = openMessages(kMails);
  ASSERT_TRUE(cell);
  // Opening section 1 adds its single row and leaves the other sections closed.
  ASSERT_TRUE(tapHeader(cell, 1));
  EXPECT_EQ(rowsPerSection(cell), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(bodyShownIn(cell, 1), "<b>Bảo trì</b> lúc 10h");
  // An open row is half as tall as the title list's frame.
  const double rowHeight = cell->collectionView()->frame().height() / 2;
  EXPECT_DOUBLE_EQ(cell->tblView()->rectForRow(IndexPath::forRow(0, 1))->height(), rowHeight);

  // Opening the first leaves the second open.
  ASSERT_TRUE(tapHeader(cell, 0));
  // Opening section 0 keeps section 1 open, so several sections can be open at once.
  EXPECT_EQ(rowsPerSection(cell), (std::vector<int>{1, 1, 0}));
  // The newline in the first body is loaded as <br/>.
  EXPECT_EQ(bodyShownIn(cell, 0), "Chào bạn<br/>Nhận quà ngay");
  EXPECT_EQ(bodyShownIn(cell, 1), "<b>Bảo trì</b> lúc 10h");

  // A tap on an open body closes it; a second header tap closes the other.
  const auto picked = driver_->select(cell->tblView(), IndexPath::forRow(0, 1));
  ASSERT_TRUE(picked) << picked;
  // Selecting the open body row closes only its own section, just as a second tap on its header
  // would.
  EXPECT_EQ(rowsPerSection(cell), (std::vector<int>{1, 0, 0}));
  ASSERT_TRUE(tapHeader(cell, 0));
  EXPECT_EQ(rowsPerSection(cell), (std::vector<int>{0, 0, 0}));

  // Reopened, a section shows its own body again, whatever row the table hands back.
  ASSERT_TRUE(tapHeader(cell, 2));
  // The reopened section must show its own body even if the table hands back a row cell used
  // before by another section.
  EXPECT_EQ(bodyShownIn(cell, 2), "Dòng 1<br/>Dòng 2<br/>Dòng 3");

  // Every fill of the tab closes all sections.
  pickTab(panel_, kMessagesTab);
  // Picking the messages tab again refills it and closes every section.
  cell = messagesCell();
  ASSERT_TRUE(cell);
  EXPECT_EQ(rowsPerSection(cell), (std::vector<int>{0, 0, 0}));
}

TEST_F(MessagesTabTest, PickingATitleShowsItsBodyPageUntilATabIsPicked) {
  auto cell = openMessages(kMails);
  ASSERT_TRUE(cell);
  // Selecting title item 2 switches the panel into its web-view mode, with that message's raw body
  // as the panel's html.
  const auto picked = driver_->select(cell->collectionView(), IndexPath::forItem(2, 0));
  ASSERT_TRUE(picked) << picked;
  EXPECT_TRUE(panel_->isWebView());
  EXPECT_EQ(panel_->html(), kMails[2].body);
  auto page = content<WebviewCollectionViewCell>(panel_);
  ASSERT_TRUE(page) << driver_->dump();
  EXPECT_EQ(page->backgroundColor(), platform::ui::Color::clear());
  ASSERT_TRUE(page->webView());
  EXPECT_EQ(page->webView()->delegate(),
            std::static_pointer_cast<platform::ui::WebViewDelegate>(page));
  // The conversion from newlines to <br/> happens in the page, not in the html the panel keeps.
  EXPECT_EQ(page->webView()->lastHTML(), "Dòng 1<br/>Dòng 2<br/>Dòng 3");
  EXPECT_FALSE(page->webView()->lastBaseURL());
  // Releases the test's reference to the page before the tab switch.
  page.reset();

  // Picking any tab leaves the body page; tab 1 is the account summary.
  pickTab(panel_, 1);
  EXPECT_FALSE(panel_->isWebView());
  EXPECT_TRUE(content<InfoCollectionViewCell>(panel_));
  pickTab(panel_, kMessagesTab);
  cell = messagesCell();
  ASSERT_TRUE(cell);
  // Back on the messages tab, the title list still holds all three messages.
  EXPECT_EQ(cell->collectionView()->numberOfItems(0), 3);
}

// Each case gives the body passed to returnHTMLNoti and the HTML the page's web view is then
// expected to hold; nullopt in either means none.
TEST_F(MessagesTabTest, ABodyIsLoadedWithLineBreaksForItsNewlines) {
  struct Case {
    const char* what;
    std::optional<std::string> body;
    std::optional<std::string> loaded;
  };
  // The first case meets a page that has never loaded anything.
  const Case cases[] = {
      {"no body at all loads nothing", std::nullopt, std::nullopt},
      {"a newline between two words", "Xin\nchào", "Xin<br/>chào"},
      {"newlines in a row and at the ends", "\nA\n\nB\n", "<br/>A<br/><br/>B<br/>"},
      {"a carriage return stays", "A\r\nB", "A\r<br/>B"},
      {"no newline", "<p>Chào</p>", "<p>Chào</p>"},
      {"an empty body", "", ""},
  };
  // The panel opens without an inbox answer, so returnHTMLNoti is called directly for each case.
  panel_ = open();
  ASSERT_TRUE(panel_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Shows the body page for the case's body; with no body, the web view is expected to have
    // loaded nothing.
    panel_->returnHTMLNoti(c.body);
    auto page = content<WebviewCollectionViewCell>(panel_);
    ASSERT_TRUE(page && page->webView()) << driver_->dump();
    EXPECT_EQ(page->webView()->lastHTML(), c.loaded);
    if (c.body) {
      // htmlForBody is the conversion the page applies: each \n becomes <br/> and every other
      // character passes through, \r included, so "A\r\nB" becomes "A\r<br/>B".
      EXPECT_EQ(WebviewCollectionViewCell::htmlForBody(*c.body), *c.loaded);
    }
    // Leaves the body page between cases, so that each case shows it anew.
    pickTab(panel_, 1);
  }
}

TEST_F(MessagesTabTest, AListThatGrowsWhileTheTabShowsIsShownWholeAtTheNextHeaderTap) {
  // Starts with a single message, whose section is then opened.
  auto cell = openMessages({kMails[0]});
  ASSERT_TRUE(cell);
  ASSERT_TRUE(tapHeader(cell, 0));
  // A later reply appends to the list the tab shares; the lists keep their counts meanwhile.
  panel_->arrDataNotification()->push_back(modelOf(kMails[1]));
  // Appends straight to the list the tab shares with the panel, and nothing tells the tab to
  // reload.
  panel_->arrDataNotification()->push_back(modelOf(kMails[2]));
  // Both lists still report one message, the count taken at the last fill.
  EXPECT_EQ(cell->collectionView()->numberOfItems(0), 1);
  EXPECT_EQ(rowsPerSection(cell), (std::vector<int>{1}));

  // The accordion then loads the whole list: the new messages closed, the open one still open.
  ASSERT_TRUE(tapHeader(cell, 0));
  // This header tap reloads the accordion from the shared list, giving three sections. The tap on
  // section 0, which was open, closes it, so all three read zero rows.
  EXPECT_EQ(rowsPerSection(cell), (std::vector<int>{0, 0, 0}));
  ASSERT_TRUE(tapHeader(cell, 2));
  EXPECT_EQ(rowsPerSection(cell), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(bodyShownIn(cell, 2), "Dòng 1<br/>Dòng 2<br/>Dòng 3");
  // arrayForBool keeps one open flag per message, entry i for section i, and has grown to the
  // list's three entries.
  EXPECT_EQ(cell->arrayForBool(), (std::vector<bool>{false, false, true}));
}

TEST_F(MessagesTabTest, AListThatShrinksWhileTheTabShowsIsNeverReadPastItsEnd) {
  auto cell = openMessages(kMails);
  ASSERT_TRUE(cell);
  ASSERT_TRUE(tapHeader(cell, 2));
  auto table = cell->tblView();
  // Cuts the shared list to one message while both lists still count three and section 2 is open.
  panel_->arrDataNotification()->resize(1);

  // The lists still count three: every question about the gone messages is answered safely.
  const auto picked = driver_->select(cell->collectionView(), IndexPath::forItem(2, 0));
  // Selecting title item 2, now past the list's end, must not open a body page.
  ASSERT_TRUE(picked) << picked;
  EXPECT_FALSE(panel_->isWebView()) << "a gone message has no body to show";
  // Lays the table out again before selecting the open row of section 2, whose message is gone.
  table->setNeedsLayout();
  table->layoutIfNeeded();
  // Closing that row reloads the accordion from the shortened list, which leaves one section.
  const auto closed = driver_->select(table, IndexPath::forRow(0, 2));
  ASSERT_TRUE(closed) << closed;
  // The accordion now shows what is left.
  EXPECT_EQ(rowsPerSection(cell), (std::vector<int>{0}));
  ASSERT_TRUE(tapHeader(cell, 0));
  // The one remaining section shows the first message's body.
  EXPECT_EQ(bodyShownIn(cell, 0), "Chào bạn<br/>Nhận quà ngay");
}

TEST_F(MessagesTabTest, AClosedPanelReleasesItsMessageCells) {
  auto cell = openMessages(kMails);
  ASSERT_TRUE(cell);
  ASSERT_TRUE(tapHeader(cell, 0));
  // weak_ptr<void> watches each object without keeping it alive.
  std::weak_ptr<void> messages = cell;
  // Selecting title 0 opens its body page, one more cell to watch.
  ASSERT_TRUE(driver_->select(cell->collectionView(), IndexPath::forItem(0, 0)));
  std::weak_ptr<void> page = content<WebviewCollectionViewCell>(panel_);
  ASSERT_FALSE(page.expired());
  std::weak_ptr<void> panel = panel_;
  // Every strong reference the test holds is dropped once the panel is closed, so the checks below
  // see only what the panel itself keeps alive.
  cell.reset();
  close(panel_);
  panel_.reset();
  // The panel, the messages cell and the body page must all be freed as soon as the panel goes.
  EXPECT_TRUE(panel.expired());
  EXPECT_TRUE(messages.expired());
  EXPECT_TRUE(page.expired());
}

}  // namespace
}  // namespace orvek::testing
