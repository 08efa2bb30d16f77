/*
 * Checks the main panel through PanelFixture. Each case opens the panel as the launcher does and
 * inspects the controller and its views directly: the header texts, icon and gradient, which
 * content shows for a tab type, an edit form or a message body, the strip's markers and badge, and
 * the trade pager. Further cases cover the inbox request, closing, sharing and the panel's
 * release. While a CapturingPanel::Installed guard lives, CapturingPanel replaces the registered
 * panel class and records the window's state at each capture. drawnUnder counts the views that the
 * last drawn frame touched. Looped cases close the panel at the end of each round, so the next
 * round opens a fresh one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Utility/EventNames.h"
#include "Utility/XUtility.h"
#include "View/KitClassRegistry.h"
#include "View/Screen/CellButtonTransactionCollectionViewCell.h"
#include "View/Screen/InfoCollectionViewCell.h"
#include "View/Screen/TradeHistoryCollectionViewCell.h"
#include "View/Screen/TradePager.h"
#include "View/Screen/UpdateInfoCollectionViewCell.h"
#include "platform/packs/BlurredPopover.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ComposeViewController.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/testing/BusRecorder.h"
#include "screens/panel/PanelFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::List;
using platform::ui::Color;
using platform::ui::IndexPath;
using Recorder = platform::ui::testing::BusRecorder;

// Adds nothing to the fixture; it only gives these cases their own suite name.
class PanelScreenTest : public PanelFixture {};

// --- Header --------------------------------------------------------------------------------------

TEST_F(PanelScreenTest, HeaderShowsCoinsUpperCasedNameGameAndIconOnce) {
  // One header case: the coins and name given to the user, and the texts the header is expected to
  // show for them.
  struct Case {
    std::int32_t coins;
    const char* name;
    const char* coinText;
    const char* shownName;
  };
  // Coins show as the plain integer followed by " VND", negatives included. The name shows
  // upper-cased, accented letters included, and an empty name shows empty.
  const Case cases[] = {
      {1500, "an.nguyen", "1500 VND", "AN.NGUYEN"},
      {0, "đặng thị ưng", "0 VND", "ĐẶNG THỊ ƯNG"},
      {-20, "nguyễn đức", "-20 VND", "NGUYỄN ĐỨC"},
      {2000000, "", "2000000 VND", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserData::getInstance()->setExtraCoin(c.coins);
    UserData::getInstance()->setUserName(c.name);
    // Each round sets the user before opening, because the header is filled only when the panel
    // opens.
    auto panel = open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->coinUser()->text(), c.coinText);
    EXPECT_EQ(panel->userName()->text(), c.shownName);
    EXPECT_EQ(panel->gameTitle()->text(), "Rồng Vàng");
    // The header is filled once: later changes wait for the next opening.
    UserData::getInstance()->setExtraCoin(c.coins + 1);
    panel->reloadData();
    EXPECT_EQ(panel->coinUser()->text(), c.coinText);
    close(panel);
  }
}

TEST_F(PanelScreenTest, IconShowsThePlaceholderUntilItLoadsAndKeepsItWhenItFails) {
  const std::string url = "https://cdn.example.vn/icon.png";
  // Runs once with the icon load succeeding and once with it failing, each on a fresh panel.
  for (const bool loads : {true, false}) {
    SCOPED_TRACE(loads ? "loads" : "fails");
    auto panel = open();
    ASSERT_TRUE(panel);
    auto icon = panel->imageGame();
    ASSERT_TRUE(icon->image());
    EXPECT_EQ(icon->image()->name(), "placeholder.png");
    // Exactly one load of the configured icon URL is pending, so the panel asks for the icon once.
    ASSERT_EQ(images_->pendingCount(url), 1u);
    if (loads) {
      images_->succeed(url);
    } else {
      images_->fail(url);
    }
    driver_->runUntilIdle();
    ASSERT_TRUE(icon->image());
    // A loaded icon carries its URL and no name. After a failed load the placeholder stays, with
    // no URL.
    EXPECT_EQ(icon->image()->url(), loads ? url : "");
    EXPECT_EQ(icon->image()->name(), loads ? "" : "placeholder.png");
    close(panel);
  }
}

TEST_F(PanelScreenTest, HeaderGradientRunsTopToBottomBelowEverythingElse) {
  auto panel = open();
  ASSERT_TRUE(panel);
  auto header = panel->topMenuView();
  const auto& layers = header->layer().sublayers;
  ASSERT_FALSE(layers.empty());
  // The gradient is the header layer's first sublayer, so every other sublayer draws above it.
  const auto& gradient = layers.front();
  // The gradient covers the header's bounds exactly.
  EXPECT_EQ(gradient.frame, header->bounds());
  const auto hex = XUtility::getInstance();
  const std::vector<Color> colours{hex->colorWithHexString("B5F83D"),
                                   hex->colorWithHexString("10993E")};
  EXPECT_EQ(gradient.gradientColors, colours);
  // The points are in unit coordinates: x 0.5 running from y 0 to y 1 gives a vertical blend, from
  // the first colour at the top to the second at the bottom.
  EXPECT_EQ(gradient.startPoint, (platform::ui::Point{0.5, 0}));
  EXPECT_EQ(gradient.endPoint, (platform::ui::Point{0.5, 1}));
}

// --- Content choice ------------------------------------------------------------------------------

TEST_F(PanelScreenTest, ContentFollowsTheFirstTestThatHolds) {
  // One content case: the single tab's type (none means no tab), whether an edit form and a body
  // are open, the help index, and the identifier expected.
  struct Case {
    const char* what;
    std::optional<std::string> type;  // the one tab's type; none: no tab at all
    bool editing;
    bool webView;
    int help;
    const char* identifier;
  };
  // Precedence as the cases show: an open edit form wins, then a shown body, then the tab's type.
  // HELP chooses its form by help index, 0 for the game form and any other value for the payment
  // form. Types match exactly, so a different case, a trailing blank, an unknown type, an empty
  // type or no tab at all falls back to the account summary.
  const Case cases[] = {
      {"store", "PAY", false, false, 0, "IAPCollectionViewCell"},
      {"account", "ACCOUNT", false, false, 0, "InfoCollectionViewCell"},
      {"trades", "TRANS", false, false, 0, "TradeHistoryCollectionViewCell"},
      {"game form", "HELP", false, false, 0, "GameErrorCollectionViewCell"},
      {"payment form", "HELP", false, false, 1, "MoneyErrorCollectionViewCell"},
      {"any other form index", "HELP", false, false, -3, "MoneyErrorCollectionViewCell"},
      {"messages", "MSG", false, false, 0, "NotificationCollectionViewCell"},
      {"type in another case", "msg", false, false, 0, "InfoCollectionViewCell"},
      {"type with a blank", "PAY ", false, false, 0, "InfoCollectionViewCell"},
      {"unknown type", "VIP", false, false, 0, "InfoCollectionViewCell"},
      {"empty type", "", false, false, 0, "InfoCollectionViewCell"},
      {"no tab", std::nullopt, false, false, 0, "InfoCollectionViewCell"},
      {"editing over the store", "PAY", true, false, 0, "UpdateInfoCollectionViewCell"},
      {"editing without tabs", std::nullopt, true, false, 0, "UpdateInfoCollectionViewCell"},
      {"message body over the trades", "TRANS", false, true, 0, "WebviewCollectionViewCell"},
      {"editing before a body", "MSG", true, true, 0, "UpdateInfoCollectionViewCell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A single tab of the case's type, or no tabs; tab 0 is the one the panel opens on.
    setTabs(c.type ? std::vector<Tab>{{"TAB", *c.type}} : std::vector<Tab>{});
    auto panel = open();
    ASSERT_TRUE(panel);
    // Set before reloadData, so that the HELP cases choose their form from it.
    panel->setIndexHelp(c.help);
    if (c.webView) {
      // The body is shown before the edit form opens; the "editing before a body" case shows the
      // form still wins.
      panel->returnHTMLNoti(std::string("<p>Chào</p>"));
    }
    if (c.editing) {
      panel->navigateToUpdateProfile();
    }
    // Reloads so that the content area reads the new state.
    panel->reloadData();
    auto cell = content(panel);
    ASSERT_TRUE(cell) << driver_->dump();
    EXPECT_EQ(cell->reuseIdentifier(), c.identifier);
    // contentIdentifier reports the same identifier as the cell that shows.
    EXPECT_EQ(panel->contentIdentifier(), std::string(c.identifier));
    close(panel);
  }
}

TEST_F(PanelScreenTest, ItemSizesFollowTheCurrentFrames) {
  std::vector<Tab> tabs;
  // Twelve tabs, more than the strip can show at once.
  for (int i = 0; i < 12; ++i) {
    tabs.push_back({"TAB " + std::to_string(i), "ACCOUNT"});
  }
  setTabs(tabs);
  auto panel = open();
  ASSERT_TRUE(panel);
  auto strip = panel->tagCollectionView();
  strip->layoutIfNeeded();
  ASSERT_EQ(strip->numberOfItems(0), 12);
  const auto stripSize = strip->frame().size;
  for (int i = 0; i < 12; ++i) {
    const auto frame = strip->frameForItem(IndexPath::forItem(i, 0));
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->width(), stripSize.width);
    // Each tab spans the strip's width and an eighth of its height, stacked without gaps: tab i
    // starts at i/8 of the height.
    EXPECT_DOUBLE_EQ(frame->height(), stripSize.height / 8);
    EXPECT_DOUBLE_EQ(frame->minY(), i * stripSize.height / 8) << "tab " << i;
  }
  // Eight tabs fill the strip; the rest are reached by scrolling.
  EXPECT_EQ(strip->indexPathsForVisibleItems().size(), 8u);
  // Twelve eighths make the content 1.5 times the strip's height.
  EXPECT_GT(strip->contentSize().height, stripSize.height);

  auto area = panel->contentCollectionView();
  auto item = area->frameForItem(IndexPath::forItem(0, 0));
  ASSERT_TRUE(item);
  // The content item is 2.65/4 of the 375-wide panel, 248.4375, and the panel's full 667 in
  // height.
  EXPECT_DOUBLE_EQ(item->width(), 375 * 2.65 / 4);
  EXPECT_DOUBLE_EQ(item->height(), 667);
  EXPECT_EQ(item->minY(), 0) << "no insets";

  // A larger panel lays out anew on the next pass.
  panel->view()->setFrame(platform::ui::Rect(0, 0, 500, 800));
  strip->setFrame(platform::ui::Rect(0, 70, 120, 640));
  // The new frames take effect only after both collection views are marked for layout and laid out
  // again.
  area->setNeedsLayout();
  strip->setNeedsLayout();
  area->layoutIfNeeded();
  strip->layoutIfNeeded();
  // 500*2.65/4 gives 331.25 wide and 800 high, and the strip's 640 height gives 80 per tab.
  EXPECT_DOUBLE_EQ(area->frameForItem(IndexPath::forItem(0, 0))->width(), 500 * 2.65 / 4);
  EXPECT_DOUBLE_EQ(area->frameForItem(IndexPath::forItem(0, 0))->height(), 800);
  EXPECT_DOUBLE_EQ(strip->frameForItem(IndexPath::forItem(0, 0))->height(), 80);
}

// --- Tab strip -----------------------------------------------------------------------------------

TEST_F(PanelScreenTest, MarkerFollowsTheChosenTypeAndTheBadgeOnlyItsExactTitle) {
  // Two PAY tabs, a HELP tab titled like the messages tab, and two MSG tabs whose titles differ
  // from it in case or by a trailing blank.
  setTabs({{"NẠP XU", "PAY"},
           {"TÀI KHOẢN", "ACCOUNT"},
           {"NẠP THẺ", "PAY"},
           {"THÔNG BÁO", "HELP"},
           {"Thông báo", "MSG"},
           {"THÔNG BÁO ", "MSG"}});
  auto panel = open();
  ASSERT_TRUE(panel);
  // Describes each of the six tabs as its title, plus " marked" when its chosen-marker image shows
  // and " badge" when its notify image shows; "none" for a tab with no cell.
  auto strip = [&] {
    std::vector<std::string> rows;
    for (int i = 0; i < 6; ++i) {
      auto tab = tabAt(panel, i);
      if (!tab) {
        rows.push_back("none");
        continue;
      }
      EXPECT_EQ(tab->backgroundColor(), Color::clear());
      rows.push_back(tab->labelTags()->text() + (tab->imageChoosen()->isHidden() ? "" : " marked") +
                     (tab->ImageNotify()->isHidden() ? "" : " badge"));
    }
    return rows;
  };
  // On opening, the first tab's type, PAY, is chosen, so both PAY tabs are marked. The badge shows
  // only on tab 3, whose title matches exactly whatever its type; the titles that differ in case
  // or by a trailing blank get none.
  EXPECT_EQ(strip(), (std::vector<std::string>{"NẠP XU marked", "TÀI KHOẢN", "NẠP THẺ marked",
                                               "THÔNG BÁO badge", "Thông báo", "THÔNG BÁO "}));
  pickTab(panel, 1);
  EXPECT_EQ(strip(), (std::vector<std::string>{"NẠP XU", "TÀI KHOẢN marked", "NẠP THẺ",
                                               "THÔNG BÁO badge", "Thông báo", "THÔNG BÁO "}));
  EXPECT_TRUE(content<InfoCollectionViewCell>(panel));
  // Either tab of a type marks both and shows the same content.
  pickTab(panel, 2);
  EXPECT_EQ(strip()[0], "NẠP XU marked");
  // Tab 2 has the same PAY type as tab 0, so the store shows.
  EXPECT_EQ(panel->contentIdentifier(), std::string("IAPCollectionViewCell"));
  // Picking an MSG tab marks both MSG tabs, while the badge stays on the HELP tab.
  pickTab(panel, 4);
  EXPECT_EQ(strip(), (std::vector<std::string>{"NẠP XU", "TÀI KHOẢN", "NẠP THẺ", "THÔNG BÁO badge",
                                               "Thông báo marked", "THÔNG BÁO  marked"}));
}

TEST_F(PanelScreenTest, EmptyTabListShowsTheAccountSummary) {
  setTabs({});
  auto panel = open();
  ASSERT_TRUE(panel);
  // With no tabs, menuIndex is empty and the account summary shows as the fallback.
  EXPECT_FALSE(panel->menuIndex());
  EXPECT_EQ(panel->tagCollectionView()->numberOfItems(0), 0);
  EXPECT_TRUE(content<InfoCollectionViewCell>(panel)) << driver_->dump();
}

TEST_F(PanelScreenTest, TabPickLeavesTheEditFormAndABodyButKeepsEachFormsState) {
  auto panel = open();
  ASSERT_TRUE(panel);
  pickTab(panel, 1);
  auto summary = content<InfoCollectionViewCell>(panel);
  ASSERT_TRUE(summary);
  tap(summary->buttonEdit());
  auto form = content<UpdateInfoCollectionViewCell>(panel);
  ASSERT_TRUE(form) << driver_->dump();
  // Types an address and ends editing, so that the text is committed to the form.
  ASSERT_TRUE(driver_->type(form->tfAddress(), "12 Lý Thái Tổ"));
  driver_->endEditing(form);
  // The edit form shows over any tab until a tab is picked.
  pickTab(panel, 2);
  // Picking a tab clears the editing flag and shows that tab's content.
  EXPECT_FALSE(panel->isEditting());
  EXPECT_TRUE(content<TradeHistoryCollectionViewCell>(panel));
  pickTab(panel, 1);
  ASSERT_TRUE(content<InfoCollectionViewCell>(panel));
  tap(content<InfoCollectionViewCell>(panel)->buttonEdit());
  form = content<UpdateInfoCollectionViewCell>(panel);
  ASSERT_TRUE(form);
  // The form, opened again, still shows the address typed before.
  EXPECT_EQ(form->tfAddress()->text(), "12 Lý Thái Tổ");

  // A support tab keeps the form last chosen; a body gives way to any tab.
  panel->setIndexHelp(1);
  // Help index 1 makes the support tab at index 3 show the payment form.
  pickTab(panel, 3);
  EXPECT_EQ(panel->contentIdentifier(), std::string("MoneyErrorCollectionViewCell"));
  panel->returnHTMLNoti(std::string("<b>Tin</b>"));
  EXPECT_EQ(panel->contentIdentifier(), std::string("WebviewCollectionViewCell"));
  // Leaving for another tab and coming back drops the body but keeps help index 1.
  pickTab(panel, 0);
  pickTab(panel, 3);
  EXPECT_FALSE(panel->isWebView());
  EXPECT_EQ(panel->contentIdentifier(), std::string("MoneyErrorCollectionViewCell"));
}

TEST_F(PanelScreenTest, SupportFormsStartOnOneSharedDictionaryAndTheFormHasNoPasswords) {
  UserData::getInstance()->setAddress("12 Lý Thái Tổ");
  UserData::getInstance()->setCMND("");
  auto panel = open();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->dataGame());
  // The game form and the payment form start on the same dictionary object, which is empty.
  EXPECT_EQ(panel->dataGame(), panel->dataGold());
  EXPECT_TRUE(panel->dataGame()->empty());
  // The profile dictionary holds the user's fields, with empty strings for those not set, and has
  // no password key.
  EXPECT_EQ(panel->data(), (Dictionary{{"loginName", "an.nguyen"},
                                       {"email", kMail},
                                       {"phone", kPhone},
                                       {"address", "12 Lý Thái Tổ"},
                                       {"birthday", ""},
                                       {"cmnd", ""},
                                       {"location_cmnd", ""},
                                       {"time_cmnd", ""}}));
}

TEST_F(PanelScreenTest, ContentSelectionIsUndoneAtOnce) {
  auto panel = open();
  ASSERT_TRUE(panel);
  auto area = panel->contentCollectionView();
  ASSERT_TRUE(content(panel));
  // Selecting the content item is undone at once, leaving no selection and the content unchanged.
  ASSERT_TRUE(driver_->select(area, IndexPath::forItem(0, 0)));
  EXPECT_TRUE(area->indexPathsForSelectedItems().empty());
  EXPECT_EQ(panel->contentIdentifier(), std::string("IAPCollectionViewCell"));
}

TEST_F(PanelScreenTest, TradeTabAsksForTheFirstPageAcrossThePanelsWidth) {
  // An empty first page, so that the tab's request has an answer.
  server().answer(
      "trans",
      Answer::json(Dictionary{{"status", 1}, {"trans", List{}}, {"totalPage", 1}, {"curPage", 0}}));
  auto panel = open();
  ASSERT_TRUE(panel);
  pickTab(panel, 2);
  auto trades = content<TradeHistoryCollectionViewCell>(panel);
  ASSERT_TRUE(trades) << driver_->dump();
  EXPECT_EQ(trades->backgroundColor(), Color::clear());
  // The trade tab spans 2.65/4 of the panel's width.
  EXPECT_DOUBLE_EQ(trades->width(), panel->view()->frame().width() * 2.65 / 4);
  waitForReplies("trans", 1);
  // The tab's first request asks for page 0.
  EXPECT_EQ(server().last("trans").field("page"), "0");
}

TEST_F(PanelScreenTest, TradeTabFromThePanelsSceneHasItsFullPagerWithinTheWidthItIsGiven) {
  // Registers the reply that the next trans request gets: three trades whose ids are built from
  // the page, so page 2 gives T20, T21 and T22, out of four pages, with curPage set to the page
  // asked for.
  auto answerPage = [&](int current) {
    List trades;
    for (int i = 0; i < 3; ++i) {
      trades.push_back(Dictionary{{"transid", "T" + std::to_string(current * 10 + i)},
                                  {"time", "2026-12-01"},
                                  {"type", "CARD"},
                                  {"amount", 1000},
                                  {"gameIcon", ""}});
    }
    server().answer("trans",
                    Answer::json(Dictionary{
                        {"status", 1}, {"trans", trades}, {"totalPage", 4}, {"curPage", current}}));
  };
  answerPage(0);
  auto panel = open();
  ASSERT_TRUE(panel);
  pickTab(panel, 2);
  // Laying the content out fills the tab, which asks for the first page.
  auto trades = content<TradeHistoryCollectionViewCell>(panel);
  ASSERT_TRUE(trades) << driver_->dump();
  waitForReplies("trans", 1);
  const double width = panel->view()->frame().width() * 2.65 / 4;
  auto list = trades->collectionView();
  ASSERT_TRUE(list);
  list->layoutIfNeeded();
  const int count = list->numberOfItems(0);
  // Five items: the titles row, the three trades and, last, the pager.
  ASSERT_EQ(count, 5) << "titles, three trades, the pager";
  for (int item = 0; item < count; ++item) {
    // Every item spans the content width.
    EXPECT_DOUBLE_EQ(list->frameForItem(IndexPath::forItem(item, 0))->width(), width) << item;
  }

  // The pager is the scene's own prototype: four number buttons and its centring constraint.
  auto pagerCell = driver_->cellAt<CellButtonTransactionCollectionViewCell>(
      list, IndexPath::forItem(count - 1, 0));
  ASSERT_TRUE(pagerCell) << driver_->dump();
  const TradePager& pager = pagerCell->pager();
  // The pager's centring constraint is present.
  ASSERT_TRUE(pager.contrantCenter());
  // Each number button is visible and titled with its one-based page number.
  for (int index = 0; index < TradePager::kNumberButtonCount; ++index) {
    auto button = pager.numberButton(index);
    ASSERT_TRUE(button) << index;
    EXPECT_FALSE(button->isHidden()) << index;
    EXPECT_EQ(button->titleForState(platform::ui::ControlState::Normal), std::to_string(index + 1));
  }

  // Each number is in reach at this width, and asks for its page.
  std::size_t asked = 1;
  // One trans request so far, for page 0. The loop walks the buttons from the last down to index
  // 1, answering each request beforehand; index 0 is skipped because page 0 has already been asked
  // for.
  for (int index = TradePager::kNumberButtonCount - 1; index > 0; --index) {
    SCOPED_TRACE(index);
    answerPage(index);
    // Fetches the pager again each round instead of keeping the cell from the last round.
    pagerCell = driver_->cellAt<CellButtonTransactionCollectionViewCell>(
        list, IndexPath::forItem(list->numberOfItems(0) - 1, 0));
    ASSERT_TRUE(pagerCell);
    tap(pagerCell->pager().numberButton(index));
    waitForReplies("trans", ++asked);
    // Button index i asks for page i; for example, the fourth button, titled 4, asks for page 3.
    EXPECT_EQ(server().last("trans").field("page"), std::to_string(index));
  }
}

// --- Messages ------------------------------------------------------------------------------------

TEST_F(PanelScreenTest, InboxIsAskedOnceAndItsMessagesAppendedInReplyOrder) {
  // One inbox case: the JSON reply, none standing for a 404, and the titles expected in the
  // panel's list.
  struct Case {
    const char* what;
    std::optional<platform::Value> reply;
    std::vector<std::string> titles;
  };
  auto mail = [](const char* title, const char* body, int id) {
    return platform::Value(Dictionary{{"title", title}, {"content", body}, {"id", id}});
  };
  // A status-1 reply with a list appends its mails in reply order, not id order. A status-0 reply,
  // a mails value that is not a list, or a 404 leaves the list empty.
  const Case cases[] = {
      {"three messages",
       platform::Value(Dictionary{{"status", 1},
                                  {"mails", List{mail("Quà 1", "a\nb", 3), mail("Quà 2", "", 1),
                                                 mail("Bảo trì", "", 2)}}}),
       {"Quà 1", "Quà 2", "Bảo trì"}},
      {"no mails", platform::Value(Dictionary{{"status", 0}, {"msg", "Lỗi"}}), {}},
      {"mails not a list", platform::Value(Dictionary{{"status", 1}, {"mails", "x"}}), {}},
      {"no reply", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.reply) {
      server().answer("inbox", Answer::json(*c.reply));
    } else {
      server().answer("inbox", Answer::text("", 404));
    }
    // Counts the earlier inbox requests, so that each opening can be checked to send exactly one
    // more.
    const std::size_t asked = server().count("inbox");
    auto panel = open();
    ASSERT_TRUE(panel);
    // The list exists as soon as the panel opens, before any reply has come.
    ASSERT_TRUE(panel->arrDataNotification());
    // Waits for this panel's reply, whether it is logged as replied or as no reply.
    waitForReplies("inbox", asked + 1);
    EXPECT_EQ(server().count("inbox"), asked + 1);
    std::vector<std::string> titles;
    for (const auto& message : *panel->arrDataNotification()) {
      titles.push_back(message.modelTitle());
    }
    // Only this panel's reply: each opening starts from no messages.
    EXPECT_EQ(titles, c.titles);
    close(panel);
  }
}

// --- Closing and sharing -------------------------------------------------------------------------

TEST_F(PanelScreenTest, CloseTellsTheLauncherWhichTakesThePopoverDown) {
  auto panel = open();
  ASSERT_TRUE(panel);
  Recorder recorder;
  // Drops the test's reference before closing, so that only the launcher's side holds the panel.
  panel.reset();
  tap(driver_->find("buttonClose"));
  settle();
  // The close posts Event_ATCloseVC once, with a nil payload. After that the popover is gone and
  // the root controller is on top again.
  EXPECT_EQ(recorder.count(Event_ATCloseVC), 1u);
  ASSERT_TRUE(recorder.payloadOf(Event_ATCloseVC));
  EXPECT_TRUE(recorder.payloadOf(Event_ATCloseVC)->isNil());
  EXPECT_FALSE(overlay()->popOver());
  EXPECT_EQ(driver_->topController(), root_vc_);
}

// A panel that notes what the window holds when it takes its picture.
class CapturingPanel : public MainViewController {
 public:
  // The window's state at one capture; -1 marks an alpha that was not read, for example the blur
  // when no popover is up.
  struct Moment {
    double cardAlpha = -1;
    double blurAlpha = -1;
    bool panelOnScreen = false;
  };
  // Kept static because the registry, not the test, creates the panel; Installed clears the list.
  static std::vector<Moment>& moments() {
    static std::vector<Moment> list;
    return list;
  }

  // Opens this panel in place of the real one for as long as it lives.
  struct Installed {
    Installed() {
      // The kit registers its classes once per process; this replaces its panel after that.
      KitClassRegistry::registerClasses();
      // From here on, the panel that is opened by the name MainViewController is a CapturingPanel.
      platform::ui::ClassRegistry::shared().registerController<CapturingPanel>(
          "MainViewController");
      moments().clear();
    }
    // Registers the real class again, so that later cases open the normal panel.
    ~Installed() {
      platform::ui::ClassRegistry::shared().registerController<MainViewController>(
          "MainViewController");
    }
    // Not copyable, so the swap is undone exactly once.
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
  };

 protected:
  // Records the card's alpha, the popover blur's alpha and whether the panel is still in a window,
  // then captures as the base class does.
  std::shared_ptr<platform::ui::Image> captureImage() override {
    Moment moment;
    moment.cardAlpha = mainView()->alpha();
    if (auto popover = Orvek::getInstance()->atView()->popOver()) {
      moment.blurAlpha = popover->blurView()->alpha();
    }
    moment.panelOnScreen = view()->window() != nullptr;
    moments().push_back(moment);
    return MainViewController::captureImage();
  }
};

TEST_F(PanelScreenTest, ShareFadesOutCapturesTheGameRestoresSharesAndCloses) {
  using platform::ui::ComposeViewController;
  const CapturingPanel::Installed installed;
  // Marks the share service as available, so that a share sheet can be presented.
  ComposeViewController::setAvailableForServiceType(ComposeViewController::kServiceTypeFacebook,
                                                    true);
  auto panel = open();
  ASSERT_TRUE(panel);
  auto card = panel->mainView();
  auto blur = overlay()->popOver()->blurView();
  Recorder recorder;
  tap(driver_->find("buttonShare", panel->view()));
  // Tapping share starts a one-second alpha fade on both the card and the blur.
  const auto fade = platform::ui::ViewAnimation::runningAnimation(*card, "alpha");
  ASSERT_TRUE(fade);
  EXPECT_DOUBLE_EQ(fade->duration, 1.0);
  EXPECT_TRUE(platform::ui::ViewAnimation::isAnimating(*blur, "alpha"));
  // At 0.9 s, before the fade ends, nothing has been captured; by 1.1 s exactly one capture has
  // taken place.
  driver_->advance(0.9);
  EXPECT_TRUE(CapturingPanel::moments().empty()) << "the picture waits for the fade";
  driver_->advance(0.2);
  ASSERT_EQ(CapturingPanel::moments().size(), 1u);
  const auto moment = CapturingPanel::moments()[0];
  // The capture sees the card and the blur fully faded while the panel is still in the window.
  EXPECT_TRUE(moment.panelOnScreen);
  EXPECT_EQ(moment.cardAlpha, 0);
  EXPECT_EQ(moment.blurAlpha, 0);
  // Restored, handed to the share sheet, and closed.
  EXPECT_EQ(card->alpha(), 1);
  // Both alphas are back to 1 after the capture.
  EXPECT_EQ(blur->alpha(), 1);
  auto sheet =
      std::dynamic_pointer_cast<ComposeViewController>(root_vc_->presentedViewController());
  ASSERT_TRUE(sheet) << driver_->dump();
  ASSERT_EQ(sheet->images().size(), 1u);
  EXPECT_EQ(sheet->images()[0]->name().rfind("capture", 0), 0u);
  // Sharing also closes the panel: one close event is posted and the popover is removed.
  EXPECT_EQ(recorder.count(Event_ATCloseVC), 1u);
  EXPECT_FALSE(overlay()->popOver());
}

TEST_F(PanelScreenTest, ShareStillCapturesWhenTheFadeIsCutShort) {
  const CapturingPanel::Installed installed;
  auto panel = open();
  ASSERT_TRUE(panel);
  tap(driver_->find("buttonShare", panel->view()));
  // Cancelling the fade early still leads to exactly one capture with the card's alpha at 0, and
  // the panel closes.
  platform::ui::ViewAnimation::cancelAnimations(*panel->mainView());
  driver_->runUntilIdle();
  ASSERT_EQ(CapturingPanel::moments().size(), 1u);
  EXPECT_EQ(CapturingPanel::moments()[0].cardAlpha, 0);
  EXPECT_FALSE(overlay()->popOver());
}

TEST_F(PanelScreenTest, TheSharedPictureShowsTheGameWithoutTheCardOrTheBlur) {
  using platform::ui::ComposeViewController;
  ComposeViewController::setAvailableForServiceType(ComposeViewController::kServiceTypeFacebook,
                                                    true);
  // The game's own screen, in a colour nothing of the kit uses.
  const platform::ui::Pixel game{40, 160, 90, 255};
  // The same colour as the game pixel, given as fractions of 255.
  root_vc_->view()->setBackgroundColor(Color::rgba(40 / 255.0, 160 / 255.0, 90 / 255.0));
  auto panel = open();
  ASSERT_TRUE(panel);
  settle();
  const auto card = panel->mainView();
  // The card's centre in window coordinates.
  const auto middle = card->convertPointTo(card->bounds().center(), nullptr);
  // Reads the pixel at an offset in points from the card's centre, scaled to the bitmap: at scale
  // 2, an offset of 10 points lands 20 pixels further on. A missing bitmap fails the expectation
  // and yields a default pixel.
  const auto pixelAt = [&middle](const platform::ui::Image& picture, double dx, double dy) {
    const auto& bitmap = picture.bitmap();
    EXPECT_TRUE(bitmap) << picture.describe();
    const double scale = picture.scale();
    return bitmap ? bitmap->pixelAt(static_cast<int>((middle.x + dx) * scale),
                                    static_cast<int>((middle.y + dy) * scale))
                  : platform::ui::Pixel{};
  };
  // While the panel shows, its card and the blur cover the game.
  const auto covered = XUtility::captureImage();
  // A picture taken while the panel shows differs from the game at the card's centre.
  EXPECT_NE(pixelAt(*covered, 0, 0), game);

  tap(driver_->find("buttonShare", panel->view()));
  // 1.1 s lets the one-second fade end and the share go ahead.
  driver_->advance(1.1);
  auto sheet =
      std::dynamic_pointer_cast<ComposeViewController>(root_vc_->presentedViewController());
  ASSERT_TRUE(sheet) << driver_->dump();
  ASSERT_EQ(sheet->images().size(), 1u);
  const auto& picture = *sheet->images()[0];
  // The picture has the main screen's size.
  EXPECT_EQ(picture.size(), platform::ui::Screen::main().bounds().size);
  // Across the card, the picture is the game alone.
  const double half = card->bounds().width() / 2 - 2;
  // half sits 2 points inside each side edge of the card, so the samples fall near the left edge,
  // at the centre and near the right edge.
  for (const double dx : {-half, 0.0, half}) {
    EXPECT_EQ(pixelAt(picture, dx, 0), game) << "at " << dx << " from the card's middle";
  }
}

// The views under `view` that the last picture drew (the renderer records where each was drawn).
int drawnUnder(const platform::ui::View& view) {
  // Counts recursively the descendants whose drawn area is non-empty; the view passed in is not
  // counted itself.
  int count = 0;
  for (const auto& subview : view.subviews()) {
    const auto area = subview->drawnArea();
    count += (area.width() > 0 && area.height() > 0 ? 1 : 0) + drawnUnder(*subview);
  }
  return count;
}

TEST_F(PanelScreenTest, EachFrameOfTheShareFadeIsItsWholePictureAndOnlyTheFirstDrawsTheCard) {
  using platform::render::FrameRenderer;
  platform::ui::ComposeViewController::setAvailableForServiceType(
      platform::ui::ComposeViewController::kServiceTypeFacebook, true);
  root_vc_->view()->setBackgroundColor(Color::rgba(40 / 255.0, 160 / 255.0, 90 / 255.0));
  auto panel = open();
  ASSERT_TRUE(panel);
  // A game's frames, a tenth of a second apart, at the density of a phone.
  constexpr double kScale = 2;
  // Draws the window frame after frame; work() reports how many views and blurs the last draw
  // handled.
  FrameRenderer frames(window_, kScale);
  // A first draw before the tap, so that the frames after it follow an earlier one.
  frames.draw();
  const auto card = panel->mainView();
  tap(driver_->find("buttonShare", panel->view()));
  int firstViews = 0;
  int onCard = 0;
  // Ten passes of 0.1 s each cover the one-second fade and its end.
  for (int frame = 1; frame <= 10; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    platform::RunLoop::main().advance(0.1);
    const bool fading = platform::ui::ViewAnimation::isAnimating(*card, "alpha");
    // The fade is still running through frame 9 and has ended at frame 10, once a full second has
    // passed.
    EXPECT_EQ(fading, frame < 10) << "a second's fade";
    const auto& drawn = frames.draw();
    FrameRenderer whole(window_, kScale);
    // Each frame must equal what a fresh renderer draws for the same window.
    EXPECT_TRUE(drawn.bitmap.bytes() == whole.draw().bitmap.bytes());
    if (frame == 1) {
      // The card and the blur are drawn whole once, as the fade begins.
      firstViews = frames.work().views;
      // drawnUnder counts the card's descendants that frame 1 drew.
      onCard = drawnUnder(*card);
      EXPECT_GT(onCard, 10);
      EXPECT_EQ(frames.work().blurs, 1);
    } else if (fading) {
      // During the fade, later frames handle the same views minus those on the card and no blur;
      // for example, 40 views with 15 on the card leaves 25.
      EXPECT_EQ(frames.work().views, firstViews - onCard) << "a view on the card was drawn";
      EXPECT_EQ(frames.work().blurs, 0) << "the blur read the game again";
    }
  }
  // Once the share sheet has risen: the still picture.
  settle();
  // After settling, the frame equals a direct still render of the window.
  EXPECT_TRUE(frames.draw().bitmap.bytes() ==
              platform::render::Renderer::render(*window_, kScale).bytes());
}

// --- Lifetime ------------------------------------------------------------------------------------

TEST_F(PanelScreenTest, AClosedPanelAndItsCellsAreReleasedEvenWithRequestsInFlight) {
  UserData::getInstance()->setPassword("old-pass");
  auto panel = open();
  ASSERT_TRUE(panel);
  // Weak references to every object that must die with the panel.
  std::vector<std::weak_ptr<void>> held;
  held.push_back(panel);
  held.push_back(tabAt(panel, 0));
  pickTab(panel, 1);
  auto summary = content<InfoCollectionViewCell>(panel);
  ASSERT_TRUE(summary);
  held.push_back(summary);
  // A code request whose reply comes after the close.
  tap(summary->buttonActivatePhone());
  tap(summary->buttonEdit());
  auto form = content<UpdateInfoCollectionViewCell>(panel);
  ASSERT_TRUE(form);
  held.push_back(form);
  // The current-password popup is up and its update in flight when the launcher closes the
  // panel (the popup's blur covers the panel's own close button).
  tap(form->buttonUpdate());
  // The update shows its popup as the panel's one child controller.
  ASSERT_EQ(panel->childViewControllers().size(), 1u);
  held.push_back(panel->childViewControllers()[0]);
  // Confirming in the popup sends the update request, which is still in flight when the panel
  // closes.
  tap(driver_->find("buttonConfirm"));
  summary.reset();
  form.reset();
  panel.reset();
  // Posts the close event as the launcher does, instead of tapping the panel's own close button.
  platform::NotificationCenter::defaultCenter().post(Event_ATCloseVC);
  // Gone at once: neither the requests waiting for their replies nor a cell hold the panel.
  for (std::size_t i = 0; i < held.size(); ++i) {
    EXPECT_TRUE(held[i].expired()) << "object " << i << " is still alive";
  }
  // The late replies find nobody.
  waitForReplies("active_phone", 1);
  // Waits for both late replies; no toast may follow them, since their handlers find no panel
  // left.
  waitForReplies("update_info", 1);
  EXPECT_TRUE(driver_->recentToasts().empty());
}

}  // namespace
}  // namespace orvek::testing
