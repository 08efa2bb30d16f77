#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class Image;

// The system's share sheet for one social service: an initial text and pictures, which the
// person posts or cancels. Nothing leaves the machine here; availability per service is a
// setting (none is available until a host or a test says so), and finish() is what a person's
// "Post" or "Cancel" does. Main thread only, but for the completion, which a caller must not
// assume to run on the main thread.
class ComposeViewController : public ViewController {
 public:
  enum class Result { Cancelled, Done };
  using CompletionHandler = std::function<void(Result result)>;

  static constexpr std::string_view kServiceTypeFacebook = "facebook";

  static bool isAvailableForServiceType(std::string_view serviceType);
  static void setAvailableForServiceType(std::string_view serviceType, bool available);
  // No service available.
  static void resetForTesting();

  // A sheet for that service; nullptr when the service is not available.
  static std::shared_ptr<ComposeViewController> composeViewControllerForServiceType(
      std::string_view serviceType);

  explicit ComposeViewController(std::string serviceType);
  std::string className() const override { return "ComposeViewController"; }

  const std::string& serviceType() const { return serviceType_; }
  const std::string& initialText() const { return initialText_; }
  bool setInitialText(std::string text);
  bool addImage(std::shared_ptr<Image> image);
  const std::vector<std::shared_ptr<Image>>& images() const { return images_; }
  void setCompletionHandler(CompletionHandler handler) { completion_ = std::move(handler); }

  // The person posts or cancels: the completion runs once; the sheet does not close itself.
  void finish(Result result);

 private:
  std::string serviceType_;
  std::string initialText_;
  std::vector<std::shared_ptr<Image>> images_;
  CompletionHandler completion_;
};

}  // namespace platform::ui
