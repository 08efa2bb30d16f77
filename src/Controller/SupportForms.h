#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Value.h"

namespace orvek {

// The pair of support forms a support screen or the main panel's support tab offers, as their
// owner keeps them: which form shows, the dictionary each form starts from, and the sending of
// a filled form with the toast of the answer. One place, so that both owners handle the forms'
// listener calls alike.
//
// A form hands over its own dictionary. The support screen keeps that very object (edits made
// in the same form afterwards still show after a rebuild); the panel keeps a copy.
class SupportForms {
 public:
  enum class Keeping { TheFormsOwn, Copies };

  // The form shown: 0 the game form, anything else the purchase form.
  static constexpr std::int32_t kGameForm = 0;

  using Dictionary = std::shared_ptr<platform::Dictionary>;

  // Both forms start from `start`, one and the same dictionary; without it each form starts
  // from a new empty one of its own.
  explicit SupportForms(Keeping keeping, const Dictionary& start = nullptr);

  std::int32_t shown() const { return shown_; }
  bool showsGameForm() const { return shown_ == kGameForm; }
  void show(std::int32_t index) { shown_ = index; }

  const Dictionary& game() const { return game_; }
  const Dictionary& purchase() const { return purchase_; }
  // The support screen takes a freshly filled form's dictionary as the one it keeps.
  void setGame(const Dictionary& dict) { game_ = dict; }
  void setPurchase(const Dictionary& dict) { purchase_ = dict; }

  // A form's send: its dictionary is kept as that form's, and goes out.
  void sendGame(const Dictionary& dict);
  void sendPurchase(const Dictionary& dict);
  // A form's switch to the other one: what it holds is kept as its own, so each form goes on
  // from its own values and a game request never carries a payment's kind or transaction code.
  void leaveGameForm(std::int32_t index, const Dictionary& dict);
  void leavePurchaseForm(std::int32_t index, const Dictionary& dict);

 private:
  Dictionary keep(const Dictionary& dict) const;
  // Sends a filled form as a "feedback" request. The answer's "msg" is toasted whatever its
  // status, also when the form's owner has closed meanwhile: a toast needs no view.
  static void send(const Dictionary& form);

  Keeping keeping_;
  std::int32_t shown_ = kGameForm;
  Dictionary game_;
  Dictionary purchase_;
};

}  // namespace orvek
