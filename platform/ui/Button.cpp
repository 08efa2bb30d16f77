/*
 * Draws a button and keeps its per-state titles, colours and images, which come from the setters
 * or from storyboard keys through setProperty. Each setter marks the button for redisplay and
 * stores the value in that state's map. Lookups fall back to the Normal state's entry when a state
 * has none. draw reads the current state's values, stretches the background image over the bounds,
 * then lays out the image and title side by side.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include <utility>

#include "platform/ui/ImageView.h"
#include "platform/ui/Painter.h"

namespace platform::ui {
namespace {

// Splits "backgroundImageHighlighted" into the property and its state.
std::pair<std::string_view, ControlState> splitState(std::string_view key) {
  static const std::pair<std::string_view, ControlState> kSuffixes[] = {
      {"Highlighted", ControlState::Highlighted},
      {"Selected", ControlState::Selected},
      {"Disabled", ControlState::Disabled},
  };
  for (const auto& [suffix, state] : kSuffixes) {
    // The key must be longer than the suffix, so a bare "Highlighted" stays a Normal-state key
    // rather than splitting into an empty property.
    if (key.size() > suffix.size() && key.ends_with(suffix)) {
      return {key.substr(0, key.size() - suffix.size()), state};
    }
  }
  return {key, ControlState::Normal};
}

}  // namespace

void Button::setTitle(std::optional<std::string> title, ControlState state) {
  setNeedsDisplay();
  // Storing nullopt still makes an entry, so that state shows no title instead of falling back to
  // Normal's.
  titles_[state] = std::move(title);
}

std::optional<std::string> Button::titleForState(ControlState state) const {
  return lookup(titles_, state);
}

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
  setNeedsDisplay();
  titleColors_[state] = color;
}

std::optional<Color> Button::titleColorForState(ControlState state) const {
  return lookup(titleColors_, state);
}

void Button::setImage(std::shared_ptr<Image> image, ControlState state) {
  setNeedsDisplay();
  images_[state] = std::move(image);
}

std::shared_ptr<Image> Button::imageForState(ControlState state) const {
  return lookup(images_, state);
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, ControlState state) {
  setNeedsDisplay();
  backgroundImages_[state] = std::move(image);
}

std::shared_ptr<Image> Button::backgroundImageForState(ControlState state) const {
  return lookup(backgroundImages_, state);
}

std::string Button::describe() const {
  std::string line = Control::describe();
  if (auto title = currentTitle()) {
    line += " title=\"" + *title + "\"";
  }
  if (auto image = currentImage()) {
    line += " image=" + image->describe();
  }
  if (auto background = currentBackgroundImage()) {
    line += " background=" + background->describe();
  }
  return line;
}

bool Button::setProperty(std::string_view key, const platform::Value& value) {
  setNeedsDisplay();
  if (key == "buttonType") {
    // A storyboard fixes the kind as it makes the button: "custom" or "system" (whose title
    // takes the tint unless the state has a title colour of its own).
    const auto* kind = value.string();
    // Any other string, or a value that is not a string, is refused and the type stays as it was.
    if (!kind || (*kind != "custom" && *kind != "system")) {
      return false;
    }
    type_ = *kind == "system" ? Type::System : Type::Custom;
    return true;
  }
  const auto [property, state] = splitState(key);
  if (property == "title") {
    const auto* text = value.string();
    if (text) {
      setTitle(*text, state);
    }
    return text != nullptr;
  }
  if (property == "titleColor" || property == "tintColor") {
    const auto color = colorFromValue(value);
    if (!color) {
      return false;
    }
    // The tint has no state: a suffixed key such as "tintColorSelected" sets the same single tint.
    if (property == "tintColor") {
      setTintColor(color);
    } else {
      setTitleColor(color, state);
    }
    return true;
  }
  if (property == "image" || property == "backgroundImage") {
    auto image = Image::fromValue(value);
    if (!image) {
      return false;
    }
    if (property == "image") {
      setImage(std::move(image), state);
    } else {
      setBackgroundImage(std::move(image), state);
    }
    return true;
  }
  // Matched on the whole key, so a suffixed font key is not taken here and goes on to Control.
  if (key == "font" || key == "titleFont") {
    auto font = Font::fromValue(value);
    if (font) {
      setTitleFont(*font);
    }
    return font.has_value();
  }
  return Control::setProperty(key, value);
}

bool Button::draw(Painter& painter, const Rect& bounds) const {
  // Drawn first, so it lies under the image and title.
  if (const auto background = currentBackgroundImage()) {
    painter.image(*background, bounds, ContentMode::ScaleToFill);
  }
  const auto title = currentTitle().value_or("");
  const auto image = currentImage();
  // Image and title sit side by side, centred together.
  const double titleWidth =
      title.empty() ? 0 : std::min(painter.textWidth(title, titleFont_), bounds.width());
  const Size imageSize = image ? image->size() : Size{};
  // The title width is capped at the bounds width. Example: bounds 100 wide, a 20-wide image and a
  // 40-wide title give left = (100 - 20 - 40) / 2 = 20, so the image sits at x 20 and the title
  // starts at 40.
  const double left = (bounds.width() - imageSize.width - titleWidth) / 2;
  if (image) {
    painter.image(
        *image,
        Rect(left, (bounds.height() - imageSize.height) / 2, imageSize.width, imageSize.height),
        ContentMode::ScaleToFill);
  }
  if (title.empty()) {
    return true;
  }
  // A system button's title takes the tint unless its state has a colour of its own; a custom
  // button's is white.
  const Color fallback =
      type_ == Type::System ? tintColor_.value_or(Color::systemTint()) : Color::whiteColor();
  // With an image, the title is left-aligned in the width after it; without one, it is centred
  // across the whole button.
  const double titleLeft = image ? left + imageSize.width : 0;
  painter.text({title, nullptr, titleFont_, currentTitleColor().value_or(fallback),
                image ? TextAlignment::Left : TextAlignment::Center, 1,
                Rect(titleLeft, 0, bounds.width() - titleLeft, bounds.height())});
  return true;
}

}  // namespace platform::ui
