/*
 * Makes a uniquely named folder under the system temporary directory and deletes it with all its
 * contents on destruction.
 */
#include "examples/demo-game/TemporaryFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace orvek::demo {

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvek-demo-XXXXXX").string();
  // mkdtemp makes the folder 0700 and never reuses an existing one.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder in " +
                             std::filesystem::temp_directory_path().string());
  }
  // `mkdtemp` has replaced the X's in `pattern` in place, so it now names the new folder.
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // Removal errors are dropped so the destructor never throws.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace orvek::demo
