#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "View/Screen/InfoCollectionViewCellDelegate.h"
#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace platform::ui

namespace orvek {

// The main panel's account summary: the player's user name, the phone number and the e-mail
// address, each missing, not verified or verified, with sign-out, profile editing, e-mail
// verification and phone verification by a texted code.
//
// The cell asks the server for the phone code and sends the typed code itself; everything else
// goes to its listener, the panel, which reloads the content after a reply. Whether the code
// field opens on that reload is one flag for the whole kit: set by the activate button, read
// and cleared by the next layout of any account summary.
class InfoCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "InfoCollectionViewCell";
  static constexpr const char* kMissingText = "Cập nhật ngay";
  static constexpr const char* kNameColor = "07762C";
  static constexpr const char* kVerifiedColor = "07762C";
  static constexpr const char* kUnverifiedColor = "999999";

  InfoCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }

  std::string className() const override { return "InfoCollectionViewCell"; }

  // Lays the cell out from the logged-in player's record; `hideCode` hides the code field and
  // its OK button unless an activate tap is waiting to show them.
  void setupView(bool hideCode);

  // Whether an activate tap waits for the next account summary's layout (one flag, kit-wide).
  static bool activatePhoneClicked();

  // --- Actions -------------------------------------------------------------------------------
  void buttonEditClicked(const std::shared_ptr<platform::ui::View>& sender);
  void editNowClicked(const std::shared_ptr<platform::ui::View>& sender);
  void buttonSignOut(const std::shared_ptr<platform::ui::View>& sender);
  void activeEmailClicked(const std::shared_ptr<platform::ui::View>& sender);
  void activeMailGesture(const std::shared_ptr<platform::ui::View>& sender);
  // Asks for a phone code; the code field opens on the reload that shows the reply.
  void activePhoneClicked(const std::shared_ptr<platform::ui::View>& sender);
  // Asks for a phone code without opening the code field.
  void activePhoneGesture(const std::shared_ptr<platform::ui::View>& sender);
  // Sends the code typed in the field.
  void buttonOKClicked(const std::shared_ptr<platform::ui::View>& sender);

  std::shared_ptr<InfoCollectionViewCellDelegate> delegate() const { return delegate_.lock(); }
  // Never owned: the panel owns the collection that owns this cell.
  void setDelegate(std::weak_ptr<InfoCollectionViewCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // --- Outlets -------------------------------------------------------------------------------
  std::shared_ptr<platform::ui::TextField> labelName() const { return labelName_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imagePhone() const { return imagePhone_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageMail() const { return imageMail_.lock(); }
  std::shared_ptr<platform::ui::Label> labelPhone() const { return labelPhone_.lock(); }
  std::shared_ptr<platform::ui::Label> labelMail() const { return labelMail_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonPhoneUpdate() const {
    return buttonPhoneUpdate_.lock();
  }
  std::shared_ptr<platform::ui::Button> buttonMailUpdate() const {
    return buttonMailUpdate_.lock();
  }
  std::shared_ptr<platform::ui::Button> buttonActivatePhone() const {
    return buttonActivatePhone_.lock();
  }
  std::shared_ptr<platform::ui::Button> buttonActivateMail() const {
    return buttonActivateMail_.lock();
  }
  std::shared_ptr<platform::ui::TextField> tfPhoneConfirm() const { return tfPhoneConfirm_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonOK() const { return buttonOK_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonEdit() const { return buttonEdit_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonSignout() const { return buttonSignout_.lock(); }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  Action actionNamed(std::string_view selector) override;

 private:
  // The controls of one contact (the phone or the e-mail) and its icons by state.
  struct Contact {
    std::weak_ptr<platform::ui::ImageView> InfoCollectionViewCell::*icon;
    std::weak_ptr<platform::ui::Label> InfoCollectionViewCell::*label;
    std::weak_ptr<platform::ui::Button> InfoCollectionViewCell::*rowButton;
    std::weak_ptr<platform::ui::Button> InfoCollectionViewCell::*activate;
    const char* missingImage;
    const char* unverifiedImage;
    const char* verifiedImage;
  };
  static const Contact kPhone;
  static const Contact kMail;

  void styleControls();
  void showCode(bool shown);
  void showContact(const Contact& contact, const std::string& value, bool verified);
  void setMissing(const Contact& contact);
  void setUnverified(const Contact& contact, const std::string& value);
  void setVerified(const Contact& contact, const std::string& value);
  void setIcon(const Contact& contact, const char* imageName);
  void askForPhoneCode();
  void reportEdit();
  void reportMail();

  std::weak_ptr<InfoCollectionViewCellDelegate> delegate_;
  std::weak_ptr<platform::ui::TextField> labelName_;
  std::weak_ptr<platform::ui::ImageView> imagePhone_;
  std::weak_ptr<platform::ui::ImageView> imageMail_;
  std::weak_ptr<platform::ui::Label> labelPhone_;
  std::weak_ptr<platform::ui::Label> labelMail_;
  std::weak_ptr<platform::ui::Button> buttonPhoneUpdate_;
  std::weak_ptr<platform::ui::Button> buttonMailUpdate_;
  std::weak_ptr<platform::ui::Button> buttonActivatePhone_;
  std::weak_ptr<platform::ui::Button> buttonActivateMail_;
  std::weak_ptr<platform::ui::TextField> tfPhoneConfirm_;
  std::weak_ptr<platform::ui::Button> buttonOK_;
  std::weak_ptr<platform::ui::Button> buttonEdit_;
  std::weak_ptr<platform::ui::Button> buttonSignout_;
};

}  // namespace orvek
