#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvek {

// The phone verification of the account screens: asking the server to text a code to the
// player's phone, and sending back the code the player typed. Each reply is read the way the
// screens' listeners take it, whatever came back.
//
// A reply may come after the screen that asked has closed. What needs no screen is done here
// all the same: a confirmed code marks the phone verified in the player's record, and when no
// listener took the reply its message is toasted here (a toast needs no view).
class PhoneVerification {
 public:
  // The reply's "msg": nothing when it is not a text or no reply came. Returns whether a
  // listener took the reply.
  using CodeAsked = std::function<bool(const std::optional<std::string>& message)>;
  // The reply's "msg" and its "status" as an integer (0 when absent or when no reply came).
  // Returns whether a listener took the reply.
  using CodeSent =
      std::function<bool(const std::optional<std::string>& message, std::int32_t status)>;

  static constexpr std::int32_t kConfirmed = 1;

  static void askForCode(CodeAsked done);
  static void sendCode(const std::string& code, CodeSent done);

  // The same, with the replies handed to the listener of `cell` (its buttonActivePhoneDelegate /
  // buttonConfirmPhoneDelegate) while the cell and its listener are there. The cell is held
  // weakly: a reply that comes after its screen closed is taken by nobody.
  template <class Cell>
  static void askForCodeFor(const std::shared_ptr<Cell>& cell) {
    askForCode([weak = std::weak_ptr<Cell>(cell)](const std::optional<std::string>& message) {
      const auto listener = listenerOf(weak);
      if (listener) {
        // Whatever the reply, the code field opens: a text may still arrive.
        listener->buttonActivePhoneDelegate(message);
      }
      return listener != nullptr;
    });
  }
  template <class Cell>
  static void sendCodeFor(const std::string& code, const std::shared_ptr<Cell>& cell) {
    sendCode(code, [weak = std::weak_ptr<Cell>(cell)](const std::optional<std::string>& message,
                                                      std::int32_t status) {
      const auto listener = listenerOf(weak);
      if (listener) {
        // Without a reply the status reads 0: not confirmed.
        listener->buttonConfirmPhoneDelegate(message, status);
      }
      return listener != nullptr;
    });
  }

 private:
  template <class Cell>
  static auto listenerOf(const std::weak_ptr<Cell>& weak) {
    const auto cell = weak.lock();
    return cell ? cell->delegate() : nullptr;
  }
};

}  // namespace orvek
