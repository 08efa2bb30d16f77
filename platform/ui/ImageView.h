/*
 * Declares ImageView, a View holding a plain and a highlighted image, a highlight flag and a
 * ContentMode. Each setter stores its value and marks the view for redraw, and displayedImage
 * picks between the two images for drawing and dumps.
 */
#pragma once

#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {

// setProperty casts the numbers 0 to 4 straight to these cases, so they must stay contiguous from
// zero.
enum class ContentMode {
  ScaleToFill = 0,
  ScaleAspectFit = 1,
  ScaleAspectFill = 2,
  Redraw = 3,
  Center = 4,
};

// Shows an image (the highlighted one while highlighted). Takes no touches by default.
class ImageView : public View {
 public:
  explicit ImageView(Rect frame = {});
  // The frame takes the image's size at the origin, or stays empty for a null image.
  explicit ImageView(std::shared_ptr<Image> image);

  std::string className() const override { return "ImageView"; }
  bool draw(Painter& painter, const Rect& bounds) const override;

  std::shared_ptr<Image> image() const { return image_; }
  void setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    setNeedsDisplay();
  }
  std::shared_ptr<Image> highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::shared_ptr<Image> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
  }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
  }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode) {
    contentMode_ = mode;
    setNeedsDisplay();
  }
  // The image a person sees now.
  std::shared_ptr<Image> displayedImage() const;

  std::string describe() const override;
  bool setProperty(std::string_view key, const platform::Value& value) override;

 private:
  // Drawn unless the highlighted image takes over; when both are null nothing is painted.
  std::shared_ptr<Image> image_;
  // Consulted only while highlighted_ is true.
  std::shared_ptr<Image> highlightedImage_;
  bool highlighted_ = false;
  // Painter::image receives this as the mode for fitting the image to the bounds.
  ContentMode contentMode_ = ContentMode::ScaleToFill;
};

}  // namespace platform::ui
