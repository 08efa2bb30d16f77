/*
 * Holds the kit's settings, reached through SingleInstance: flags for setup, test mode and the
 * Facebook SDK, identifiers for analytics and the store, web addresses, icons and the menu list.
 * Every accessor is a plain get or set with no lock or validation, so callers must agree on the
 * thread; string getters return references into the instance, which a later setter replaces.
 */
#include "Data/SDKConfig.h"

#include <utility>

#include "Utility/SingleInstance.h"

namespace orvek {

std::shared_ptr<SDKConfig> SDKConfig::getInstance() {
  return SingleInstance<SDKConfig>::get();
}

bool SDKConfig::isUsingFacebookSDK() const {
  return isUsingFacebookSDK_;
}
void SDKConfig::setIsUsingFacebookSDK(bool value) {
  isUsingFacebookSDK_ = value;
}
// isSetup only records what a caller set; nothing here checks it before other getters answer.
bool SDKConfig::isSetup() const {
  return isSetup_;
}
void SDKConfig::setIsSetup(bool value) {
  isSetup_ = value;
}
bool SDKConfig::isTest() const {
  return isTest_;
}
void SDKConfig::setIsTest(bool value) {
  isTest_ = value;
}
const std::string& SDKConfig::urlTerms() const {
  return urlTerms_;
}
void SDKConfig::setUrlTerms(std::string value) {
  urlTerms_ = std::move(value);
}
bool SDKConfig::isHiddenTradeButton() const {
  return isHiddenTradeButton_;
}
void SDKConfig::setIsHiddenTradeButton(bool value) {
  isHiddenTradeButton_ = value;
}
// The ACT getters return the stored text exactly as set; no trimming or parsing happens here.
const std::string& SDKConfig::ACTId() const {
  return ACTId_;
}
void SDKConfig::setACTId(std::string value) {
  ACTId_ = std::move(value);
}
const std::string& SDKConfig::ACTValue() const {
  return ACTValue_;
}
void SDKConfig::setACTValue(std::string value) {
  ACTValue_ = std::move(value);
}
const std::string& SDKConfig::ACTLabel() const {
  return ACTLabel_;
}
void SDKConfig::setACTLabel(std::string value) {
  ACTLabel_ = std::move(value);
}
const std::string& SDKConfig::GAId() const {
  return GAId_;
}
void SDKConfig::setGAId(std::string value) {
  GAId_ = std::move(value);
}
const std::string& SDKConfig::AppstoreId() const {
  return AppstoreId_;
}
void SDKConfig::setAppstoreId(std::string value) {
  AppstoreId_ = std::move(value);
}
const std::string& SDKConfig::appFlyerDevKey() const {
  return appFlyerDevKey_;
}
void SDKConfig::setAppFlyerDevKey(std::string value) {
  appFlyerDevKey_ = std::move(value);
}
const std::string& SDKConfig::linkRedirect() const {
  return linkRedirect_;
}
void SDKConfig::setLinkRedirect(std::string value) {
  linkRedirect_ = std::move(value);
}
const std::string& SDKConfig::clientIdFacebook() const {
  return clientIdFacebook_;
}
void SDKConfig::setClientIdFacebook(std::string value) {
  clientIdFacebook_ = std::move(value);
}
const std::string& SDKConfig::clientSecretFacebook() const {
  return clientSecretFacebook_;
}
void SDKConfig::setClientSecretFacebook(std::string value) {
  clientSecretFacebook_ = std::move(value);
}
const std::string& SDKConfig::helpIconGray() const {
  return helpIconGray_;
}
void SDKConfig::setHelpIconGray(std::string value) {
  helpIconGray_ = std::move(value);
}
const std::string& SDKConfig::helpIconYellowURL() const {
  return helpIconYellowURL_;
}
void SDKConfig::setHelpIconYellowURL(std::string value) {
  helpIconYellowURL_ = std::move(value);
}
// currentUrl is replaced whole on each set, with no check that it is a URL.
const std::string& SDKConfig::currentUrl() const {
  return currentUrl_;
}
void SDKConfig::setCurrentUrl(std::string value) {
  currentUrl_ = std::move(value);
}
const std::string& SDKConfig::urlIcon() const {
  return urlIcon_;
}
void SDKConfig::setUrlIcon(std::string value) {
  urlIcon_ = std::move(value);
}
const std::string& SDKConfig::appName() const {
  return appName_;
}
void SDKConfig::setAppName(std::string value) {
  appName_ = std::move(value);
}

// Hands out the shared list itself, not a copy, so a caller's edits show to every later reader.
std::shared_ptr<SDKConfig::MenuList> SDKConfig::arrMenu() const {
  return arrMenu_;
}
void SDKConfig::setArrMenu(std::shared_ptr<MenuList> value) {
  // A null list is replaced by a new empty one, so arrMenu never returns null once set; e.g.
  // setArrMenu(nullptr) then arrMenu()->size() gives 0.
  arrMenu_ = value ? std::move(value) : std::make_shared<MenuList>();
}

}  // namespace orvek
