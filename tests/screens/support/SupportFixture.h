#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Orvek.h"
#include "View/Screen/VCAssistance.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/TextField.h"
#include "screens/panel/PanelFixture.h"

namespace orvek::testing {

// The panel's support tab, fourth in the strip of the panel the support suites open.
inline constexpr int kSupportTab = 3;

// The logged-in player of the panel suites, on a fixed day in GMT, with the support screen and
// the panel's support forms at hand and "feedback" answered as each test says.
class SupportFixture : public PanelFixture {
 protected:
  // 14 November 2023, 22:13:20 GMT.
  static constexpr double kNow = 1700000000;
  static constexpr const char* kToday = "14/11/2023";

  void SetUp() override {
    PanelFixture::SetUp();
    driver_->setNow(platform::Date(kNow));
    driver_->setTimeZone(platform::TimeZone::forSecondsFromGMT(0));
  }

  // The support screen as the game opens it.
  std::shared_ptr<VCAssistance> openSupport() {
    Orvek::getInstance()->showAssisstantScreen();
    settle();
    auto screen = std::dynamic_pointer_cast<VCAssistance>(driver_->topController());
    EXPECT_TRUE(screen) << driver_->dump() << ::testing::PrintToString(log_->lines());
    return screen;
  }

  void answerFeedback(platform::Dictionary reply) {
    server().answer("feedback", Answer::json(std::move(reply)));
  }

  // The "feedback" fields the kit sends, in order, with their values.
  std::vector<std::pair<std::string, std::string>> lastFeedback() const {
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& [key, value] : server_->last("feedback").form) {
      if (key != "sign") {
        fields.emplace_back(key, value);
      }
    }
    return fields;
  }

  // What a "feedback" request carries for the player "an.nguyen".
  static std::vector<std::pair<std::string, std::string>> feedback(
      const std::string& type, const std::string& character, const std::string& server,
      const std::string& time, const std::string& contact, const std::string& description,
      const std::string& purchaseType, const std::string& transaction) {
    return {{"appId", "app-1"},       {"user", "an.nguyen"}, {"type", type},
            {"name_char", character}, {"name_sv", server},   {"time_error", time},
            {"contact", contact},     {"desc", description}, {"purchase_type", purchaseType},
            {"transid", transaction}};
  }

  void typeAndEnd(const std::shared_ptr<platform::ui::View>& field, const std::string& text) {
    ASSERT_TRUE(field) << driver_->dump();
    const auto typed = driver_->type(field, text);
    ASSERT_TRUE(typed) << typed;
    driver_->endEditing(field);
  }
};

}  // namespace orvek::testing
