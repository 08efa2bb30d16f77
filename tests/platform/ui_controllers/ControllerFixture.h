#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui_driver/DriverFixture.h"

namespace platform::ui::testing {

// A key window over a clean platform, captured log lines (DriverTest), and a journal of
// lifecycle calls.
class ControllerTest : public DriverTest {
 protected:
  std::shared_ptr<Recorder> make(const std::string& name) {
    return std::make_shared<Recorder>(name, journal);
  }

  // The calls written since the last take().
  Journal take() { return std::exchange(journal, {}); }

  // Lets an animated transition finish.
  static void finishTransitions() { RunLoop::main().advance(ViewController::kTransitionDuration); }

  // A window root that has appeared, with its journal cleared.
  std::shared_ptr<Recorder> showRoot(const std::string& name = "root") {
    auto root = make(name);
    window->setRootViewController(root);
    take();
    return root;
  }

  Journal journal;
};

}  // namespace platform::ui::testing
