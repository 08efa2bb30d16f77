#pragma once

#include "platform/foundation/Value.h"

namespace orvek {

// What the main panel's edit form reports to the panel, which keeps the form's values and sends
// the update.
class UpdateInfoCollectionViewCellDelegate {
 public:
  virtual ~UpdateInfoCollectionViewCellDelegate() = default;
  virtual void buttonSignOut1Delegate() = 0;
  // Every field's text under its account-form key, "" for an empty field.
  virtual void sendBackDataFromTF(const platform::Dictionary& dict) = 0;
  virtual void onConfirmClicked() = 0;
};

}  // namespace orvek
