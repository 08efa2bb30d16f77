#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace platform::services {

// The player signed in to the Google sign-in client.
class GoogleUser {
 public:
  // `imageAddress` is the profile picture's address without a size; nothing when the profile
  // has no picture.
  GoogleUser(std::string userID, std::string name, std::string email,
             std::optional<std::string> imageAddress = std::nullopt)
      : userID_(std::move(userID)),
        name_(std::move(name)),
        email_(std::move(email)),
        imageAddress_(std::move(imageAddress)) {}

  const std::string& userID() const { return userID_; }
  const std::string& name() const { return name_; }
  // Empty when the player did not share one.
  const std::string& email() const { return email_; }
  bool hasImage() const { return imageAddress_.has_value(); }
  // The picture scaled to `dimension` pixels a side; nothing without a picture.
  std::optional<URL> imageURL(unsigned dimension) const;

 private:
  std::string userID_;
  std::string name_;
  std::string email_;
  std::optional<std::string> imageAddress_;
};

}  // namespace platform::services
