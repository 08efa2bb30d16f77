#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/Bitmap.h"
#include "platform/ui/View.h"

namespace platform::render {

// Draws a view tree (a window and everything on it, or any one view) as a person would see it.
// One picture at a time, for tests and captures; a game draws its frames with a FrameRenderer,
// which paints with the same painter but only what changed.
// Call it on the main thread, which owns the view tree (fonts are cached for the process).
class Renderer {
 public:
  // `view` and its visible subviews at `scale` pixels per point: a bitmap of the view's size
  // times the scale, transparent where nothing is drawn. Empty for an empty view or a scale that
  // is not positive; sizes are capped at kMaxPixels on each side.
  // Laying out changes the tree, so the view is not const; it is held while it is drawn.
  static platform::ui::Bitmap render(platform::ui::View& view, double scale = 1);
  // The same picture into a PNG file; the reason when it could not be written.
  static std::optional<std::string> renderToPng(platform::ui::View& view,
                                                const std::filesystem::path& path,
                                                double scale = 1);

  // The picture's size in whole pixels (nothing for an empty view or a bad scale).
  static platform::ui::Size pixelSize(const platform::ui::View& view, double scale);

  static constexpr int kMaxPixels = 4096;
};

}  // namespace platform::render
