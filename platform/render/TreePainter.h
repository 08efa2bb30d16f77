#pragma once

#include "platform/render/CairoHandles.h"
#include "platform/render/ImagePainter.h"
#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class Label;
class TextField;
class TextView;
}  // namespace platform::ui

namespace platform::render {

// Walks a view tree back to front and draws each visible view into a cairo context: its layer
// (background, corners, sub-layers, border), its own content (text, image, blur) and then its
// subviews, clipped where the view clips.
class TreePainter {
 public:
  explicit TreePainter(cairo_t* context) : context_(context) {}

  // Draws `view` with its top left corner at the context's origin.
  void drawRoot(const platform::ui::View& view);

 private:
  void drawView(const platform::ui::View& view);
  void drawLayer(const platform::ui::View& view);
  void drawContent(const platform::ui::View& view);
  void drawSubviews(const platform::ui::View& view);
  void drawLabel(const platform::ui::Label& label);
  void drawButton(const platform::ui::Button& button);
  void drawTextField(const platform::ui::TextField& field);
  void drawTextView(const platform::ui::TextView& textView);

  cairo_t* context_;
  ImagePainter images_;
};

}  // namespace platform::render
