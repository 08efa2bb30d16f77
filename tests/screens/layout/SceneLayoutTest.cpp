/*
 * Checks that the kit's screens fit a phone and a pad, each held in both orientations. The
 * StoreFixture-based fixture fills the account and catalogue and scripts the "inbox" and "trans"
 * replies so that lists have rows. placeOn puts the window on a size, and the "ways in" helpers
 * open each screen the way a player reaches it. kScenes pairs each scene with its opener and the
 * controller class expected on top. everyCase crosses kScenes with kSizes for the parameterised
 * EveryScene test, which checks that controller, runs LayoutAudit over the window and can save a
 * picture. The TEST_F cases check particular geometry: sign-out centring, message header
 * alignment, header gradient width, and tab title and badge placement.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Data/UserData.h"
#include "Utility/XUtility.h"
#include "View/Screen/CellAssistanceHorizotal.h"
#include "View/Screen/CellFourthInfo.h"
#include "View/Screen/GameErrorCollectionViewCell.h"
#include "View/Screen/MainViewController.h"
#include "View/Screen/NotificationCollectionViewCell.h"
#include "View/Screen/TagsCollectionViewCell.h"
#include "View/Screen/VCAssistance.h"
#include "View/Screen/VCLogin.h"
#include "View/Screen/VCUpdateInfo.h"
#include "platform/foundation/Device.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "screens/layout/LayoutAudit.h"
#include "screens/store/StoreFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::List;
using platform::ui::InterfaceOrientation;
using platform::ui::NavigationController;

// A device the kit's screens must fit: a phone and a pad (their portrait sizes), each held both
// ways. The game says which way it plays (the portrait flag) and holds the device that way.
struct Size {
  // Used in SCOPED_TRACE labels, failure messages, picture file names and the generated test
  // names.
  std::string_view name;
  // Both entries of an idiom share width and height; only orientation tells them apart.
  double width;
  double height;
  platform::UserInterfaceIdiom idiom;
  // Drives both the rotation and the game's portrait flag in placeOn.
  InterfaceOrientation orientation;
};
// Four entries; everyCase keeps pointers into this array, which lives for the whole program.
const Size kSizes[] = {
    {"phone portrait", 375, 667, platform::UserInterfaceIdiom::Phone,
     InterfaceOrientation::Portrait},
    {"phone landscape", 375, 667, platform::UserInterfaceIdiom::Phone,
     InterfaceOrientation::LandscapeRight},
    {"pad portrait", 768, 1024, platform::UserInterfaceIdiom::Pad, InterfaceOrientation::Portrait},
    {"pad landscape", 768, 1024, platform::UserInterfaceIdiom::Pad,
     InterfaceOrientation::LandscapeRight},
};

// Declared ahead so that Scene's open callback can take the fixture before the fixture is defined.
class SceneLayoutTest;
// A screen as a player reaches it, with data enough that its lists show rows, and the class of
// the controller that then shows.
struct Scene {
  std::string_view name;
  // Compared with the top controller's className() after opening, so it must match that string
  // exactly.
  std::string_view controller;
  // Runs after placeOn, so the scene opens already on its size and orientation.
  std::function<void(SceneLayoutTest&)> open;
};

// open, pickTab, content, tabAt, close, settle, tap and server come from StoreFixture; this class
// adds account data, scripted replies and one opener for each way into a screen.
class SceneLayoutTest : public StoreFixture {
 public:
  // Indexes into the panel's tabs as kScenes uses them: 0 store, 1 account, 2 trades, 3 support, 4
  // messages.
  static constexpr int kTradesTab = 2;
  static constexpr int kSupportTab = 3;
  static constexpr int kMessagesTab = 4;

  // The base comes first so the server and singletons exist; the account and the answers are in
  // place before any screen opens and asks for them.
  void SetUp() override {
    StoreFixture::SetUp();
    fillAccount();
    answerLists();
  }

  // The portrait flag is set before the rotation because a turn is what makes screens read the
  // flag again; settle then lets the new layout finish.
  void placeOn(const Size& size) {
    platform::ui::Screen::main().setBounds({0, 0, size.width, size.height});
    driver_->setIdiom(size.idiom);
    Orvek::getInstance()->setIsPotrait(size.orientation == InterfaceOrientation::Portrait);
    driver_->rotate(size.orientation);
    settle();
  }

  // --- the ways in ---
  void openLoginScreen() { openLogin(); }

  // Takes any VCLogin button handler and calls it with a null sender, then settles on whatever it
  // pushed.
  void openFromLogin(void (VCLogin::*press)(const std::shared_ptr<platform::ui::View>&)) {
    const auto login = openLogin();
    ASSERT_TRUE(login);
    // Pressed from code: in landscape the login screen's lower buttons lie below the screen's
    // edge until the player scrolls.
    ((*login).*press)(nullptr);
    settle();
  }

  // Returns null when the panel does not open, and callers assert on that. The first "inbox" reply
  // is awaited so the messages tab has rows before the tab is picked.
  std::shared_ptr<MainViewController> openPanelTab(int tab) {
    const auto panel = open();
    if (!panel) {
      return nullptr;
    }
    waitForReplies("inbox", 1);
    pickTab(panel, tab);
    settle();
    // The trade tab asks for its first page once its item is on screen.
    if (content(panel) && tab == kTradesTab) {
      waitForTrades();
    }
    // Drains the remaining queued work so the audit sees the final layout rather than one still in
    // flight.
    driver_->runUntilIdle();
    return panel;
  }

  // The client logs each handled reply to "trans" (or its absence) once.
  void waitForTrades() {
    // Waits on the main run loop, with 10 as runUntil's limit, until the client log shows a
    // handled "trans" reply.
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return log_->count("APIHandler: \"trans\" ") >= 1; }, 10))
        << "no \"trans\" reply handled";
    driver_->runUntilIdle();
  }

  // The support tab's second form, as the player picks it with the form's segment.
  void openPanelPurchaseForm() {
    const auto panel = openPanelTab(kSupportTab);
    ASSERT_TRUE(panel);
    // Null when the support tab's content is not that cell; the dump in the failure shows what is
    // there instead.
    const auto form = content<GameErrorCollectionViewCell>(panel);
    ASSERT_TRUE(form) << driver_->dump();
    // Index 1 is the second segment, the purchase form. The returned result prints its reason when
    // the selection fails.
    const auto chosen = driver_->selectSegment(form->segment(), 1);
    ASSERT_TRUE(chosen) << chosen;
    settle();
  }

  // The support screen's purchase form, behind its button.
  void openSupportPurchaseForm() {
    openThroughFacade(&Orvek::showAssisstantScreen);
    const auto screen = std::dynamic_pointer_cast<VCAssistance>(driver_->topController());
    ASSERT_TRUE(screen) << driver_->dump();
    // The support screen's first row, in section 0, holds the cell that carries the purchase
    // form's button.
    const auto form = driver_->cellAt<CellAssistanceHorizotal>(
        screen->tableView(), platform::ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(form) << driver_->dump();
    tap(form->btnErrorGold());
    settle();
  }

  // Calls a facade member on the Orvek singleton, then settles and idles so the screen it shows
  // has finished appearing.
  void openThroughFacade(void (Orvek::*opener)()) {
    (*Orvek::getInstance().*opener)();
    settle();
    driver_->runUntilIdle();
  }

  void openHistory() {
    // Waits for the trades reply so the history list has rows before the audit.
    openThroughFacade(&Orvek::showHistoryTrade);
    waitForTrades();
  }

  // A scene the kit pushes or presents in a navigation controller, its bar hidden.
  void openPresented(const std::string& identifier) {
    // Builds the controller from its storyboard identifier; in kScenes that identifier is also the
    // expected class name.
    const auto screen = XUtility::getInstance()->getViewController(identifier);
    ASSERT_TRUE(screen) << identifier;
    auto navigation = NavigationController::withRoot(screen);
    navigation->setNavigationBarHidden(true, false);
    // Presented from the root controller without animation, so settle and an idle run are enough
    // to finish it.
    root_vc_->presentViewController(navigation, false);
    settle();
    driver_->runUntilIdle();
  }

  // Returns an empty string when nothing is found; otherwise each violation sits on its own
  // indented line after the scene's name.
  std::string audit() {
    // A pass may lay out lists whose new cells ask for a pass of their own, as the phone's run
    // loop would give them on its next turns.
    for (int pass = 0; pass < 3; ++pass) {
      window_->layoutIfNeeded();
    }
    std::ostringstream report;
    // Audits the whole window, so anything presented over the scene is checked with it.
    for (const auto& violation : LayoutAudit::audit(*window_)) {
      report << "\n  " << violation.view << " " << violation.problem;
    }
    return report.str();
  }

  // With ORVEK_LAYOUT_PICTURES set to a folder, each walked screen is drawn there, to look at.
  void picture(const std::string& name) {
    const char* folder = std::getenv("ORVEK_LAYOUT_PICTURES");
    if (!folder) {
      return;
    }
    std::string file;
    // Every character that is not a letter or digit becomes '-', e.g. "login at phone portrait"
    // gives "login-at-phone-portrait.png".
    for (const char c : name) {
      file += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    }
    platform::render::Renderer::renderToPng(*window_,
                                            std::filesystem::path(folder) / (file + ".png"));
  }

 private:
  // Fills the account fields so the account and profile forms show text, and gives the store a
  // three-entry catalogue so its lists have rows.
  void fillAccount() {
    const auto user = UserData::getInstance();
    user->setPassword("on-file");
    user->setAddress("12 Hàng Bài, Hoàn Kiếm");
    user->setBirthday("05/03/2001");
    user->setCMNDDate("01/02/2015");
    user->setCMNDLocation("Hà Nội");
    setCatalogue({{"com.game.gold1", "https://cdn.example.vn/gold1.png", "22000", "100 vàng"},
                  {"com.game.gold2", "https://cdn.example.vn/gold2.png", "109000", "500 vàng"},
                  {"card.viettel", "https://cdn.example.vn/card.png", "50000", "250 vàng", 1}});
  }

  void answerLists() {
    List mails;
    // Three mails with titles of different lengths; MessageTitlesSitOnTheirRowsOfTheTitleList
    // expects exactly these three items.
    for (const char* title : {"Quà tặng tân thủ", "Bảo trì máy chủ lúc 10 giờ", "Sự kiện"}) {
      mails.push_back(Dictionary{{"title", title}, {"content", "Chào bạn<br>Nhận quà"}, {"id", 1}});
    }
    server().answer("inbox", Answer::json(Dictionary{{"status", 1}, {"mails", mails}}));
    List trades;
    // Four trades: even i is "IAP" and odd i is "CARD", and the transid ends in 0 to 3.
    for (int i = 0; i < 4; ++i) {
      trades.push_back(Dictionary{{"transid", "GD2026120100" + std::to_string(i)},
                                  {"time", "2026-12-01 10:20:30"},
                                  {"type", i % 2 ? "CARD" : "IAP"},
                                  {"amount", 109000},
                                  {"gameIcon", "https://cdn.example.vn/icon.png"}});
    }
    // Reports page 0 of a total of 3 alongside the four trades.
    server().answer("trans",
                    Answer::json(Dictionary{
                        {"status", 1}, {"trans", trades}, {"totalPage", 3}, {"curPage", 0}}));
  }
};

// 22 scenes; the web sign-in, alert and popup scenes open through openPresented by their
// storyboard identifier.
const Scene kScenes[] = {
    {"login", "VCLogin", [](SceneLayoutTest& t) { t.openLoginScreen(); }},
    {"register", "VCRegisterNew",
     [](SceneLayoutTest& t) { t.openFromLogin(&VCLogin::onBtnRegister); }},
    {"forgot password", "VCForgotPassword",
     [](SceneLayoutTest& t) { t.openFromLogin(&VCLogin::onBtnForgotPassword); }},
    {"panel store tab", "MainViewController", [](SceneLayoutTest& t) { t.openPanelTab(0); }},
    {"panel account tab", "MainViewController", [](SceneLayoutTest& t) { t.openPanelTab(1); }},
    {"panel trades tab", "MainViewController", [](SceneLayoutTest& t) { t.openPanelTab(2); }},
    {"panel support tab", "MainViewController", [](SceneLayoutTest& t) { t.openPanelTab(3); }},
    {"panel purchase form", "MainViewController",
     [](SceneLayoutTest& t) { t.openPanelPurchaseForm(); }},
    {"panel messages tab", "MainViewController", [](SceneLayoutTest& t) { t.openPanelTab(4); }},
    {"trade history", "VCHistoryTrade", [](SceneLayoutTest& t) { t.openHistory(); }},
    {"support", "VCAssistance",
     [](SceneLayoutTest& t) { t.openThroughFacade(&Orvek::showAssisstantScreen); }},
    {"support purchase form", "VCAssistance",
     [](SceneLayoutTest& t) { t.openSupportPurchaseForm(); }},
    {"account information", "VCUpdateInfo",
     [](SceneLayoutTest& t) { t.openThroughFacade(&Orvek::showUserInfoScreen); }},
    {"package screen", "VCPaymentInApp",
     [](SceneLayoutTest& t) { t.openPresented("VCPaymentInApp"); }},
    {"profile edit", "VCUpdateProfile",
     [](SceneLayoutTest& t) { t.openPresented("VCUpdateProfile"); }},
    {"older account menu", "VCUserInfo", [](SceneLayoutTest& t) { t.openPresented("VCUserInfo"); }},
    {"older account form", "VCUpdateUserInfo",
     [](SceneLayoutTest& t) { t.openPresented("VCUpdateUserInfo"); }},
    {"terms", "RuleViewController",
     [](SceneLayoutTest& t) { t.openPresented("RuleViewController"); }},
    {"web sign-in", "FacebookLoginViewController",
     [](SceneLayoutTest& t) { t.openPresented("FacebookLoginViewController"); }},
    {"alert", "AlertVC", [](SceneLayoutTest& t) { t.openPresented("AlertVC"); }},
    {"password confirmation", "VCConfirmPass",
     [](SceneLayoutTest& t) { t.openPresented("VCConfirmPass"); }},
    {"password popup", "PopUpPasswordViewController",
     [](SceneLayoutTest& t) { t.openPresented("PopUpPasswordViewController"); }},
};

// The account screen's sign-out button: alone in the middle of its row; beside the edit button,
// the pair centred on the row, whatever the row's width.
TEST_F(SceneLayoutTest, SignOutSitsInTheMiddleAloneAndRightOfItBesideEdit) {
  // The phone contact's state picks the row layout: Missing gives the lone button (offset 0), and
  // Unverified gives the pair beside the edit button.
  struct Row {
    Contact phone;
    double offset;
  };
  const Row rows[] = {{Contact::Missing, 0},
                      {Contact::Unverified, CellFourthInfo::kSignOutOffsetBesideEdit}};
  for (const Size& size : kSizes) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(size.name) + (row.offset == 0 ? ", alone" : ", beside edit"));
      placeOn(size);
      // Only the first contact changes between rows; the second stays Unverified in both.
      setContacts(row.phone, Contact::Unverified);
      openThroughFacade(&Orvek::showUserInfoScreen);
      const auto screen = std::dynamic_pointer_cast<VCUpdateInfo>(driver_->topController());
      ASSERT_TRUE(screen) << driver_->dump();
      std::shared_ptr<CellFourthInfo> actions;
      const auto table = screen->tableView();
      // Scans section 0 until a row holds a CellFourthInfo; the loop stops at the first one found.
      for (int r = 0; r < table->numberOfRows(0) && !actions; ++r) {
        actions = driver_->cellAt<CellFourthInfo>(table, platform::ui::IndexPath::forRow(r, 0));
      }
      ASSERT_TRUE(actions) << driver_->dump();
      actions->layoutIfNeeded();
      const auto signOut = actions->buttonSignOut();
      // For a superview 375 wide the middle is 187.5, so sign-out is expected at 187.5 + offset
      // and edit at 187.5 − offset, each within 0.5.
      const double middle = signOut->superview()->bounds().width() / 2;
      EXPECT_NEAR(signOut->center().x, middle + row.offset, 0.5);
      if (row.offset > 0) {
        EXPECT_NEAR(actions->buttonEdit()->center().x, middle - row.offset, 0.5);
      }
      // Dismisses the screen so the next size and row open it afresh.
      root_vc_->dismissViewController(false);
      settle();
    }
  }
}

// The messages tab draws each title (an accordion header) on its row of the title list, over
// that row's separator line, at every size.
TEST_F(SceneLayoutTest, MessageTitlesSitOnTheirRowsOfTheTitleList) {
  // Counts the panel openings: each opening asks for the inbox again, so the wait needs 1, 2, 3,
  // then 4 replies.
  std::size_t opened = 0;
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    placeOn(size);
    const auto panel = open();
    ASSERT_TRUE(panel);
    // Each panel asks for the inbox anew.
    waitForReplies("inbox", ++opened);
    pickTab(panel, kMessagesTab);
    settle();
    const auto messages = content<NotificationCollectionViewCell>(panel);
    ASSERT_TRUE(messages) << driver_->dump();
    const auto titles = messages->collectionView();
    const auto accordion = messages->tblView();
    // Lays out the accordion first so its header frames are current before they are compared.
    accordion->layoutIfNeeded();
    ASSERT_EQ(titles->numberOfItems(0), 3);
    for (int message = 0; message < 3; ++message) {
      const auto row = titles->frameForItem(platform::ui::IndexPath::forItem(message, 0));
      const auto header = accordion->headerView(message);
      ASSERT_TRUE(row && header) << "message " << message << "\n" << driver_->dump();
      // A null target view gives window coordinates, so the row and the header are compared in the
      // same space.
      const auto rowInWindow = titles->convertRectTo(*row, nullptr);
      const auto headerInWindow = accordion->convertRectTo(header->frame(), nullptr);
      EXPECT_NEAR(headerInWindow.minY(), rowInWindow.minY(), 0.5) << "message " << message;
    }
    close(panel);
  }
}

// The panel's header is drawn with a gradient as wide as the header, which grows with the panel.
TEST_F(SceneLayoutTest, HeaderGradientSpansTheHeaderAtEverySize) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    placeOn(size);
    const auto panel = open();
    ASSERT_TRUE(panel);
    const auto header = panel->topMenuView();
    // The first sublayer is taken to be the gradient; a header without sublayers fails here, not
    // on front().
    ASSERT_TRUE(header && !header->layer().sublayers.empty()) << driver_->dump();
    EXPECT_EQ(header->layer().sublayers.front().frame.size, header->bounds().size);
    close(panel);
  }
}

// A tab's title shows in one line, and the messages badge sits beside it in the middle of the
// tab, not floating above a wrapped title.
TEST_F(SceneLayoutTest, TabTitlesTakeOneLineWithTheBadgeBesideTheTitle) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.name);
    placeOn(size);
    const auto panel = open();
    ASSERT_TRUE(panel);
    // Walks all five tabs, indexes 0 to 4.
    for (int index = 0; index < 5; ++index) {
      const auto tab = tabAt(panel, index);
      ASSERT_TRUE(tab) << driver_->dump();
      tab->layoutIfNeeded();
      const auto title = tab->labelTags();
      // Measures in the label's width with a height of 1e4, so wrapping alone decides the height.
      // A 14-point font must then measure under 21 to count as one line.
      const auto text = platform::render::TextPainter::measure(
          {title->text(), nullptr, title->font(), title->textColor(), title->textAlignment(), 0,
           platform::ui::Rect(0, 0, title->bounds().width(), 1e4)});
      const double oneLine = title->font().pointSize() * 1.5;
      EXPECT_LT(text.size.height, oneLine) << title->text() << " wraps";
      const auto badge = tab->ImageNotify();
      // A hidden badge has no placement to check.
      if (badge->isHidden()) {
        continue;
      }
      const double titleMiddle = title->frame().midY();
      // The badge's vertical middle must lie within half the measured text height of the title's
      // middle.
      EXPECT_NEAR(badge->frame().midY(), titleMiddle, text.size.height / 2)
          << "the badge floats away from " << title->text();
      // The badge must start at or after the title's left edge plus the measured text width, so it
      // clears the drawn text.
      EXPECT_GE(badge->frame().minX(), title->frame().minX() + text.size.width)
          << "the badge covers " << title->text();
    }
    close(panel);
  }
}

// Points into kScenes and kSizes, which outlive every test.
struct Case {
  const Scene* scene;
  const Size* size;
};

// Lets gtest print a parameter by scene and size instead of raw pointer bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.scene->name << " at " << c.size->name;
}

// Scene-major order: 22 scenes × 4 sizes gives 88 cases.
std::vector<Case> everyCase() {
  std::vector<Case> cases;
  for (const Scene& scene : kScenes) {
    for (const Size& size : kSizes) {
      cases.push_back({&scene, &size});
    }
  }
  return cases;
}

class EveryScene : public SceneLayoutTest, public ::testing::WithParamInterface<Case> {};

TEST_P(EveryScene, ShowsEveryTextWholeAndNoControlsOverEachOther) {
  const auto [scene, size] = GetParam();
  // The size is applied first so the scene opens already on it.
  placeOn(*size);
  scene->open(*this);
  const std::string where = std::string(scene->name) + " at " + std::string(size->name);
  const auto shown = driver_->topController();
  // A null controller fails before className() is called.
  ASSERT_TRUE(shown && shown->className() == scene->controller)
      << where << ": the " << scene->controller << " screen did not open\n"
      << driver_->dump();
  const std::string found = audit();
  // The picture is taken whether or not the audit found anything, so failing layouts can be looked
  // at.
  picture(where);
  EXPECT_TRUE(found.empty()) << where << ":" << found;
}

// Each test name joins the scene and size names in capitalised words with separators dropped, e.g.
// "panel store tab" and "phone portrait" give "PanelStoreTabPhonePortrait". Scene names are
// unique, so the names are too.
INSTANTIATE_TEST_SUITE_P(Layouts, EveryScene, ::testing::ValuesIn(everyCase()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           // Starts true and turns true again after each separator, so the next
                           // letter or digit is upper-cased.
                           bool upper = true;
                           for (const char c : std::string(info.param.scene->name) + " " +
                                                   std::string(info.param.size->name)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) {
                               name += upper ? static_cast<char>(std::toupper(c)) : c;
                               upper = false;
                             } else {
                               upper = true;
                             }
                           }
                           return name;
                         });

}  // namespace
}  // namespace orvek::testing
