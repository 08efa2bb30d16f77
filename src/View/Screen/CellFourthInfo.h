#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class LayoutConstraint;
}  // namespace platform::ui

namespace orvek {

// What the account-information screen's last row reports: the player wants to edit the profile
// or to sign out. The row decides neither.
class CellFourthInfoDelegate {
 public:
  virtual ~CellFourthInfoDelegate() = default;
  virtual void buttonSignOutClicked() = 0;
  virtual void buttonEditInfoClicked() = 0;
};

// The last row of the account-information screen: edit the profile, and sign out.
class CellFourthInfo : public platform::ui::TableViewCell {
 public:
  // The sign-out button's offset from the centre while the edit button stands beside it.
  static constexpr double kSignOutOffsetBesideEdit = 70;

  std::string className() const override { return "CellFourthInfo"; }

  // The edit button only while the player has both a phone and an e-mail address; without it
  // the sign-out button moves to the centre.
  void setHiddenButton();

  void buttonEditClicked(const std::shared_ptr<platform::ui::View>& sender);
  void buttonSignOutClicked(const std::shared_ptr<platform::ui::View>& sender);

  std::shared_ptr<CellFourthInfoDelegate> delegate() const { return delegate_.lock(); }
  // Never owned: the screen owns the table that owns this row.
  void setDelegate(std::weak_ptr<CellFourthInfoDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  std::shared_ptr<platform::ui::Button> buttonEdit() const { return buttonEdit_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonSignOut() const { return buttonSignOut_.lock(); }

  // Puts the sign-out button's centre the alignment's constant right of the row's centre, and
  // the edit button's as far left of it.
  void layoutSubviews() override;
  std::shared_ptr<platform::ui::LayoutConstraint> signoutCenterAlign() const {
    return signoutCenterAlign_.lock();
  }

  bool connectOutlet(std::string_view name,
                     const std::shared_ptr<platform::ui::View>& view) override;
  bool connectConstraint(
      std::string_view name,
      const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) override;
  Action actionNamed(std::string_view selector) override;

 private:
  std::weak_ptr<CellFourthInfoDelegate> delegate_;
  std::weak_ptr<platform::ui::Button> buttonEdit_;
  std::weak_ptr<platform::ui::Button> buttonSignOut_;
  std::weak_ptr<platform::ui::LayoutConstraint> signoutCenterAlign_;
};

}  // namespace orvek
