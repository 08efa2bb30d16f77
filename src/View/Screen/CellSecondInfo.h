#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace platform::ui

namespace orvek {

// What the contact row reports to its screen. The row asks the server for the phone code and
// sends the typed code itself; the screen decides what the replies change.
class CellSecondInfoDelegate {
 public:
  virtual ~CellSecondInfoDelegate() = default;
  virtual void buttonUpdatePhoneDelegate() = 0;
  virtual void buttonUpdateMailDelegate() = 0;
  // The reply to the code request: its "msg", nothing when there was none (or no reply).
  virtual void buttonActivePhoneDelegate(const std::optional<std::string>& message) = 0;
  virtual void buttonActiveMailDelegate() = 0;
  // The reply to the code confirmation: its "msg" and its "status" (0 without a reply).
  virtual void buttonConfirmPhoneDelegate(const std::optional<std::string>& message,
                                          std::int32_t andStatus) = 0;
};

// The contact row of the account-information screen: the user name, then the phone and the
// e-mail address, each missing, not verified or verified, with the button that fits; and the
// phone-code field with its OK button.
class CellSecondInfo : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kGreyText = "999999";

  std::string className() const override { return "CellSecondInfo"; }

  // Fills the row from the logged-in player's record; `hideConfirm` hides the code field.
  void setDataForCell(bool hideConfirm);

  // --- Contact states ------------------------------------------------------------------------
  // Each contact shows as missing, not verified or verified; the fill sets each through these.
  // The not-verified and verified states colour the text the label already shows (the fill puts
  // the contact there first).
  virtual void setUINoPhone() { setUINo(kPhone); }
  virtual void setUIInactivePhone() { setUIInactive(kPhone); }
  virtual void setUIActivePhone() { setUIActive(kPhone); }
  virtual void setUINoMail() { setUINo(kMail); }
  virtual void setUIInactiveMail() { setUIInactive(kMail); }
  virtual void setUIActiveMail() { setUIActive(kMail); }

  // --- Actions -------------------------------------------------------------------------------
  void buttonUpdatePhoneClicked(const std::shared_ptr<platform::ui::View>& sender);
  void buttonUpdateMailClicked(const std::shared_ptr<platform::ui::View>& sender);
  void buttonActiveMailClicked(const std::shared_ptr<platform::ui::View>& sender);
  // Asks the server to text a code to the phone.
  void buttonActivePhoneClicked(const std::shared_ptr<platform::ui::View>& sender);
  // Sends the code typed in the field.
  void buttonConfirmTextPhone(const std::shared_ptr<platform::ui::View>& sender);

  std::shared_ptr<CellSecondInfoDelegate> delegate() const { return delegate_.lock(); }
  // Never owned: the screen owns the table that owns this row.
  void setDelegate(std::weak_ptr<CellSecondInfoDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::Label> labelName() const { return labelName_.lock(); }
  std::shared_ptr<platform::ui::Label> labelPhone() const { return labelPhone_.lock(); }
  std::shared_ptr<platform::ui::Label> labelMail() const { return labelMail_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imagePhone() const { return imagePhone_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageMail() const { return imageMail_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageWarning() const { return imageWarning_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageWarning2() const { return imageWarning2_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonUpdatePhone() const {
    return buttonUpdatePhone_.lock();
  }
  std::shared_ptr<platform::ui::Button> buttonActivatePhone() const {
    return buttonActivatePhone_.lock();
  }
  std::shared_ptr<platform::ui::Button> buttonUpdateMail() const {
    return buttonUpdateMail_.lock();
  }
  std::shared_ptr<platform::ui::Button> buttonActivateMail() const {
    return buttonActivateMail_.lock();
  }
  std::shared_ptr<platform::ui::Button> buttonOK() const { return buttonOK_.lock(); }
  std::shared_ptr<platform::ui::TextField> tfPhoneConfirm() const { return tfPhoneConfirm_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  // How one contact (the phone or the e-mail) is shown, by outlet and image names.
  struct Contact {
    std::weak_ptr<platform::ui::Label> CellSecondInfo::*label;
    std::weak_ptr<platform::ui::ImageView> CellSecondInfo::*icon;
    std::weak_ptr<platform::ui::ImageView> CellSecondInfo::*warning;
    std::weak_ptr<platform::ui::Button> CellSecondInfo::*update;
    std::weak_ptr<platform::ui::Button> CellSecondInfo::*activate;
    const char* missingImage;
    const char* inactiveImage;
    const char* activeImage;
    // Its three named states, which the fill chooses among.
    void (CellSecondInfo::*setMissing)();
    void (CellSecondInfo::*setInactive)();
    void (CellSecondInfo::*setActive)();
  };
  static const Contact kPhone;
  static const Contact kMail;

  void resetNoHidden();
  void hiddenConfirm(bool hidden);
  void showContact(const Contact& contact, const std::string& value, bool active);
  void setUINo(const Contact& contact);
  void setUIInactive(const Contact& contact);
  void setUIActive(const Contact& contact);
  void setIcon(const Contact& contact, const char* imageName);

  std::weak_ptr<CellSecondInfoDelegate> delegate_;
  std::weak_ptr<platform::ui::Label> labelName_;
  std::weak_ptr<platform::ui::Label> labelPhone_;
  std::weak_ptr<platform::ui::Label> labelMail_;
  std::weak_ptr<platform::ui::ImageView> imagePhone_;
  std::weak_ptr<platform::ui::ImageView> imageMail_;
  std::weak_ptr<platform::ui::ImageView> imageWarning_;
  std::weak_ptr<platform::ui::ImageView> imageWarning2_;
  std::weak_ptr<platform::ui::Button> buttonUpdatePhone_;
  std::weak_ptr<platform::ui::Button> buttonActivatePhone_;
  std::weak_ptr<platform::ui::Button> buttonUpdateMail_;
  std::weak_ptr<platform::ui::Button> buttonActivateMail_;
  std::weak_ptr<platform::ui::Button> buttonOK_;
  std::weak_ptr<platform::ui::TextField> tfPhoneConfirm_;
};

}  // namespace orvek
