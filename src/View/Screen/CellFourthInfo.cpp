#include "View/Screen/CellFourthInfo.h"

#include "Data/UserData.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"

namespace orvek {

using platform::ui::View;

void CellFourthInfo::setHiddenButton() {
  const auto user = UserData::getInstance();
  // Editing needs both contacts on record; the screen's update buttons cover a missing one.
  const bool canEdit = !user->phone().empty() && !user->email().empty();
  if (auto edit = buttonEdit()) {
    edit->setHidden(!canEdit);
  }
  if (auto align = signoutCenterAlign()) {
    align->setConstant(canEdit ? kSignOutOffsetBesideEdit : 0);
  }
  setNeedsLayout();
}

void CellFourthInfo::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // The alignment is kept as data with no solver behind it: the row applies it, so that the
  // button alone sits in the middle and beside the edit button sits right of it.
  const auto signOut = buttonSignOut();
  const auto align = signoutCenterAlign();
  const auto holder = signOut ? signOut->superview() : nullptr;
  if (!signOut || !align || !holder) {
    return;
  }
  const double middle = holder->bounds().width() / 2;
  auto centre = signOut->center();
  centre.x = middle + align->constant();
  signOut->setCenter(centre);
  // The edit button mirrors it across the middle, so the pair stays centred on any width.
  if (const auto edit = buttonEdit(); edit && edit->superview() == holder) {
    auto editCentre = edit->center();
    editCentre.x = middle - align->constant();
    edit->setCenter(editCentre);
  }
}

void CellFourthInfo::buttonEditClicked(const std::shared_ptr<View>& /*sender*/) {
  if (auto listener = delegate()) {
    listener->buttonEditInfoClicked();
  }
}

void CellFourthInfo::buttonSignOutClicked(const std::shared_ptr<View>& /*sender*/) {
  if (auto listener = delegate()) {
    listener->buttonSignOutClicked();
  }
}

bool CellFourthInfo::connectOutlet(std::string_view name, const std::shared_ptr<View>& view) {
  if (name == "buttonEdit") {
    buttonEdit_ = std::dynamic_pointer_cast<platform::ui::Button>(view);
    return !buttonEdit_.expired();
  }
  if (name == "buttonSignOut") {
    buttonSignOut_ = std::dynamic_pointer_cast<platform::ui::Button>(view);
    return !buttonSignOut_.expired();
  }
  return TableViewCell::connectOutlet(name, view);
}

bool CellFourthInfo::connectConstraint(
    std::string_view name, const std::shared_ptr<platform::ui::LayoutConstraint>& constraint) {
  if (name == "signoutCenterAlign") {
    signoutCenterAlign_ = constraint;
    return constraint != nullptr;
  }
  return TableViewCell::connectConstraint(name, constraint);
}

platform::ui::OutletOwner::Action CellFourthInfo::actionNamed(std::string_view selector) {
  if (selector == "buttonEditClicked:") {
    return [this](const std::shared_ptr<View>& sender) { buttonEditClicked(sender); };
  }
  if (selector == "buttonSignOutClicked:") {
    return [this](const std::shared_ptr<View>& sender) { buttonSignOutClicked(sender); };
  }
  return TableViewCell::actionNamed(selector);
}

}  // namespace orvek
