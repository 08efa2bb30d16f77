#include "examples/demo-game/DemoGame.h"

#include <orvek/Events.h>
#include <orvek/Host.h>
#include <orvek/Kit.h>

#include "examples/demo-game/CatalogueStore.h"
#include "examples/demo-game/Narrator.h"
#include "examples/demo-game/StepFailure.h"
#include "platform/services/Services.h"

namespace orvek::demo {

namespace {

// Enough for the longest animation of the kit (fades and popovers take a quarter second).
constexpr int kSettleFrames = 60;
constexpr double kFrameSeconds = 1.0 / 60;

// The application object a host hands along with its launch.
class DemoApplication : public platform::Object {
 public:
  std::string describe() const override { return "<Orvek demo application>"; }
};

}  // namespace

DemoGame::DemoGame(Narrator& narrator) : narrator_(narrator) {}

DemoGame::~DemoGame() {
  platform::Assertion::setHandler({});
}

void DemoGame::launch(const GameFolders& folders) {
  platform::Environment::setDataDirectory(folders.data);
  platform::Environment::setMainBundleDirectory(folders.bundle);
  platform::Environment::setBundleSearchDirectories({folders.resources});
  platform::Bundle::resetCache();
  // The demo moves the run loop's clock itself, so the launcher's fades and the popovers'
  // animations end at once instead of costing real seconds; replies still arrive in real time.
  platform::RunLoop::main().useManualClock();
  // A bad configuration stops the kit's set-up; the demo reports it instead of aborting.
  platform::Assertion::setHandler([](const std::string& message) {
    throw StepFailure("the kit refused the bundle: " + message);
  });

  // The store of a device without one: purchases go through, nothing is charged. Installed
  // before the kit starts, which watches the store's queue from then on.
  store_ = std::make_shared<CatalogueStore>();
  platform::services::Services::setStore(store_);

  window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
  gameScreen_ = std::make_shared<platform::ui::ViewController>();
  auto title = std::make_shared<platform::ui::Label>(platform::ui::Rect(20, 40, 335, 30));
  title->setName("gameTitle");
  title->setText("Orvek demo game");
  gameScreen_->view()->addSubview(title);
  window_->setRootViewController(gameScreen_);
  window_->makeKeyAndVisible();
  player_ = std::make_unique<Player>(window_);

  listenToTheKit();
  Orvek::getInstance()->setupWithWindow(window_, false);
  forwardApplicationLaunch();
  settle();
}

void DemoGame::listenToTheKit() {
  auto& bus = platform::NotificationCenter::defaultCenter();
  bus.addObserver(listener_, Event_ShowToast, [this](const platform::Notification& post) {
    const platform::Value& message = post.userInfo["msg"];
    // A toast without a message still counts: the kit answered.
    toasts_.push_back(message.isAbsent()   ? std::string()
                      : message.isString() ? *message.string()
                                           : message.description());
  });
  bus.addObserver(listener_, Event_ATButtonExpand,
                  [this](const platform::Notification&) { ++launcherOpenings_; });
  auto facade = Orvek::getInstance();
  facade->handleLoginWithCompletion([this](const platform::Value& payload) {
    ++logins_;
    lastLogin_ = payload;
    narrator_.callback("login", payload);
  });
  facade->handleLogoutWithCompletion([this] {
    ++logouts_;
    narrator_.callback("logout");
  });
  facade->handlePaymentWithCompletion([this](const platform::Value& payload) {
    ++payments_;
    lastPayment_ = payload;
    narrator_.callback("payment", payload);
  });
  facade->handleShowSDKCompletion([this] { narrator_.callback("kit screens shown"); });
  facade->handleCloseSDKCompletion([this] { narrator_.callback("kit screens closed"); });
}

void DemoGame::forwardApplicationLaunch() {
  auto& bus = platform::NotificationCenter::defaultCenter();
  bus.post(Event_AppDidFinishLaunching,
           platform::Dictionary{{"application", std::make_shared<DemoApplication>()},
                                {"options", platform::Dictionary{}}});
  bus.post(Event_AppDidBecomeActive);
}

void DemoGame::frame() {
  platform::RunLoop::main().advance(kFrameSeconds);
  platform::RunLoop::main().runOnce();
}

void DemoGame::settle() {
  for (int i = 0; i < kSettleFrames; ++i) {
    frame();
  }
  reportToasts();
}

std::optional<std::string> DemoGame::lastToast() const {
  if (toasts_.empty()) {
    return std::nullopt;
  }
  return toasts_.back();
}

void DemoGame::reportToasts() {
  for (; toastsReported_ < toasts_.size(); ++toastsReported_) {
    if (!toasts_[toastsReported_].empty()) {
      narrator_.toast(toasts_[toastsReported_]);
    }
  }
}

}  // namespace orvek::demo
