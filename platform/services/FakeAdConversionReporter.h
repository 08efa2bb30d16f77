/*
 * Test double for the ad conversion reporter. It appends each report to a list, in call order, as
 * a comparable record that tests can read back.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/services/AdConversionReporter.h"

namespace platform::services {

// Ad conversions for tests: records every report.
class FakeAdConversionReporter : public AdConversionReporter {
 public:
  struct Conversion {
    std::string conversionID;
    std::string label;
    std::string value;
    bool repeatable;
    // Defaulted equality lets a test compare the recorded list with an expected vector directly.
    bool operator==(const Conversion&) const = default;
  };

  void report(const std::string& conversionID, const std::string& label, const std::string& value,
              bool repeatable) override {
    conversions_.push_back({conversionID, label, value, repeatable});
  }

  const std::vector<Conversion>& conversions() const { return conversions_; }

 private:
  std::vector<Conversion> conversions_;
};

}  // namespace platform::services
