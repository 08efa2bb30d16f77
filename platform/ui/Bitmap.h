#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::ui {

// One pixel: 8-bit red, green, blue and alpha, not premultiplied.
struct Pixel {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0;
  bool operator==(const Pixel&) const = default;
};

// Pixels in rows from the top, four bytes each (R, G, B, A, not premultiplied): the layout a game
// uploads as an RGBA texture. A new bitmap is transparent black.
class Bitmap {
 public:
  Bitmap() = default;
  // Negative sizes count as zero.
  Bitmap(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

  // Transparent black outside the bitmap.
  Pixel pixelAt(int x, int y) const;
  // Does nothing outside the bitmap.
  void setPixel(int x, int y, Pixel pixel);

  // Holds `attachment` for as long as this bitmap lives, in place of what `owner` attached
  // before: what is made from the pixels and kept elsewhere (a renderer's converted surface)
  // hangs on it, so that it goes the moment the bitmap goes. A copy of the bitmap starts with
  // none, and a bitmap given other pixels by assignment drops its own. Safe on any thread.
  void attach(const void* owner, std::shared_ptr<const void> attachment) const {
    attachments_.attach(owner, std::move(attachment));
  }

 private:
  // What others attached: no part of the bitmap's value, so neither copied nor moved with it.
  class Attachments {
   public:
    Attachments() = default;
    Attachments(const Attachments&) noexcept {}
    Attachments& operator=(const Attachments&) noexcept;
    ~Attachments() = default;

    void attach(const void* owner, std::shared_ptr<const void> attachment);

   private:
    using Held = std::vector<std::pair<const void*, std::shared_ptr<const void>>>;
    std::mutex mutex_;
    Held held_;
  };

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
  mutable Attachments attachments_;
};

}  // namespace platform::ui
