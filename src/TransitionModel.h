#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace orvek {

// A row of the trade history, ready for display.
class TransitionModel {
 public:
  // From one record of the "trans" reply: "transid", "time", "type", "amount" and "gameIcon" in
  // their text form (a number in decimal). A card trade shows its amount as "50000đ", any other
  // as "$50000" (the type compared exactly). A value the record lacks or holds as null shows as
  // "", never as a placeholder word; such an amount gets no currency sign either.
  static TransitionModel createModelFromDictionary(const platform::Value& dict);

  const std::string& transitionId() const;
  void setTransitionId(std::string value);
  const std::string& timeTransition() const;
  void setTimeTransition(std::string value);
  const std::string& typeTransition() const;
  void setTypeTransition(std::string value);
  const std::string& amount() const;
  void setAmount(std::string value);
  const std::string& urlIcon() const;
  void setUrlIcon(std::string value);

 private:
  std::string transitionId_;
  std::string timeTransition_;
  std::string typeTransition_;
  std::string amount_;
  std::string urlIcon_;
};

}  // namespace orvek
