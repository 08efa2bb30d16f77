/*
 * Keeps one process-wide set of available service names behind a mutex, shared by the static
 * query, setter and reset, and hands out share sheets only for names in that set. Each sheet
 * collects text and images and reports the person's choice through finish.
 */
#include "platform/ui/ComposeViewController.h"

#include <mutex>
#include <set>

#include "platform/ui/Image.h"

namespace platform::ui {

namespace {

struct Availability {
  std::mutex mutex;
  // The transparent comparator lets find take a string_view without building a std::string first.
  std::set<std::string, std::less<>> services;
};

Availability& availability() {
  // Made on first use and shared by every caller on every thread.
  static Availability instance;
  return instance;
}

}  // namespace

bool ComposeViewController::isAvailableForServiceType(std::string_view serviceType) {
  auto& a = availability();
  std::lock_guard lock(a.mutex);
  return a.services.find(serviceType) != a.services.end();
}

void ComposeViewController::setAvailableForServiceType(std::string_view serviceType,
                                                       bool available) {
  auto& a = availability();
  std::lock_guard lock(a.mutex);
  // Adding a name already present, or removing one that is absent, leaves the set as it was.
  if (available) {
    a.services.emplace(serviceType);
  } else if (auto found = a.services.find(serviceType); found != a.services.end()) {
    a.services.erase(found);
  }
}

void ComposeViewController::resetForTesting() {
  auto& a = availability();
  std::lock_guard lock(a.mutex);
  a.services.clear();
}

std::shared_ptr<ComposeViewController> ComposeViewController::composeViewControllerForServiceType(
    std::string_view serviceType) {
  if (!isAvailableForServiceType(serviceType)) {
    return nullptr;
  }
  return std::make_shared<ComposeViewController>(std::string(serviceType));
}

ComposeViewController::ComposeViewController(std::string serviceType)
    : serviceType_(std::move(serviceType)) {}

bool ComposeViewController::setInitialText(std::string text) {
  initialText_ = std::move(text);
  return true;
}

bool ComposeViewController::addImage(std::shared_ptr<Image> image) {
  // A null image is refused and the list stays unchanged.
  if (!image) {
    return false;
  }
  images_.push_back(std::move(image));
  return true;
}

void ComposeViewController::finish(Result result) {
  // Taken out first: the handler may drop the last reference to this sheet.
  auto completion = std::move(completion_);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly; a
  // second finish without a new handler then calls nothing.
  completion_ = nullptr;
  if (completion) {
    completion(result);
  }
}

}  // namespace platform::ui
