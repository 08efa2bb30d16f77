/*
 * Closes the owned descriptor once and marks it -1, so later calls return 0.
 */
#include "platform/foundation/FileDescriptor.h"

#include <unistd.h>

namespace platform {

int FileDescriptor::reset() {
  int result = 0;
  if (fd_ >= 0) {
    result = ::close(fd_);
    fd_ = -1;
  }
  return result;
}

}  // namespace platform
