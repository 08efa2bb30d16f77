/*
 * Tests the full-screen trade history that the facade's showHistoryTrade opens. Each test queues
 * the server's reply to the trade request first (answerTrades or answerNothing), then opens the
 * screen or taps the pager, and waits until the fixture has handled a given number of trade
 * requests. That count is cumulative, so each later wait names the running total. The rows,
 * pagerLine and textOf helpers turn the table's cells back into plain strings, so a test compares
 * what the player reads. contrast checks that texts on clear rows stay readable on the screen's
 * background.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Data/SDKConfig.h"
#include "Utility/EventNames.h"
#include "View/Screen/CellButtonHistoryTrade.h"
#include "View/Screen/CellDetailHistoryTrade.h"
#include "View/Screen/CellMenuHistoryTrade.h"
#include "View/Screen/TopHeaderTableViewCell.h"
#include "View/Screen/VCHistoryTrade.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screens/history/HistoryFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::List;
using platform::Value;
using platform::ui::IndexPath;
using platform::ui::TableViewCell;

// Section 0 holds only the title bar (one row), and section 1 holds the page: the column titles,
// one row per record, then the pager.
constexpr int kPageSection = 1;

// A null view or one of another type gives "<no view>", so a missing label shows up in the row
// string instead of crashing the test.
std::string textOf(const std::shared_ptr<platform::ui::View>& view) {
  if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view)) {
    return label->text();
  }
  if (auto field = std::dynamic_pointer_cast<platform::ui::TextField>(view)) {
    return field->text();
  }
  return "<no view>";
}

// The contrast ratio of a text colour on a background, both opaque, as the accessibility
// guidelines define it (1 to 21; 4.5 is the least for text to be read); 0 when either is unset.
double contrast(const std::optional<platform::ui::Color>& text,
                const std::optional<platform::ui::Color>& background) {
  // Returning 0 makes every EXPECT_GE against kReadable fail when either colour is unset.
  if (!text || !background) {
    return 0;
  }
  auto luminance = [](const platform::ui::Color& c) {
    auto linear = [](double v) {
      // Turns an sRGB channel into linear light. For example, 0.5 becomes ((0.5 + 0.055) /
      // 1.055)^2.4, about 0.214; values at or under the threshold are only scaled.
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
  };
  const double a = luminance(*text);
  const double b = luminance(*background);
  // The lighter luminance always goes on top, so the argument order does not matter. White on
  // black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
constexpr double kReadable = 4.5;

// The full-screen history as the game opens it through the facade.
class HistoryScreenTest : public HistoryFixture {
 protected:
  // Settles the UI so the presentation finishes, then takes the top controller. If that is not a
  // VCHistoryTrade, the failure prints the driver's dump and a null pointer is returned, so
  // callers ASSERT on it.
  std::shared_ptr<VCHistoryTrade> open() {
    Orvek::getInstance()->showHistoryTrade();
    settle();
    auto screen = std::dynamic_pointer_cast<VCHistoryTrade>(driver_->topController());
    EXPECT_TRUE(screen) << driver_->dump();
    return screen;
  }

  // The rows of the page section as a player reads them: "titles", "id|time|type|amount" per
  // record, and the pager's shown buttons with the highlighted one in brackets.
  std::vector<std::string> rows(const std::shared_ptr<VCHistoryTrade>& screen) {
    // Every row of the page section is read, including the pager, so the last string is always the
    // pager's line when the page holds records.
    std::vector<std::string> lines;
    auto table = screen->tableView();
    const int count = table->numberOfRows(kPageSection);
    for (int row = 0; row < count; ++row) {
      auto cell = driver_->cellAt(table, IndexPath::forRow(row, kPageSection));
      // Each row must be clear so that the screen's background shows through.
      EXPECT_EQ(cell->backgroundColor(), platform::ui::Color::clear()) << row;
      if (std::dynamic_pointer_cast<CellMenuHistoryTrade>(cell)) {
        lines.push_back("titles");
      } else if (auto record = std::dynamic_pointer_cast<CellDetailHistoryTrade>(cell)) {
        const auto& r = record->row();
        lines.push_back(textOf(r.labelTransition()) + "|" + textOf(r.labelDate()) + "|" +
                        textOf(r.labelTradeFrom()) + "|" + textOf(r.labelTradeValue()));
      } else if (auto pager = std::dynamic_pointer_cast<CellButtonHistoryTrade>(cell)) {
        // The pager reports its taps to the screen itself; a different delegate would make taps
        // ask for no page.
        EXPECT_EQ(pager->delegate().get(), static_cast<TradePagerDelegate*>(screen.get()));
        lines.push_back(pagerLine(*pager));
      } else {
        // An unknown cell type becomes a marker string, so the row comparison fails and shows
        // where it happened.
        lines.push_back("<unexpected cell>");
      }
    }
    return lines;
  }

  static std::string pagerLine(const CellButtonHistoryTrade& cell) {
    std::string line = "pager";
    const auto& p = cell.pager();
    // The four numbered buttons are read in order and hidden ones are skipped. The yellow-tinted
    // one is the current page. With 3 pages on the first, this gives "pager [1] 2 3"; with 7, the
    // fourth button reads "...".
    for (const auto& button : {p.button1(), p.button2(), p.button3(), p.button4()}) {
      if (button->isHidden()) {
        continue;
      }
      const std::string title =
          button->titleForState(platform::ui::ControlState::Normal).value_or("");
      line +=
          " " + (button->tintColor() == platform::ui::Color::yellow() ? "[" + title + "]" : title);
    }
    return line;
  }

  // The pager is taken as the last row of the page section, after the titles and records.
  std::shared_ptr<CellButtonHistoryTrade> pager(const std::shared_ptr<VCHistoryTrade>& screen) {
    auto table = screen->tableView();
    const int count = table->numberOfRows(kPageSection);
    return driver_->cellAt<CellButtonHistoryTrade>(table,
                                                   IndexPath::forRow(count - 1, kPageSection));
  }
  std::shared_ptr<TopHeaderTableViewCell> titleBar(const std::shared_ptr<VCHistoryTrade>& screen) {
    // The title bar is the only row of section 0.
    return driver_->cellAt<TopHeaderTableViewCell>(screen->tableView(), IndexPath::forRow(0, 0));
  }

  // Opens the screen on a first page of `total` pages holding one record.
  std::shared_ptr<VCHistoryTrade> openOnFirstPage(int total) {
    // The third argument of page is the zero-based page the reply stands for, here the first, and
    // `total` sets how many numbered buttons show.
    answerTrades(page(List{trade("T1", "2026-12-01 10:00:00", "CARD", 50000, "")}, total, 0));
    auto screen = open();
    // One handled request: the one the opening sends for page "0".
    waitForTrades(1);
    return screen;
  }
};

// --- One page ------------------------------------------------------------------------------------

TEST_F(HistoryScreenTest, ShowsTheTitleBarThenTheRecordsOfThePageExactly) {
  Dictionary missing{{"transid", "T3"}};
  Dictionary nulls{{"transid", platform::Null{}},
                   {"time", platform::Null{}},
                   {"type", platform::Null{}},
                   {"amount", platform::Null{}},
                   {"gameIcon", platform::Null{}}};
  // The records cover a full timestamp, a date alone, an amount given as text, a record with only
  // an id, and a record whose fields are all null.
  answerTrades(page(List{trade("T1", "2026-12-01 10:20:30", "CARD", 50000, "http://icons/a.png"),
                         trade("T2", "2026-12-01", "IAP", "1.99", ""), missing, nulls},
                    3, 0));
  auto screen = open();
  ASSERT_TRUE(screen);
  waitForTrades(1);

  // Pages are sent as zero-based strings, so the opening asks for "0".
  EXPECT_EQ(pagesAsked(), std::vector<std::string>{"0"});
  EXPECT_EQ(server().last("trans").field("accessToken"), "tok-H");
  auto table = screen->tableView();
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRows(0), 1);
  // The time loses its seconds ("10:20:30" becomes "10:20"). A CARD amount ends in "đ" and an IAP
  // one starts with "$". Missing or null fields show as empty text, not as "<no view>". Three
  // pages give three pager buttons.
  EXPECT_EQ(rows(screen),
            (std::vector<std::string>{"titles", "T1|2026-12-01 10:20|CARD|50000đ",
                                      "T2|2026-12-01|IAP|$1.99", "T3|||", "|||", "pager [1] 2 3"}));
  // The title bar's row is 150 points tall, and the first page row (the column titles) is 49.
  EXPECT_EQ(table->rectForRow(IndexPath::forRow(0, 0))->height(), 150);
  EXPECT_EQ(table->rectForRow(IndexPath::forRow(1, kPageSection))->height(), 49);

  auto bar = titleBar(screen);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->labelPageTitle()->text(), "LỊCH SỬ GIAO DỊCH");
  EXPECT_FALSE(bar->backButton()->isHidden());
  EXPECT_TRUE(bar->closeButton()->isHidden());
  // The bar's row is clear, so its texts stand on the screen's own background.
  const auto background = screen->view()->backgroundColor();
  EXPECT_GE(contrast(bar->labelPageTitle()->textColor(), background), kReadable);
  EXPECT_GE(contrast(bar->backButton()->titleColorForState(platform::ui::ControlState::Normal),
                     background),
            kReadable);
  EXPECT_TRUE(screen->navigationController()->navigationBarHidden());
  EXPECT_TRUE(driver_->recentToasts().empty());
}

// Only records with an icon address request an image; the image view stays empty until that load
// succeeds.
TEST_F(HistoryScreenTest, ARecordRowLoadsItsIconWithoutAPlaceholderAndLooksLikeLabels) {
  answerTrades(
      page(List{trade("T1", "t", "CARD", 1, "http://icons/a.png"), trade("T2", "t", "CARD", 2, "")},
           1, 0));
  auto screen = open();
  waitForTrades(1);
  auto table = screen->tableView();
  auto first = driver_->cellAt<CellDetailHistoryTrade>(table, IndexPath::forRow(1, kPageSection));
  auto second = driver_->cellAt<CellDetailHistoryTrade>(table, IndexPath::forRow(2, kPageSection));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->row().imageIcon()->image(), nullptr) << "no placeholder while it loads";
  // T2's empty address starts no request, so exactly one URL is asked for.
  EXPECT_EQ(images_->requestedURLs(), std::vector<std::string>{"http://icons/a.png"});
  ASSERT_TRUE(images_->succeed("http://icons/a.png"));
  ASSERT_TRUE(first->row().imageIcon()->image());
  EXPECT_EQ(second->row().imageIcon()->image(), nullptr);
  // The id and time fields are stripped of their own look.
  for (const auto& view : {first->row().labelTransition(), first->row().labelDate()}) {
    auto field = std::dynamic_pointer_cast<platform::ui::TextField>(view);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->layer().borderWidth, 0);
    EXPECT_EQ(field->backgroundColor(), platform::ui::Color::clear());
  }
}

// The idiom is set before the screen opens, so the cells are built with the pad's font.
TEST_F(HistoryScreenTest, OnAPadTheIdAndTimeTakeTheLargerFont) {
  driver_->setIdiom(platform::UserInterfaceIdiom::Pad);
  answerTrades(page(List{trade("T1", "t", "CARD", 1, "")}, 1, 0));
  auto screen = open();
  waitForTrades(1);
  auto cell = driver_->cellAt<CellDetailHistoryTrade>(screen->tableView(),
                                                      IndexPath::forRow(1, kPageSection));
  ASSERT_TRUE(cell);
  for (const auto& view : {cell->row().labelTransition(), cell->row().labelDate()}) {
    auto field = std::dynamic_pointer_cast<platform::ui::TextField>(view);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->font().name(), "SFUFuturaBook");
    EXPECT_EQ(field->font().pointSize(), 17);
  }
}

// --- Nothing to show -----------------------------------------------------------------------------

TEST_F(HistoryScreenTest, AnEmptyOrFailedPageShowsTheTitleBarAloneAndNoMessage) {
  // Each case opens a fresh screen; with no reply, the server's answer cannot be read.
  struct Case {
    const char* name;
    std::optional<Value> reply;  // nothing: the server answers nothing readable
  };
  const Case cases[] = {
      {"empty trans", Value(page(List{}, 0, 0))},
      {"no trans", Value(Dictionary{{"status", 1}, {"totalPage", 2}})},
      {"status 0", Value(Dictionary{{"status", 0}, {"msg", "Lỗi"}})},
      {"status -1", Value(Dictionary{{"status", -1}, {"msg", "Hết phiên"}})},
      {"no reply", std::nullopt},
  };
  std::size_t handled = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply) {
      answerTrades(*c.reply);
    } else {
      answerNothing();
    }
    auto screen = open();
    ASSERT_TRUE(screen);
    // Each case sends one more trade request, so the awaited total grows by one per case.
    waitForTrades(++handled);
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 1);
    EXPECT_EQ(screen->tableView()->numberOfRows(kPageSection), 0);
    EXPECT_TRUE(titleBar(screen));
    EXPECT_TRUE(driver_->recentToasts().empty());
    EXPECT_FALSE(driver_->isActivityShownOn(screen->view()));
    // The screen is closed before the next case, so the next open presents a new one.
    screen->delegateBackButton();
    settle();
  }
}

TEST_F(HistoryScreenTest, AnErrorReplyThatCarriesRecordsIsShownLikeAnyOther) {
  answerTrades(
      Dictionary{{"status", 0}, {"msg", "Lỗi"}, {"trans", List{trade("T9", "t", "CARD", 9, "")}}});
  auto screen = open();
  waitForTrades(1);
  // Records are shown whatever the status is. A reply without totalPage shows all four pager
  // buttons, the fourth as a number.
  EXPECT_EQ(rows(screen), (std::vector<std::string>{"titles", "T9|t|CARD|9đ", "pager [1] 2 3 4"}))
      << "a reply without a page count has every pager button";
  EXPECT_TRUE(driver_->recentToasts().empty());
}

// --- Paging --------------------------------------------------------------------------------------

TEST_F(HistoryScreenTest, PagerTapsAskForZeroBasedPagesAndTheReplyReplacesTheRows) {
  auto screen = openOnFirstPage(7);
  ASSERT_TRUE(screen);
  // Seven pages on the first shows three numbers and "...".
  EXPECT_EQ(rows(screen), (std::vector<std::string>{"titles", "T1|2026-12-01 10:00|CARD|50000đ",
                                                    "pager [1] 2 3 ..."}));

  answerTrades(page(List{trade("P2a", "a", "IAP", 1, ""), trade("P2b", "b", "IAP", 2, "")}, 7, 1));
  tap(pager(screen)->pager().buttonNext());
  // Three rows means the titles, T1 and the pager: the old page stays while the reply is out.
  EXPECT_EQ(screen->tableView()->numberOfRows(kPageSection), 3)
      << "the rows stay until the reply arrives";
  waitForTrades(2);
  EXPECT_EQ(pagesAsked().back(), "1");
  EXPECT_EQ(rows(screen), (std::vector<std::string>{"titles", "P2a|a|IAP|$1", "P2b|b|IAP|$2",
                                                    "pager 1 [2] 3 ..."}));

  // Each step names a pager button by a pointer to its getter and the zero-based page that tapping
  // it must ask for.
  struct Step {
    const char* button;
    std::shared_ptr<platform::ui::Button> (TradePager::*get)() const;
    const char* asked;
  };
  // The steps start from page index 1. "Last" asks 6 (7 pages, zero-based), "first" asks 0, then
  // button 3 on the first page asks 2, and "back" from index 2 asks 1.
  const Step steps[] = {
      {"last", &TradePager::buttonNextToEnd, "6"},
      {"first", &TradePager::buttonBackToFirst, "0"},
      {"3", &TradePager::button3, "2"},
      {"back", &TradePager::buttonBack, "1"},
  };
  std::size_t handled = 2;
  int shownPage = 1;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    const int asked = std::stoi(step.asked);
    answerTrades(page(List{trade("R" + std::to_string(asked), "t", "CARD", asked, "")}, 7, asked));
    auto row = pager(screen);
    ASSERT_TRUE(row);
    // currentPage is one-based, while shownPage is the zero-based page last shown, hence the + 1.
    EXPECT_EQ(row->pager().currentPage(), shownPage + 1);
    tap((row->pager().*step.get)());
    waitForTrades(++handled);
    EXPECT_EQ(pagesAsked().back(), step.asked);
    // Row 1 is the page's first record; each reply holds one record named after its page.
    EXPECT_EQ(rows(screen)[1], "R" + std::string(step.asked) + "|t|CARD|" + step.asked + "đ");
    shownPage = asked;
  }
}

TEST_F(HistoryScreenTest, AFailedPageRequestLeavesTheListEmptyUntilTheNextTap) {
  auto screen = openOnFirstPage(3);
  ASSERT_TRUE(screen);
  answerNothing();
  auto row = pager(screen);
  tap(row->pager().buttonNext());
  waitForTrades(2);
  // A failed reply clears both the held page and the result instead of keeping the old rows.
  EXPECT_TRUE(screen->currentPageData().empty());
  EXPECT_TRUE(screen->result().empty());
  // The pager still on screen asks again.
  answerTrades(page(List{trade("T2", "t", "CARD", 2, "")}, 3, 1));
  // The same pager cell is tapped again; it asks for "1" again because the failed page never
  // became current.
  tap(row->pager().buttonNext());
  waitForTrades(3);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "1", "1"}));
  EXPECT_EQ(rows(screen), (std::vector<std::string>{"titles", "T2|t|CARD|2đ", "pager 1 [2] 3"}));
}

TEST_F(HistoryScreenTest, OnlyTheReplyToThePageAskedForLastIsShown) {
  auto screen = openOnFirstPage(7);
  ASSERT_TRUE(screen);
  auto row = pager(screen);
  ASSERT_TRUE(row);
  // The first page's reply is handled here, so only the later replies reach the loop below.
  driver_->runUntilIdle();
  auto& loop = platform::RunLoop::main();
  // Waits, without running the main loop, until `ready` holds: a reply the kit has received
  // stays queued there, as when a slow reply comes in after the player's next tap.
  auto await = [](const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready()) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  };
  answerTrades(page(List{trade("STALE", "t", "IAP", 1, "")}, 7, 1));
  tap(row->pager().buttonNext());
  // The second request must reach the server, and its reply must sit queued on the main loop
  // before the next tap is made.
  ASSERT_TRUE(await([&] { return server().count("trans") >= 2; }));
  ASSERT_TRUE(await([&] { return loop.hasPendingTasks(); }));
  // The newer reply is queued before button 3 is tapped (asking "2"), while the "STALE" reply is
  // still waiting.
  answerTrades(page(List{trade("L1", "t", "CARD", 3, ""), trade("L2", "t", "CARD", 4, "")}, 7, 2));
  tap(row->pager().button3());

  // The rows still counted from the first page are drawn blank while no page is held.
  auto table = screen->tableView();
  // Every row index the table still counts must give a cell, even when no page is held.
  for (int r = 0; r < table->numberOfRows(kPageSection); ++r) {
    EXPECT_TRUE(driver_->cellAt(table, IndexPath::forRow(r, kPageSection))) << r;
  }
  // Each reply in turn, noting what the list holds after it.
  std::vector<std::string> everShown;
  // Runs the main loop one task at a time and records the ids held after each task, so a briefly
  // shown stale page would be caught.
  ASSERT_TRUE(await([&] {
    loop.runOnce();
    for (const auto& record : screen->currentPageData()) {
      everShown.push_back(record.transitionId());
    }
    return handledTrades() >= 3;
  }));
  driver_->runUntilIdle();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(std::count(everShown.begin(), everShown.end(), "STALE"), 0)
      << "the reply to the superseded request was shown";
  // Only the page asked for last is shown, with its third button highlighted.
  EXPECT_EQ(rows(screen), (std::vector<std::string>{"titles", "L1|t|CARD|3đ", "L2|t|CARD|4đ",
                                                    "pager 1 2 [3] ..."}));
}

TEST_F(HistoryScreenTest, LastWithoutAKnownPageCountAsksTheFirstPageNotANegativeOne) {
  // The reply to the "next" tap is still out: the list has no page count to go by.
  auto screen = openOnFirstPage(7);
  ASSERT_TRUE(screen);
  answerNothing();
  auto row = pager(screen);
  tap(row->pager().buttonNext());
  // "Last" is tapped before the reply to "next" has been handled.
  tap(row->pager().buttonNextToEnd());
  waitForTrades(3);
  auto pages = pagesAsked();
  ASSERT_EQ(pages.size(), 3u);
  // Both taps' requests are out at once, on connections of their own: either may reach the
  // server first.
  std::sort(pages.begin() + 1, pages.end());
  // The opening asks "0". The sorted tail holds "next"'s "1" and "last"'s "0", since no page count
  // was known.
  EXPECT_EQ(pages, (std::vector<std::string>{"0", "0", "1"}));
}

TEST_F(HistoryScreenTest, EveryOpeningStartsAgainAtTheFirstPage) {
  auto screen = openOnFirstPage(7);
  ASSERT_TRUE(screen);
  answerTrades(page(List{trade("T2", "t", "CARD", 2, "")}, 7, 1));
  tap(pager(screen)->pager().buttonNext());
  waitForTrades(2);
  // Back closes the screen; the next open must not resume at page index 1.
  tap(titleBar(screen)->backButton());
  settle();
  answerTrades(page(List{trade("T1", "t", "CARD", 1, "")}, 7, 0));
  auto again = open();
  ASSERT_TRUE(again);
  waitForTrades(3);
  // The reopened screen asks "0" again, not "1".
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "1", "0"}));
  EXPECT_EQ(rows(again)[1], "T1|t|CARD|1đ");
}

// --- Closing and the footer ----------------------------------------------------------------------

TEST_F(HistoryScreenTest, BackAndTheScenesCloseButtonPostTheCloseEventThenDismiss) {
  // Each pass opens a new screen. One closes it through the title bar's back button, and the other
  // through the view named "buttonClose" in the screen's view.
  for (const bool viaAction : {false, true}) {
    SCOPED_TRACE(viaAction ? "close button" : "back");
    auto screen = openOnFirstPage(1);
    ASSERT_TRUE(screen);
    bool presentedAtPost = false;
    // The shared int serves as the observer's token.
    auto observer = std::make_shared<int>(0);
    platform::NotificationCenter::defaultCenter().addObserver(
        observer, Event_ATCloseVC, std::function<void()>([&] {
          // Notes, at the moment of the post, whether the screen is still presented over the root
          // controller.
          presentedAtPost = root_vc_->presentedViewController() != nullptr;
        }));
    // The count is taken per pass, so the second pass checks its own single post.
    const auto closesBefore = bus().namesAmong({Event_ATCloseVC}).size();
    if (viaAction) {
      // The bar's close button is hidden here: the scene's own one is the way out.
      auto close = driver_->find<platform::ui::Button>("buttonClose", screen->view());
      ASSERT_TRUE(close) << driver_->dump();
      EXPECT_EQ(platform::ui::testing::Driver::whyUntouchable(*close), std::nullopt);
      EXPECT_TRUE(close->isEnabled());
      EXPECT_GE(contrast(close->titleColorForState(platform::ui::ControlState::Normal),
                         screen->view()->backgroundColor()),
                kReadable);
      tap(close);
    } else {
      tap(titleBar(screen)->backButton());
    }
    settle();
    observer.reset();
    EXPECT_EQ(bus().namesAmong({Event_ATCloseVC}).size(), closesBefore + 1);
    // The post must come while the screen is still presented, that is, before the dismissal.
    EXPECT_TRUE(presentedAtPost) << "the post comes first";
    EXPECT_EQ(root_vc_->presentedViewController(), nullptr);
    // After closing, the overlay is back in its shown state.
    EXPECT_EQ(overlay()->state(), ATView::kShown);
  }
}

TEST_F(HistoryScreenTest, AReplyAfterTheScreenClosedGoesNowhere) {
  answerTrades(page(List{trade("T1", "t", "CARD", 1, "")}, 1, 0));
  // Only a weak pointer outlives the block, so the test can see whether anything else keeps the
  // screen alive.
  std::weak_ptr<VCHistoryTrade> gone;
  {
    auto screen = open();
    ASSERT_TRUE(screen);
    gone = screen;
    screen->delegateBackButton();
  }
  settle();
  // The reply is handled after the screen has closed. It must not keep the screen alive, so the
  // weak pointer has expired.
  waitForTrades(1);
  EXPECT_TRUE(gone.expired());
}

TEST_F(HistoryScreenTest, TheFooterShowsOnlyWhereTheServerHidesTheTradeEntries) {
  for (const bool hiddenTrades : {false, true}) {
    SCOPED_TRACE(hiddenTrades);
    // The config flag is set before each open, and each pass ends by closing the screen.
    SDKConfig::getInstance()->setIsHiddenTradeButton(hiddenTrades);
    answerTrades(page(List{}, 0, 0));
    auto screen = open();
    ASSERT_TRUE(screen);
    for (const auto& view :
         {screen->viewFooter(), std::shared_ptr<platform::ui::View>(screen->labelHotline()),
          std::shared_ptr<platform::ui::View>(screen->labelCopyright())}) {
      ASSERT_TRUE(view);
      EXPECT_EQ(view->isHidden(), !hiddenTrades) << view->name();
    }
    screen->delegateBackButton();
    settle();
  }
}

}  // namespace
}  // namespace orvek::testing
