#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/packs/Toast.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui_driver/DriverFixture.h"

namespace platform::ui::testing {

// A key window over a clean platform, captured log lines (DriverTest), and a journal of
// lifecycle calls.
class PacksTest : public DriverTest {
 protected:
  std::shared_ptr<Recorder> make(const std::string& name) {
    return std::make_shared<Recorder>(name, journal);
  }

  // The calls written since the last take().
  Journal take() { return std::exchange(journal, {}); }

  // The window's root, on screen, with its journal cleared.
  std::shared_ptr<Recorder> showRoot() {
    auto root = make("root");
    window->setRootViewController(root);
    take();
    return root;
  }

  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  Journal journal;
};

}  // namespace platform::ui::testing
