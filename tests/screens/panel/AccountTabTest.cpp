/*
 * Tests the panel's account tab. Its summary cell (InfoCollectionViewCell) shows the player's name
 * and a phone and a mail contact, each in one of three Contact states. Its controls post bus
 * requests, and phone activation goes through a code field. PanelFixture supplies open and close,
 * setContacts, content<> and the recorded server. Whether the code field opens depends on the
 * static InfoCollectionViewCell::activatePhoneClicked flag. An activate-button tap sets it, and
 * the first summary load after the reply clears it. That flag outlives a panel, so the order of
 * taps, replies and reloads matters in these tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Data/UserData.h"
#include "Utility/EventNames.h"
#include "Utility/XUtility.h"
#include "View/Screen/InfoCollectionViewCell.h"
#include "View/Screen/UpdateInfoCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/BusRecorder.h"
#include "screens/panel/PanelFixture.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::ui::Color;
using Recorder = platform::ui::testing::BusRecorder;

// Used only for trace messages; "?" is reached only for a value outside the three listed.
const char* nameOf(Contact contact) {
  switch (contact) {
    case Contact::Missing:
      return "missing";
    case Contact::Unverified:
      return "unverified";
    case Contact::Verified:
      return "verified";
  }
  return "?";
}

// Yields an empty name when there is no view or no image, so that a comparison fails with readable
// output instead of dereferencing null.
std::string iconOf(const std::shared_ptr<platform::ui::ImageView>& view) {
  return view && view->image() ? view->image()->name() : "";
}

// The panel opened on its account tab.
class AccountTabTest : public PanelFixture {
 protected:
  // The expected label colours, built from hex strings with the XUtility parser.
  const Color kGreen = XUtility::getInstance()->colorWithHexString("07762C");
  const Color kGrey = XUtility::getInstance()->colorWithHexString("999999");

  void SetUp() override {
    PanelFixture::SetUp();
    // Two tabs, with the account tab first.
    setTabs({{"TÀI KHOẢN", "ACCOUNT"}, {"NẠP XU", "PAY"}});
  }

  // EXPECT logs the dump when no summary cell is shown; callers ASSERT on the returned pointer.
  std::shared_ptr<InfoCollectionViewCell> summaryOf(
      const std::shared_ptr<MainViewController>& panel) {
    auto cell = content<InfoCollectionViewCell>(panel);
    EXPECT_TRUE(cell) << driver_->dump();
    return cell;
  }

  void answerPhone(const Dictionary& reply) {
    server().answer("active_phone", Answer::json(reply));
  }

  // Whether the code field and its OK button show; they always go together.
  static bool codeShown(const std::shared_ptr<InfoCollectionViewCell>& cell) {
    // Checks on every call that the code field and its OK button agree, so each use also tests
    // that pairing.
    EXPECT_EQ(cell->tfPhoneConfirm()->isHidden(), cell->buttonOK()->isHidden());
    return !cell->tfPhoneConfirm()->isHidden();
  }
};

// --- What is shown -------------------------------------------------------------------------------

TEST_F(AccountTabTest, EachContactShowsItsStateWithItsOwnControls) {
  // All nine combinations of phone and mail state, each in a freshly opened panel.
  for (const Contact phone : {Contact::Missing, Contact::Unverified, Contact::Verified}) {
    for (const Contact mail : {Contact::Missing, Contact::Unverified, Contact::Verified}) {
      SCOPED_TRACE(::testing::Message() << "phone " << nameOf(phone) << ", mail " << nameOf(mail));
      setContacts(phone, mail);
      auto panel = open();
      ASSERT_TRUE(panel);
      auto cell = summaryOf(panel);
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->labelName()->text(), "an.nguyen");
      EXPECT_EQ(cell->labelName()->textColor(), kGreen);
      EXPECT_FALSE(codeShown(cell));
      struct Shown {
        Contact state;
        std::shared_ptr<platform::ui::Label> label;
        std::shared_ptr<platform::ui::ImageView> icon;
        std::shared_ptr<platform::ui::Button> row;
        std::shared_ptr<platform::ui::Button> activate;
        const char* value;
        const char* kind;
      };
      const Shown shown[] = {
          {phone, cell->labelPhone(), cell->imagePhone(), cell->buttonPhoneUpdate(),
           cell->buttonActivatePhone(), kPhone, "phone"},
          {mail, cell->labelMail(), cell->imageMail(), cell->buttonMailUpdate(),
           cell->buttonActivateMail(), kMail, "mail"},
      };
      for (const Shown& s : shown) {
        SCOPED_TRACE(s.kind);
        EXPECT_FALSE(s.label->isHidden());
        // Missing shows a red prompt with a shown, tappable row and a hidden activate button.
        // Unverified shows the value in grey with a hidden, inert row and a shown activate button.
        // Verified shows the value in green with an inert, flat row and a hidden activate button;
        // its row's hidden flag is covered by the next test.
        switch (s.state) {
          case Contact::Missing:
            EXPECT_EQ(s.label->text(), "Cập nhật ngay");
            EXPECT_EQ(s.label->textColor(), Color::redColor());
            EXPECT_FALSE(s.row->isHidden());
            EXPECT_TRUE(s.row->isUserInteractionEnabled());
            EXPECT_TRUE(s.activate->isHidden());
            break;
          case Contact::Unverified:
            EXPECT_EQ(s.label->text(), s.value);
            EXPECT_EQ(s.label->textColor(), kGrey);
            EXPECT_TRUE(s.row->isHidden());
            EXPECT_FALSE(s.row->isUserInteractionEnabled());
            EXPECT_FALSE(s.activate->isHidden());
            break;
          case Contact::Verified:
            EXPECT_EQ(s.label->text(), s.value);
            EXPECT_EQ(s.label->textColor(), kGreen);
            EXPECT_FALSE(s.row->isUserInteractionEnabled());
            EXPECT_EQ(s.row->layer().cornerRadius, 0);
            EXPECT_EQ(s.row->layer().borderWidth, 0);
            EXPECT_TRUE(s.activate->isHidden());
            break;
        }
        // The icon name is built from kind and state colour, so an unverified phone expects
        // "icon_phone_brown".
        const char* colour = s.state == Contact::Missing      ? "red"
                             : s.state == Contact::Unverified ? "brown"
                                                              : "white";
        EXPECT_EQ(iconOf(s.icon), std::string("icon_") + s.kind + "_" + colour);
      }
      close(panel);
    }
  }
}

TEST_F(AccountTabTest, AReusedCellKeepsTheRowButtonAsTheEarlierStateLeftIt) {
  struct Case {
    Contact before;
    bool rowHiddenAfter;
  };
  // A verified contact never shows or hides its row button itself.
  const Case cases[] = {{Contact::Missing, false}, {Contact::Unverified, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.before));
    setContacts(c.before, c.before);
    auto panel = open();
    ASSERT_TRUE(panel);
    auto first = summaryOf(panel);
    ASSERT_TRUE(first);
    setContacts(Contact::Verified, Contact::Verified);
    // The reload reuses the same cell, and the Verified state leaves the row's hidden flag where
    // the earlier state put it: shown after Missing, hidden after Unverified.
    panel->reloadData();
    auto again = summaryOf(panel);
    ASSERT_EQ(again, first) << "the content item reuses its cell";
    for (const auto& row : {again->buttonPhoneUpdate(), again->buttonMailUpdate()}) {
      EXPECT_EQ(row->isHidden(), c.rowHiddenAfter);
      EXPECT_FALSE(row->isUserInteractionEnabled());
      EXPECT_EQ(row->layer().cornerRadius, 0);
    }
    close(panel);
  }
}

TEST_F(AccountTabTest, ControlsAreStyledForTheDevice) {
  struct Case {
    platform::UserInterfaceIdiom idiom;
    double radius;
    double border;
  };
  // A phone expects radius 5 and border 0.25, and a pad expects radius 15 and border 0.5.
  const Case cases[] = {{platform::UserInterfaceIdiom::Phone, 5, 0.25},
                        {platform::UserInterfaceIdiom::Pad, 15, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    driver_->setIdiom(c.idiom);
    auto panel = open();
    ASSERT_TRUE(panel);
    auto cell = summaryOf(panel);
    ASSERT_TRUE(cell);
    for (const std::shared_ptr<platform::ui::View>& view :
         {std::shared_ptr<platform::ui::View>(cell->tfPhoneConfirm()),
          std::shared_ptr<platform::ui::View>(cell->buttonActivatePhone()),
          std::shared_ptr<platform::ui::View>(cell->buttonActivateMail())}) {
      SCOPED_TRACE(view->name());
      EXPECT_EQ(view->layer().cornerRadius, c.radius);
      EXPECT_EQ(view->layer().borderWidth, c.border);
      EXPECT_EQ(view->layer().borderColor, Color::gray());
      // Only the two activate buttons clip to their bounds; the code field does not.
      EXPECT_EQ(view->clipsToBounds(), view != cell->tfPhoneConfirm());
    }
    EXPECT_EQ(cell->buttonSignout()->layer().cornerRadius, c.radius);
    // The sign-out border stays 0.25 on both devices, while its radius follows the device.
    EXPECT_EQ(cell->buttonSignout()->layer().borderWidth, 0.25);
    EXPECT_EQ(cell->buttonEdit()->layer().cornerRadius, c.radius);
    EXPECT_EQ(cell->buttonEdit()->layer().borderWidth, 1) << "the layout's own width";
    close(panel);
  }
}

// --- Reports to the panel ------------------------------------------------------------------------

TEST_F(AccountTabTest, SignOutAndMailVerificationShowTheBusyIndicatorThenAsk) {
  struct Case {
    const char* what;
    const char* request;
    const char* command;
  };
  // Four controls lead to two requests. Each case names how the control is reached, and the
  // branches below pick the tap for it.
  const Case cases[] = {
      {"buttonSignout", Request_Logout, "logout"},
      {"BtnSignOutUpdateScreen", Request_Logout, "logout"},
      {"buttonActivateMail", Request_ActiveEmail, "active_email"},
      {"mailRow", Request_ActiveEmail, "active_email"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto panel = open();
    ASSERT_TRUE(panel);
    auto cell = summaryOf(panel);
    ASSERT_TRUE(cell);
    // The count is read first because the recorded server keeps counting across iterations.
    const std::size_t sent = server().count(c.command);
    Recorder recorder({Event_ShowLoadingView, Request_Logout, Request_ActiveEmail});
    // The form's sign-out button exists only after Edit replaces the summary with the update form.
    if (std::string(c.what) == "BtnSignOutUpdateScreen") {
      tap(cell->buttonEdit());
      auto form = content<UpdateInfoCollectionViewCell>(panel);
      ASSERT_TRUE(form);
      tap(form->BtnSignOutUpdateScreen());
    } else if (std::string(c.what) == "mailRow") {
      // The mail row answers a tap gesture rather than being a button.
      ASSERT_TRUE(driver_->tapGesture(driver_->find("mailRow", cell)));
    } else {
      tap(driver_->find(c.what, cell));
    }
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{Event_ShowLoadingView, c.request}));
    EXPECT_TRUE(recorder.payloadOf(c.request)->isNil());
    EXPECT_TRUE(driver_->isActivityShownOn(driver_->topPresented()->view()));
    waitForReplies(c.command, sent + 1);
    EXPECT_EQ(server().count(c.command), sent + 1);
    // The indicator and close events are posted by hand so that each iteration starts from a
    // cleared screen.
    platform::NotificationCenter::defaultCenter().post(Event_HideLoadingView);
    platform::NotificationCenter::defaultCenter().post(Event_ATCloseVC);
    settle();
  }
}

TEST_F(AccountTabTest, EditOpensTheFormFromTheButtonAndFromAMissingContactsRow) {
  for (const char* control : {"buttonEdit", "buttonPhoneUpdate", "buttonMailUpdate"}) {
    SCOPED_TRACE(control);
    // Both contacts are Missing so that their row buttons are shown and tappable, which the
    // earlier state rules require.
    setContacts(Contact::Missing, Contact::Missing);
    auto panel = open();
    ASSERT_TRUE(panel);
    auto cell = summaryOf(panel);
    ASSERT_TRUE(cell);
    tap(driver_->find(control, cell));
    EXPECT_TRUE(panel->isEditting());
    EXPECT_TRUE(content<UpdateInfoCollectionViewCell>(panel)) << driver_->dump();
    close(panel);
  }
}

// --- Phone code ----------------------------------------------------------------------------------

TEST_F(AccountTabTest, ActivateAsksForACodeAndTheReloadOpensTheCodeField) {
  answerPhone(Dictionary{{"status", 1}, {"msg", "Mã đã được gửi"}});
  auto panel = open();
  ASSERT_TRUE(panel);
  auto cell = summaryOf(panel);
  ASSERT_TRUE(cell);
  tap(cell->buttonActivatePhone());
  // The static flag is set by the tap itself, before any reply.
  EXPECT_TRUE(InfoCollectionViewCell::activatePhoneClicked());
  EXPECT_FALSE(codeShown(cell)) << "nothing changes until the reply";
  waitForReplies("active_phone", 1);
  EXPECT_EQ(driver_->recentToasts(), (std::vector<std::string>{"Mã đã được gửi"}));
  // The reply reloads the content, so the cell is fetched again before its controls are read.
  cell = summaryOf(panel);
  EXPECT_TRUE(codeShown(cell));
  EXPECT_TRUE(cell->buttonActivatePhone()->isHidden());
  // The load that opened the code field also cleared the flag.
  EXPECT_FALSE(InfoCollectionViewCell::activatePhoneClicked());
  EXPECT_FALSE(server().last("active_phone").field("code")) << "a code request carries none";

  // A refused code leaves the field and what was typed for another try.
  answerPhone(Dictionary{{"status", 0}, {"msg", "Mã không đúng"}});
  // A refused code (status 0) must leave the typed "1234" and the open field in place.
  ASSERT_TRUE(driver_->type(cell->tfPhoneConfirm(), "1234"));
  tap(cell->buttonOK());
  waitForReplies("active_phone", 2);
  EXPECT_EQ(server().last("active_phone").field("code"), "1234");
  EXPECT_EQ(driver_->recentToasts().back(), "Mã không đúng");
  EXPECT_TRUE(codeShown(cell));
  EXPECT_EQ(cell->tfPhoneConfirm()->text(), "1234");
  // The player is not marked verified by a refusal.
  EXPECT_FALSE(UserData::getInstance()->activePhone());

  // A confirmed code marks the phone verified and the reload shows it.
  answerPhone(Dictionary{{"status", 1}, {"msg", "Kích hoạt thành công"}});
  tap(cell->buttonOK());
  waitForReplies("active_phone", 3);
  EXPECT_TRUE(UserData::getInstance()->activePhone());
  EXPECT_EQ(driver_->recentToasts().back(), "Kích hoạt thành công");
  cell = summaryOf(panel);
  EXPECT_FALSE(codeShown(cell));
  EXPECT_EQ(cell->labelPhone()->textColor(), kGreen);
  // The white icon is the verified one.
  EXPECT_EQ(iconOf(cell->imagePhone()), "icon_phone_white");
}

TEST_F(AccountTabTest, CodeFieldShowsOnlyOnTheReloadRightAfterAnActivateTap) {
  struct Case {
    const char* what;
    bool fromButton;
    std::optional<Dictionary> reply;
    std::vector<std::string> toasts;
  };
  // A nullopt reply stands for a server answering 500 with an empty body. Expected toasts follow
  // the "msg" key: present, even empty, gives one toast, and missing or no reply gives none. The
  // row tap does not set the flag, so its code field stays closed.
  const Case cases[] = {
      {"button, reply", true, Dictionary{{"status", 1}, {"msg", "Đã gửi"}}, {"Đã gửi"}},
      {"button, reply without text", true, Dictionary{{"status", 1}}, {}},
      {"button, empty text", true, Dictionary{{"status", 0}, {"msg", ""}}, {""}},
      {"button, no reply", true, std::nullopt, {}},
      {"row tap, reply", false, Dictionary{{"status", 1}, {"msg", "Đã gửi"}}, {"Đã gửi"}},
  };
  // Cumulative, because the server's request count carries across iterations.
  int asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.reply) {
      answerPhone(*c.reply);
    } else {
      server().answer("active_phone", Answer::text("", 500));
    }
    auto panel = open();
    ASSERT_TRUE(panel);
    auto cell = summaryOf(panel);
    ASSERT_TRUE(cell);
    Recorder toasts({Event_ShowToast});
    if (c.fromButton) {
      tap(cell->buttonActivatePhone());
    } else {
      ASSERT_TRUE(driver_->tapGesture(driver_->find("phoneRow", cell)));
    }
    waitForReplies("active_phone", ++asked);
    // An empty text is still asked for; a missing one is not.
    std::vector<std::string> asked;
    for (const auto& payload : toasts.payloadsOf(Event_ShowToast)) {
      asked.push_back(payload["msg"].textOrEmpty());
    }
    EXPECT_EQ(asked, c.toasts);
    cell = summaryOf(panel);
    // Only the activate button opens the field and hides itself; the row tap asks for a code
    // without doing so.
    EXPECT_EQ(codeShown(cell), c.fromButton);
    EXPECT_EQ(cell->buttonActivatePhone()->isHidden(), c.fromButton);
    // Any later reload of the content closes the field again.
    panel->reloadData();
    cell = summaryOf(panel);
    EXPECT_FALSE(codeShown(cell));
    EXPECT_FALSE(cell->buttonActivatePhone()->isHidden());
    close(panel);
  }
}

TEST_F(AccountTabTest, AnActivateTapIsHeardByTheNextSummaryInWhateverPanel) {
  answerPhone(Dictionary{{"status", 1}, {"msg", "Đã gửi"}});
  auto panel = open();
  ASSERT_TRUE(panel);
  auto cell = summaryOf(panel);
  ASSERT_TRUE(cell);
  tap(cell->buttonActivatePhone());
  // The panel goes before the reply: no summary hears it, and the tap stays pending. The
  // message still shows: a toast needs no panel.
  auto closeButton = driver_->find("buttonClose", panel->view());
  cell.reset();
  panel.reset();
  tap(closeButton);
  waitForReplies("active_phone", 1);
  EXPECT_EQ(driver_->recentToasts(), std::vector<std::string>{"Đã gửi"});
  // No summary loaded after the reply, so the tap is still pending.
  EXPECT_TRUE(InfoCollectionViewCell::activatePhoneClicked());
  panel = open();
  ASSERT_TRUE(panel);
  cell = summaryOf(panel);
  // The first summary of a new panel consumes the pending tap and opens the field.
  EXPECT_TRUE(codeShown(cell));
  EXPECT_FALSE(InfoCollectionViewCell::activatePhoneClicked());
  panel->reloadData();
  EXPECT_FALSE(codeShown(summaryOf(panel)));
}

}  // namespace
}  // namespace orvek::testing
