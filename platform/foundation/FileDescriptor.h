#pragma once

namespace platform {

// Owns an open file descriptor and closes it when the owner goes, whichever way it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, so that the caller can see the error of the final close (a delayed write error).
  int reset();

 private:
  int fd_ = -1;
};

}  // namespace platform
