// What opening a kit screen costs the game's main thread: the storyboard scene built, the view
// loaded, laid out at the screen's size and its collections filled for the first time. The login
// screen and the main panel (with every tab the server lists), next to a no-op baseline. Each
// figure is the time of one open, in microseconds; one frame at 60 Hz is 16 667 us.
//
// The store screens are opened with catalogues of a hundred and of ten thousand store packages
// (with as many packages of another type among them), as a server's configuration may list: the
// time of an open must not grow with the rows the screen does not show, nor the time of a row with
// the rows before it.
//
// The kit talks to a closed loopback port, so the panel's inbox request fails at once; what the
// failures schedule on the main queue is run between opens, outside the timing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "Controller/APIHandler.h"
#include "Controller/ServerAddresses.h"
#include "Data/IAPData.h"
#include "Data/PaymentPackageData.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "MenuModel.h"
#include "Utility/XUtility.h"
#include "View/Screen/StorePackages.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace {

namespace fs = std::filesystem;

// A data folder of the bench's own, removed at exit.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvek-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("could not make a scratch folder");
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The kit as a logged-in player's game has it: its resource bundle, a configuration with every
// panel tab, a player with both contacts, and no server to reach.
void setUpKit(const fs::path& data) {
  platform::Log::setSink([](std::string_view) {});
  platform::Environment::setDataDirectory(data);
  platform::Environment::setMainBundleDirectory(data);
  platform::Environment::setBundleSearchDirectories({ORVEK_RESOURCES_DIR});
  platform::Bundle::resetCache();
  platform::RunLoop::main().useManualClock();
  using orvek::ServerAddresses;
  ServerAddresses::applyConfiguration(
      platform::Dictionary{{"ServerURL", "http://127.0.0.1:9"},
                           {"GraphURL", "http://127.0.0.1:9"},
                           {"FacebookWebURL", "http://127.0.0.1:9"}});

  orvek::APIHandler::getInstance()->setAccessToken("bench-token",
                                                   orvek::UserData::kLoginTypeAccount);
  const auto user = orvek::UserData::getInstance();
  user->setIsLogin(true);
  user->setUserName("nguyễn văn an");
  user->setExtraCoin(1500);
  user->setPhone("0901234567");
  user->setEmail("an@example.vn");
  const auto config = orvek::SDKConfig::getInstance();
  config->setAppName("Rồng Vàng");
  auto menu = std::make_shared<orvek::SDKConfig::MenuList>();
  for (const auto& [title, type] : {std::pair{"NẠP XU", "PAY"},
                                    {"TÀI KHOẢN", "ACCOUNT"},
                                    {"GIAO DỊCH", "TRANS"},
                                    {"HỖ TRỢ", "HELP"},
                                    {"THÔNG BÁO", "MSG"}}) {
    orvek::MenuModel model;
    model.setModelName(title);
    model.setModelType(type);
    menu->push_back(std::move(model));
  }
  config->setArrMenu(menu);
}

int viewsUnder(const platform::ui::View& view) {
  int count = 1;
  for (const auto& child : view.subviews()) {
    count += viewsUnder(*child);
  }
  return count;
}

// One open of the scene `identifier`, as the launcher opens it, up to its first drawn layout;
// how many views it shows.
int open(std::string_view identifier) {
  auto screen = orvek::XUtility::getInstance()->getViewController(identifier);
  if (!screen) {
    throw std::runtime_error("no scene " + std::string(identifier));
  }
  const auto view = screen->view();
  view->setFrame(platform::ui::Screen::main().bounds());
  view->layoutIfNeeded();
  benchmark::DoNotOptimize(view.get());
  return viewsUnder(*view);
}

void runOpens(benchmark::State& state, std::string_view identifier) {
  // The storyboard is read on the first open only: that is not what each later open costs.
  int views = open(identifier);
  platform::RunLoop::main().runUntilIdle();
  for (auto _ : state) {
    views = open(identifier);
    state.PauseTiming();
    platform::RunLoop::main().runUntilIdle();
    state.ResumeTiming();
  }
  // What one open built, so that a scene that failed to fill shows here rather than as a
  // flattering time.
  state.counters["views"] = views;
}

void BM_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    platform::RunLoop::main().runUntilIdle();
    state.ResumeTiming();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond);

void BM_OpenLoginScreen(benchmark::State& state) {
  runOpens(state, "VCLogin1");
}
BENCHMARK(BM_OpenLoginScreen)->Unit(benchmark::kMicrosecond);

void BM_OpenMainPanel(benchmark::State& state) {
  runOpens(state, "MainViewController");
}
BENCHMARK(BM_OpenMainPanel)->Unit(benchmark::kMicrosecond);

// `count` store packages, each beside one of another payment type, as the configuration lists
// them; the catalogue is emptied when the benchmark ends.
class Catalogue {
 public:
  explicit Catalogue(std::int64_t count) {
    const auto catalogue = orvek::IAPData::getInstance();
    catalogue->clearData();
    for (std::int64_t i = 0; i < count; ++i) {
      for (const std::int64_t type :
           {std::int64_t{1}, orvek::PaymentPackageData::kPaymentTypeIAP}) {
        orvek::PaymentPackageData package;
        package.setPaymentType(type);
        package.setPackageID("com.studio.game.pack" + std::to_string(i));
        package.setPrice(std::to_string(20 + i % 50) + ".000");
        package.setExchangePrice(std::to_string(100 * (i + 1)));
        catalogue->addPaymentPackage(std::move(package));
      }
    }
  }
  ~Catalogue() { orvek::IAPData::getInstance()->clearData(); }
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;
};

void BM_OpenStoreWithCatalogue(benchmark::State& state, std::string_view identifier) {
  const Catalogue catalogue(state.range(0));
  runOpens(state, identifier);
  state.counters["packages"] = static_cast<double>(state.range(0));
}
BENCHMARK_CAPTURE(BM_OpenStoreWithCatalogue, MainPanel, "MainViewController")
    ->Arg(100)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenStoreWithCatalogue, PackageScreen, "VCPaymentInApp")
    ->Arg(100)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);

// Every row's package, as a grid scrolled from its first row to its last asks for them.
void BM_EveryStorePackageRow(benchmark::State& state) {
  const Catalogue catalogue(state.range(0));
  for (auto _ : state) {
    for (std::int64_t row = 0; row < orvek::StorePackages::count(); ++row) {
      benchmark::DoNotOptimize(orvek::StorePackages::at(row));
    }
  }
  state.counters["packages"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_EveryStorePackageRow)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const ScratchFolder data;
  setUpKit(data.path());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
