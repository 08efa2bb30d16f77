/*
 * Converts transaction states to and from lower-case names through one shared table, so the two
 * directions always agree.
 */
#include "platform/services/PaymentTransaction.h"

#include <array>
#include <utility>

namespace platform::services {

namespace {

// One row per state; a state without a row prints as "unknown" and cannot be parsed back.
constexpr std::array<std::pair<PaymentTransactionState, std::string_view>, 5> kNames{{
    {PaymentTransactionState::Purchasing, "purchasing"},
    {PaymentTransactionState::Purchased, "purchased"},
    {PaymentTransactionState::Failed, "failed"},
    {PaymentTransactionState::Restored, "restored"},
    {PaymentTransactionState::Deferred, "deferred"},
}};

}  // namespace

std::string_view toString(PaymentTransactionState state) {
  for (const auto& [value, name] : kNames) {
    if (value == state) {
      return name;
    }
  }
  return "unknown";
}

std::optional<PaymentTransactionState> paymentTransactionStateFromString(std::string_view text) {
  for (const auto& [value, name] : kNames) {
    // Matching is exact and case-sensitive: "Purchased" gives nothing.
    if (name == text) {
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace platform::services
