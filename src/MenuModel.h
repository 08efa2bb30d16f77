#pragma once

#include <string>

namespace orvek {

// A tab of the main panel as the server configuration lists it. The panel knows the types "PAY",
// "ACCOUNT", "TRANS", "HELP" and "MSG"; the title is shown as it comes.
class MenuModel {
 public:
  const std::string& modelName() const;
  void setModelName(std::string value);
  const std::string& modelType() const;
  void setModelType(std::string value);

 private:
  std::string modelName_;
  std::string modelType_;
};

}  // namespace orvek
