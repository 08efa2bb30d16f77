#include "platform/render/TreePainter.h"

#include "platform/render/BlurPainter.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/VisualEffectView.h"

namespace platform::render {
namespace {

using platform::ui::Color;
using platform::ui::Rect;
using platform::ui::View;

// Views below this alpha are not seen (and take no touches either).
constexpr double kInvisibleAlpha = 0.01;
// The platform's defaults for what a screen leaves unset.
const Color kSystemTint = Color::rgba(0, 122.0 / 255, 1);
const Color kPlaceholderGray = Color::rgba(0, 0, 0.098, 0.22);
constexpr double kFieldInset = 7;

Rect boundsRect(const View& view) {
  return Rect(0, 0, view.frame().width(), view.frame().height());
}

// One dot per character: what a secure field shows in place of its text.
std::string dots(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Counts the lead bytes of UTF-8 sequences, one per character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      out += "\u2022";
    }
  }
  return out;
}

}  // namespace

void TreePainter::drawRoot(const View& view) {
  const SavedState saved(context_);
  cairo_translate(context_, -view.frame().minX(), -view.frame().minY());
  drawView(view);
}

void TreePainter::drawView(const View& view) {
  if (view.isHidden() || view.alpha() < kInvisibleAlpha) {
    return;
  }
  const SavedState saved(context_);
  cairo_translate(context_, view.frame().minX(), view.frame().minY());
  const auto* blur = dynamic_cast<const platform::ui::VisualEffectView*>(&view);
  // A blur works on the pixels already below it, so it is never drawn into a group of its own.
  const bool grouped = view.alpha() < 1 && !blur;
  if (grouped) {
    cairo_push_group(context_);
  }
  const auto& layer = view.layer();
  if (view.clipsToBounds() || layer.masksToBounds) {
    ShapePainter::roundedRect(context_, boundsRect(view), layer.cornerRadius);
    cairo_clip(context_);
  }
  if (blur) {
    BlurPainter::draw(context_, boundsRect(view), blur->effect(), view.alpha());
  }
  drawLayer(view);
  drawContent(view);
  if (blur && view.alpha() < 1) {
    // The blur's own content fades with it.
    cairo_push_group(context_);
    drawSubviews(view);
    cairo_pop_group_to_source(context_);
    cairo_paint_with_alpha(context_, view.alpha());
  } else {
    drawSubviews(view);
  }
  // A layer's border lies over its content and its sublayers.
  ShapePainter::border(context_, boundsRect(view), layer.cornerRadius, layer.borderWidth,
                       layer.borderColor);
  if (grouped) {
    cairo_pop_group_to_source(context_);
    cairo_paint_with_alpha(context_, view.alpha());
  }
}

void TreePainter::drawLayer(const View& view) {
  const auto& layer = view.layer();
  const auto background = layer.backgroundColor ? layer.backgroundColor : view.backgroundColor();
  if (background) {
    ShapePainter::fill(context_, boundsRect(view), layer.cornerRadius, *background);
  }
  for (const auto& sublayer : layer.sublayers) {
    ShapePainter::sublayer(context_, sublayer);
  }
}

void TreePainter::drawContent(const View& view) {
  if (const auto* imageView = dynamic_cast<const platform::ui::ImageView*>(&view)) {
    if (const auto image = imageView->displayedImage()) {
      images_.draw(context_, *image, boundsRect(view), imageView->contentMode());
    }
  } else if (const auto* label = dynamic_cast<const platform::ui::Label*>(&view)) {
    drawLabel(*label);
  } else if (const auto* button = dynamic_cast<const platform::ui::Button*>(&view)) {
    drawButton(*button);
  } else if (const auto* field = dynamic_cast<const platform::ui::TextField*>(&view)) {
    drawTextField(*field);
  } else if (const auto* textView = dynamic_cast<const platform::ui::TextView*>(&view)) {
    drawTextView(*textView);
  }
}

void TreePainter::drawSubviews(const View& view) {
  const SavedState saved(context_);
  const auto origin = view.bounds().origin;
  cairo_translate(context_, -origin.x, -origin.y);
  for (const auto& subview : view.subviews()) {
    drawView(*subview);
  }
}

void TreePainter::drawLabel(const platform::ui::Label& label) {
  TextPainter::draw(context_,
                    {label.text(), label.attributedText(), label.font(), label.textColor(),
                     label.textAlignment(), label.numberOfLines(), boundsRect(label)});
}

void TreePainter::drawButton(const platform::ui::Button& button) {
  const Rect bounds = boundsRect(button);
  if (const auto background = button.currentBackgroundImage()) {
    images_.draw(context_, *background, bounds);
  }
  const auto title = button.currentTitle().value_or("");
  const auto image = button.currentImage();
  // Image and title sit side by side, centred together.
  const double titleWidth =
      title.empty()
          ? 0
          : std::min(TextPainter::width(context_, title, button.titleFont()), bounds.width());
  const auto imageSize = image ? image->size() : platform::ui::Size{};
  const double left = (bounds.width() - imageSize.width - titleWidth) / 2;
  if (image) {
    images_.draw(
        context_, *image,
        Rect(left, (bounds.height() - imageSize.height) / 2, imageSize.width, imageSize.height));
  }
  if (title.empty()) {
    return;
  }
  const auto fallback = button.buttonType() == platform::ui::Button::Type::System
                            ? button.tintColor().value_or(kSystemTint)
                            : Color::whiteColor();
  const double titleLeft = image ? left + imageSize.width : 0;
  TextPainter::draw(
      context_,
      {title, std::nullopt, button.titleFont(), button.currentTitleColor().value_or(fallback),
       image ? platform::ui::TextAlignment::Left : platform::ui::TextAlignment::Center, 1,
       Rect(titleLeft, 0, bounds.width() - titleLeft, bounds.height())});
}

void TreePainter::drawTextField(const platform::ui::TextField& field) {
  Rect bounds = boundsRect(field);
  using platform::ui::TextBorderStyle;
  switch (field.borderStyle()) {
    case TextBorderStyle::RoundedRect:
      ShapePainter::fill(context_, bounds, 5, Color::whiteColor());
      ShapePainter::border(context_, bounds, 5, 0.5, Color::white(0.8));
      break;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel:
      ShapePainter::border(context_, bounds, 0, 1, Color::black());
      break;
    case TextBorderStyle::None:
      break;
  }
  double left = field.borderStyle() == TextBorderStyle::None ? 0 : kFieldInset;
  if (const auto leftView = field.leftView(); leftView && field.isLeftViewShown()) {
    const SavedState saved(context_);
    const auto size = leftView->frame().size;
    cairo_translate(context_, -leftView->frame().minX(),
                    (bounds.height() - size.height) / 2 - leftView->frame().minY());
    drawView(*leftView);
    left = std::max(left, size.width);
  }
  const bool showsText = !field.text().empty();
  const std::string shown = !showsText                  ? field.placeholder()
                            : field.isSecureTextEntry() ? dots(field.text())
                                                        : field.text();
  const Color color =
      showsText ? field.textColor() : field.placeholderColor().value_or(kPlaceholderGray);
  TextPainter::draw(context_,
                    {shown, std::nullopt, field.font(), color, field.textAlignment(), 1,
                     Rect(left, 0, bounds.width() - left - kFieldInset, bounds.height())});
}

void TreePainter::drawTextView(const platform::ui::TextView& textView) {
  const Rect bounds = boundsRect(textView);
  // Wrapped from the top, inside the platform's text container insets.
  constexpr double kInsetX = 5;
  constexpr double kInsetY = 8;
  const SavedState saved(context_);
  cairo_rectangle(context_, 0, 0, bounds.width(), bounds.height());
  cairo_clip(context_);
  TextPainter::Block block{textView.text(),
                           std::nullopt,
                           textView.font(),
                           textView.textColor(),
                           platform::ui::TextAlignment::Left,
                           0,
                           Rect(kInsetX, kInsetY, bounds.width() - 2 * kInsetX, 0),
                           false};
  TextPainter::draw(context_, block);
}

}  // namespace platform::render
