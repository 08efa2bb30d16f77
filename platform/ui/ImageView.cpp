/*
 * Implements ImageView's construction, its choice of image to show, its description dump, keyed
 * property setting and drawing. draw and describe both go through displayedImage, so the dump
 * names the same image that is painted.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Painter.h"
namespace platform::ui {

ImageView::ImageView(Rect frame) : View(frame) {
  setUserInteractionEnabled(false);
}

// With a null image the frame is an empty Rect; otherwise it sits at the origin with the image's
// size.
ImageView::ImageView(std::shared_ptr<Image> image)
    : ImageView(image ? Rect(Point{}, image->size()) : Rect{}) {
  // Stored after delegating, because the delegated constructor only sets the frame and turns
  // interaction off.
  image_ = std::move(image);
}

std::shared_ptr<Image> ImageView::displayedImage() const {
  // The highlighted image wins only while highlighted and when one is set; otherwise the plain
  // image, which may itself be null.
  return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

std::string ImageView::describe() const {
  std::string line = View::describe();
  if (auto shown = displayedImage()) {
    line += " image=" + shown->describe();
  }
  if (highlighted_) {
    line += " highlighted";
  }
  return line;
}

bool ImageView::setProperty(std::string_view key, const platform::Value& value) {
  setNeedsDisplay();
  if (key == "image" || key == "highlightedImage") {
    auto image = Image::fromValue(value);
    if (!image) {
      return false;
    }
    // The key is already narrowed to the two names, so anything but "image" here means
    // "highlightedImage".
    key == "image" ? setImage(std::move(image)) : setHighlightedImage(std::move(image));
    return true;
  }
  if (key == "highlighted" && value.isNumber()) {
    setHighlighted(value.boolValue());
    return true;
  }
  if (key == "contentMode" && value.isNumber()) {
    const int mode = value.intValue();
    // Accepts 0 to 4, the numbers of ContentMode from ScaleToFill to Center; 5 or -1 is refused.
    if (mode < 0 || mode > 4) {
      return false;
    }
    setContentMode(static_cast<ContentMode>(mode));
    return true;
  }
  // Unknown keys, and known keys whose value is not a number, go to View.
  return View::setProperty(key, value);
}

bool ImageView::draw(Painter& painter, const Rect& bounds) const {
  if (const auto image = displayedImage()) {
    painter.image(*image, bounds, contentMode_);
  }
  // Reports success even when there is no image to paint.
  return true;
}

}  // namespace platform::ui
