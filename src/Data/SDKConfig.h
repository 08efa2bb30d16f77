#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MenuModel.h"

namespace orvek {

// The game's configuration as the account server's last configuration reply gave it, plus the
// one flag the game sets at start-up. In memory only; main thread only.
class SDKConfig {
 public:
  using MenuList = std::vector<MenuModel>;

  static std::shared_ptr<SDKConfig> getInstance();

  // Whether the game uses the Facebook login client (else the kit's web sign-in stands in).
  bool isUsingFacebookSDK() const;
  void setIsUsingFacebookSDK(bool value);
  // Whether a configuration reply has been applied.
  bool isSetup() const;
  void setIsSetup(bool value);
  bool isTest() const;
  void setIsTest(bool value);
  const std::string& urlTerms() const;
  void setUrlTerms(std::string value);
  // The server's trade switch as received, despite its name: true SHOWS the trade entries, false
  // hides them.
  bool isHiddenTradeButton() const;
  void setIsHiddenTradeButton(bool value);
  // Google ad-conversion id, value and label.
  const std::string& ACTId() const;
  void setACTId(std::string value);
  const std::string& ACTValue() const;
  void setACTValue(std::string value);
  const std::string& ACTLabel() const;
  void setACTLabel(std::string value);
  // Google Analytics tracking id.
  const std::string& GAId() const;
  void setGAId(std::string value);
  // The game's store app id, handed to the attribution tracker with its developer key.
  const std::string& AppstoreId() const;
  void setAppstoreId(std::string value);
  const std::string& appFlyerDevKey() const;
  void setAppFlyerDevKey(std::string value);
  // Facebook OAuth redirect address, app id and app secret (the secret only for the token
  // exchange; never log it).
  const std::string& linkRedirect() const;
  void setLinkRedirect(std::string value);
  const std::string& clientIdFacebook() const;
  void setClientIdFacebook(std::string value);
  const std::string& clientSecretFacebook() const;
  void setClientSecretFacebook(std::string value);
  // The button bar's help image, normal and selected; an empty selected one hides the item.
  const std::string& helpIconGray() const;
  void setHelpIconGray(std::string value);
  const std::string& helpIconYellowURL() const;
  void setHelpIconYellowURL(std::string value);
  // The currency picture shown beside store prices.
  const std::string& currentUrl() const;
  void setCurrentUrl(std::string value);
  // The game's icon and display name, shown by the main panel.
  const std::string& urlIcon() const;
  void setUrlIcon(std::string value);
  const std::string& appName() const;
  void setAppName(std::string value);

  // The main panel's tabs in server order. Each reply sets a new list rather than editing this
  // one, so a list a screen obtained earlier keeps its content. Never null: setting nullptr sets
  // an empty list.
  std::shared_ptr<MenuList> arrMenu() const;
  void setArrMenu(std::shared_ptr<MenuList> value);

 private:
  bool isUsingFacebookSDK_ = false;
  bool isSetup_ = false;
  bool isTest_ = false;
  std::string urlTerms_;
  bool isHiddenTradeButton_ = false;
  std::string ACTId_;
  std::string ACTValue_;
  std::string ACTLabel_;
  std::string GAId_;
  std::string AppstoreId_;
  std::string appFlyerDevKey_;
  std::string linkRedirect_;
  std::string clientIdFacebook_;
  std::string clientSecretFacebook_;
  std::string helpIconGray_;
  std::string helpIconYellowURL_;
  std::string currentUrl_;
  std::string urlIcon_;
  std::string appName_;
  std::shared_ptr<MenuList> arrMenu_ = std::make_shared<MenuList>();
};

}  // namespace orvek
