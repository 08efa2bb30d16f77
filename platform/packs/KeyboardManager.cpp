#include "platform/packs/KeyboardManager.h"

namespace platform::ui {

KeyboardManager& KeyboardManager::shared() {
  // Holds only an atomic flag, so it stays valid to read during the host's shutdown.
  static KeyboardManager manager;
  return manager;
}

}  // namespace platform::ui
